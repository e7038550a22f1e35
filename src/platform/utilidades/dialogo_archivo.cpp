/*
 * Holds the shared file-dialog and print objects, and shows the open dialog starting from where
 * NombreArchivo points.
 */
#include "platform/utilidades/dialogo_archivo.h"

#include "platform/dialogos/dialogos.h"

#include <QFileInfo>

namespace kv {

DialogoArchivo& DlgArchivo() {
    static DialogoArchivo d;
    return d;
}

Impresion& Impre() {
    static Impresion i;
    return i;
}

void DialogoArchivo::MuestraAbrir() {
    QString carpeta;
    if (!NombreArchivo.isEmpty()) {
        const QFileInfo previo(NombreArchivo);
        // A folder starts in itself; "C:/datos/a.txt" starts in "C:/datos".
        carpeta = previo.isDir() ? previo.filePath() : previo.path();
    }
    const auto elegido = Dlg().ElegirArchivo(Titulo, Filtro, carpeta);
    Cancelado = !elegido.has_value();
    NombreArchivo = elegido.value_or(QString());
}

}  // namespace kv
