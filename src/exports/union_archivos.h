#pragma once
// The file merge behind "Unir Archivos": for every .TXT file of the first folder the command
// interpreter appends the same-named file of the second folder and writes the result under that
// name in the destination (through UNIR.CMD, written there). The window hands it the three
// folders as typed and its services.
//
// Every .TXT file of the two folders counts as tried: it is merged, or a box says why not (its
// partner missing, a name the command line cannot carry, a name the system cannot give as text).
// A file an earlier merge left in the destination is set aside while the new one is made and
// goes only once the new one is in its place: a merge that fails (a full disk) puts it back and
// says so, so that it is never taken for this merge's result. A destination folder that cannot
// be made stops the merge with its reason; the end says how many files were merged when not all
// were.
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"

#include <QString>
#include <functional>

namespace kv {

// The three folders as typed.
struct EntradasUnion {
    QString origen1;  // its .TXT files are the ones merged, and their text comes first
    QString origen2;  // the same-named files appended
    QString destino;
};

struct ServiciosUnion {
    Dialogos& dialogos;
    // Runs a command file and waits for its end (CorreArchivoComandos): false with the reason.
    std::function<bool(const QString& archivo, QString& error)> ejecuta;
    // The answer to an error of the runtime (writing UNIR.CMD, starting it); the error box with
    // the routine "Unir".
    Respondedor responde;
};

struct ResultadoUnion {
    qsizetype unidos = 0, intentados = 0;
};

class UnionArchivos {
public:
    UnionArchivos(EntradasUnion entradas, ServiciosUnion servicios);
    // Merges, telling the user through the dialogs what stopped each file and, at the end,
    // "Finalizado" or how many were merged. Nothing tried when a folder was refused.
    ResultadoUnion Une();

private:
    // One file of the first folder, merged into the destination; false, told, when it was not.
    bool UneArchivo(const QString& nombre);
    // The box of a name that could not be merged: which, what stood in the way, and what of an
    // earlier merge stays in its place.
    void NoSePudoUnir(const QString& nombre, QString motivo, const QString& queda = {});

    EntradasUnion e_;
    ServiciosUnion s_;
    QString carpetaDestino_, cmd_;
};

}  // namespace kv
