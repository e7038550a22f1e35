// The data layer's own error dialog, so that the data layer does not depend on the shell.
#include "data/db_dll.h"

#include "data/empresa_bloqueada.h"
#include "data/log_errores.h"
#include "platform/basic/carpetas.h"
#include "platform/dialogos/dialogos.h"

namespace kv {

int DB_Dll::TratamientoErrores(const ErrorVB& CodErr, std::optional<int> Botones, std::optional<QString> Rutina) {
    if (CodErr.Number == 0) return 0;
    if (const auto r = RespuestaPorBloqueo(CodErr, *this)) return *r;
    const QString mensaje = MensajeError(CodErr.Number, CodErr.Description);
    QString titulo = CodErr.Source;
    if (Rutina) titulo += QStringLiteral(" - ") + *Rutina;
    titulo += QStringLiteral(" Aviso al operador!!! - 5 ");
    const int respuesta = Dlg().MsgBox(mensaje, Botones.value_or(estilo::Critical | estilo::AbortRetryIgnore), titulo);
    // The log is opened only once the operator has answered; a log that cannot be written
    // loses its line and nothing else.
    const QString archivo = gLogErr.isEmpty() ? Ruta(CarpetaDatos(), QStringLiteral("VQERR.LOG")) : gLogErr;
    AgregaLineaLog(archivo, LineaLogErrores(AhoraLog(), Rutina, mensaje, respuesta));
    return respuesta;
}

}  // namespace kv
