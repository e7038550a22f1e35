#include "controles/servicios_control.h"

#include "data/db_dll.h"
#include "data/empresa_bloqueada.h"
#include "platform/utilidades/utilidades.h"

namespace kv {

namespace {
EntornoControles& Entorno() {
    static EntornoControles entorno;
    return entorno;
}
}  // namespace

void CompletaServicios(ServiciosControl& servicios) {
    if (!servicios.respondedor) servicios.respondedor = RespuestaError(servicios.dialogos);
    if (!servicios.reloj) servicios.reloj = [] { return QDateTime::currentDateTime(); };
}

Respondedor RespuestaError(Dialogos& dialogos, int botones, const QString& rutina) {
    return [&dialogos, botones, rutina](const ErrorVB& e) {
        if (const auto r = RespuestaPorBloqueo(e, BaseControles(), dialogos)) return *r;
        return dialogos.MsgBox(Util().TextoError(e, rutina), (botones & 15) | estilo::Critical, {});
    };
}

EntornoControles EstableceEntornoControles(EntornoControles entorno) {
    std::swap(Entorno(), entorno);
    return entorno;
}

DB_Dll& BaseControles() { return Entorno().db ? *Entorno().db : gDB(); }
const Regional& RegionalControles() { return Entorno().regional ? *Entorno().regional : Regional::Sistema(); }
Dialogos& DialogosControles() { return Entorno().dialogos ? *Entorno().dialogos : Dlg(); }
QDateTime AhoraControles() { return Entorno().reloj ? Entorno().reloj() : QDateTime::currentDateTime(); }

ServiciosControl ServiciosPrograma(AvanceControl& avance, const QString& carpeta) {
    Dialogos& dialogos = DialogosControles();
    return ServiciosControl{BaseControles(), RegionalControles(), dialogos, avance, carpeta,
                            RespuestaError(dialogos), [] { return AhoraControles(); }};
}

}  // namespace kv
