#pragma once
// What a check works with besides its inputs, and the one place that builds it for the
// program. Windows ask ServiciosPrograma for the services of a run; tests change what the
// program hands its checks through EstableceEntornoControles, the one seam.
#include "controles/avance_control.h"
#include "platform/basic/pasos.h"
#include "platform/basic/regional.h"
#include "platform/dialogos/dialogos.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace kv {

class DB_Dll;

struct ServiciosControl {
    DB_Dll& db;
    const Regional& regional;
    Dialogos& dialogos;
    AvanceControl& avance;
    QString carpeta;                        // where the report goes
    Respondedor respondedor;                // the error dialog; empty: RespuestaError(dialogos)
    std::function<QDateTime()> reloj = {};  // the current date and time; empty: the workstation's
};

// Fills what a check's caller may leave empty: the error dialog asked through the dialogs the
// check was handed, and the workstation's clock.
void CompletaServicios(ServiciosControl& servicios);

// The error dialog of a check, asked through `dialogos`: "Ha ocurrido el Siguiente Error (n) "
// and the description (and the routine when named), with the buttons given and the critical
// icon. Its answer: 4 retry, 5 go on, anything else leave.
Respondedor RespuestaError(Dialogos& dialogos, int botones = estilo::AbortRetryIgnore, const QString& rutina = {});

// What the program hands its checks. Each member left empty is the program's own: the global
// connection, the workstation's regional settings, the global dialog seam, the workstation's
// clock.
struct EntornoControles {
    DB_Dll* db = nullptr;
    const Regional* regional = nullptr;
    Dialogos* dialogos = nullptr;
    std::function<QDateTime()> reloj = {};
};

// The seam: what the program hands its checks from now on; gives what it handed before.
EntornoControles EstableceEntornoControles(EntornoControles entorno);

// Each of the program's services on its own, for windows that need only one.
DB_Dll& BaseControles();
const Regional& RegionalControles();
Dialogos& DialogosControles();
QDateTime AhoraControles();

// The services of one run: the program's database, regional settings, dialogs and clock, the
// sink and report folder given, and the error dialog asked through those same dialogs.
ServiciosControl ServiciosPrograma(AvanceControl& avance, const QString& carpeta);

}  // namespace kv
