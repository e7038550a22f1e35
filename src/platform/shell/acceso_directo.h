#pragma once
// A desktop shortcut of Windows (.lnk), made through the shell's own link object, as the
// shell's "Crear acceso directo" makes it.
#include <QString>

namespace kv {

struct AccesoDirecto {
    QString programa;        // what it starts (full path)
    QString argumentos;      // its command line after the program
    QString carpetaTrabajo;  // the folder it starts in
    QString icono;           // the file whose first icon it shows
};

// Writes the shortcut `ruta` (replacing one of that name). Empty when made; else why not, in
// the user's words. Only Windows has the link object: elsewhere it says so.
QString CreaAccesoDirecto(const QString& ruta, const AccesoDirecto& acceso);

}  // namespace kv
