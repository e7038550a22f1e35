#include "startup/modglobal_errores.h"

#include "data/db_dll.h"
#include "data/empresa_bloqueada.h"
#include "data/log_errores.h"
#include "platform/basic/carpetas.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/util_windows.h"

namespace kv::ModGlobal {

QString ArchivoLogErrores() {
    // TMP is read only when TEMP is set, as the suite's programs have always done.
    QString carpeta = qEnvironmentVariable("TEMP").isEmpty() ? QString() : qEnvironmentVariable("TMP");
    carpeta = carpeta.trimmed();
    if (carpeta.isEmpty()) carpeta = UtilWin().CarpetaTemporal();
    return Ruta(carpeta, QStringLiteral("VQERR.LOG"));
}

int MuestraError(const ErrorVB& error, std::optional<int> Botones, std::optional<QString> Rutina) {
    const QString archivo = ArchivoLogErrores();
    // The log exists from the moment an error is handed in, even when nothing is written.
    TocaArchivoLog(archivo);
    if (error.Number == 0) return 0;
    if (const auto r = RespuestaPorBloqueo(error, gDB())) return *r;
    const QString mensaje = MensajeError(error.Number, error.Description);
    QString titulo = error.Source;
    if (Rutina) titulo += QStringLiteral(" - ") + *Rutina;
    titulo += QStringLiteral(" Aviso al operador!!! - 2 ");
    const int respuesta = Dlg().MsgBox(mensaje, Botones.value_or(estilo::Critical | estilo::AbortRetryIgnore), titulo);
    // A log that cannot be written loses its line; the answer still counts.
    AgregaLineaLog(archivo, LineaLogErrores(AhoraLog(), Rutina, mensaje, respuesta));
    return respuesta;
}

}  // namespace kv::ModGlobal
