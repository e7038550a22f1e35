/*
 * Fills the defaults a check's services may leave empty and builds the error dialog, which asks
 * about a company locked by another program first.
 */
#include "controles/servicios_control.h"

#include "data/db_dll.h"
#include "data/empresa_bloqueada.h"
#include "platform/utilidades/utilidades.h"

namespace kv {

void CompletaServicios(ServiciosControl& servicios) {
    if (!servicios.respondedor) servicios.respondedor = RespuestaError(servicios.db, servicios.dialogos);
    if (!servicios.reloj) servicios.reloj = [] { return QDateTime::currentDateTime(); };
}

Respondedor RespuestaError(DB_Dll& db, Dialogos& dialogos, int botones, const QString& rutina) {
    return [&db, &dialogos, botones, rutina](const ErrorVB& e) {
        // When RespuestaPorBloqueo gives an answer, no message box is shown. The expression
        // botones & 15 keeps only the low bits of the buttons before the critical icon is added.
        if (const auto r = RespuestaPorBloqueo(e, db, dialogos)) return *r;
        return dialogos.MsgBox(Utilidades::TextoError(e, rutina), (botones & 15) | estilo::Critical, {});
    };
}

}  // namespace kv
