/*
 * Puts the path in a yes/no box and, only on Yes, opens the report through AbreInforme with the
 * verb "Open". The first overload supplies only the default words and title.
 */
#include "ivabooks/fin_control.h"

#include "controles/informe.h"
#include "platform/dialogos/dialogos.h"

namespace kv {

bool OfreceAbrirInforme(Dialogos& dialogos, const QString& ruta, qintptr ventana) {
    return OfreceAbrirInforme(dialogos, ruta, QStringLiteral("Se generó un archivo en "), QStringLiteral("Atención"),
                              ventana);
}

bool OfreceAbrirInforme(Dialogos& dialogos, const QString& ruta, const QString& encabezado, const QString& titulo,
                        qintptr ventana) {
    const QString crlf = QStringLiteral("\r\n");
    const int r = dialogos.MsgBox(encabezado + crlf + ruta + crlf + QStringLiteral("¿Desea abrirlo?"),
                                  estilo::YesNo | estilo::Question, titulo);
    // Every answer other than Yes counts as No.
    if (r != respuesta::Yes) return false;
    AbreInforme(dialogos, ruta, QStringLiteral("Open"), ventana, 1);
    return true;
}

}  // namespace kv
