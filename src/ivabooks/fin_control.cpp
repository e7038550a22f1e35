#include "ivabooks/fin_control.h"

#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/util_windows.h"

namespace kv {

bool OfreceAbrirInforme(const QString& ruta, qintptr ventana) {
    return OfreceAbrirInforme(ruta, QStringLiteral("Se generó un archivo en "), QStringLiteral("Atención"), ventana);
}

bool OfreceAbrirInforme(const QString& ruta, const QString& encabezado, const QString& titulo, qintptr ventana) {
    const QString crlf = QStringLiteral("\r\n");
    const int r = Dlg().MsgBox(encabezado + crlf + ruta + crlf + QStringLiteral("¿Desea abrirlo?"),
                               estilo::YesNo | estilo::Question, titulo);
    if (r != respuesta::Yes) return false;
    UtilWin().EjecutaShell(ventana, QStringLiteral("Open"), ruta, QString(), QString(), 1);
    return true;
}

}  // namespace kv
