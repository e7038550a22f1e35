#pragma once
// The file-open dialog object: set the title and filter, show it, read the chosen name.
// It asks through the dialog seam, so tests answer it with a script.
#include <QString>

namespace kv {

class DialogoArchivo {
public:
    QString Titulo;
    // In the runtime's form: "Description|*.ext|Description|*.ext".
    QString Filtro;
    // Before MuestraAbrir: the name (or folder) to start from; after it: the chosen file, or
    // the empty text when cancelled.
    QString NombreArchivo;
    bool Cancelado = false;

    void MuestraAbrir();
};

// The print object: only the program folder it is given at start-up.
class Impresion {
public:
    // The program folder ending in the separator.
    QString CarpetaAplicacion;
};

// The process-wide objects, created on first use.
DialogoArchivo& DlgArchivo();
Impresion& Impre();

}  // namespace kv
