#pragma once
// What a check works with besides its inputs: it uses these and nothing of the program's own.
// The program builds them for a run (widgets/servicios_programa.h); tests build their own.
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
    Respondedor respondedor;                // the error dialog; empty: RespuestaError(db, dialogos)
    std::function<QDateTime()> reloj = {};  // the current date and time; empty: the workstation's
};

// Fills what a check's caller may leave empty: the error dialog asked through the dialogs and
// about the connection the check was handed, and the workstation's clock.
void CompletaServicios(ServiciosControl& servicios);

// The error dialog of a check, asked through `dialogos`: "Ha ocurrido el Siguiente Error (n) "
// and the description (and the routine when named), with the buttons given and the critical
// icon; a company another program holds on `db` is asked about first. Its answer: 4 retry,
// 5 go on, anything else leave.
Respondedor RespuestaError(DB_Dll& db, Dialogos& dialogos, int botones = estilo::AbortRetryIgnore,
                           const QString& rutina = {});

}  // namespace kv
