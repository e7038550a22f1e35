#pragma once
// The two logs every start leaves behind: the suite's voucher action log (here, the failed
// login attempts) and the access log, one row in Control_Acceso per run of the start-up.
#include <QString>

namespace kv::ModGlobal {

// One row in V_MV_CPTEACCIONES: the voucher (tc, idComprobante, idComplemento), the kind of
// action ('ER' error, else 'A' addition, 'M' change, 'B' cancellation), the server's date and
// time, the user, the computer, the description and the process. An empty idComplemento is
// written, and given back, as "0". Failures are passed over silently.
void RegistraAccion(const QString& tc, const QString& idComprobante, QString& idComplemento, bool alta,
                    bool modificacion, const QString& descripcion, const QString& cuenta, bool esError);

// One row in Control_Acceso for the logged-in user entering `proceso` (the executable when
// empty), with the task's name from the suite's permission tables. It only records: nobody is
// ever refused. A row that cannot be written is rolled back, traced in AUX_ERR and told to the
// operator; the start-up goes on.
void ControlAcceso(const QString& proceso);

}  // namespace kv::ModGlobal
