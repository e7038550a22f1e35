#pragma once
// Where the program keeps its files: the program folder for data files is $KV_DATOS when set,
// else the executable's folder when it can be written, else the user's own folder:
// %LOCALAPPDATA%\kv_Tervaloquindrex on Windows, ~/.local/share/kv_Tervaloquindrex/ elsewhere.
// On Windows every folder given here is in native form (backslashes), the form the user sees.
#include <QString>

namespace kv {

// The program folder for data files, without a trailing separator.
QString CarpetaDatos();
// The temporary folder: TEMP, then TMP, then the system's; without a trailing separator.
QString CarpetaTemporal();
// Joins a folder and a file name with one separator (the native one).
QString Ruta(const QString& carpeta, const QString& nombre);
// The folder of the programs that start one another (the suite's sibling programs, the
// scheduled task's program): on Windows the executable's own folder, even when the data go to
// %LOCALAPPDATA%; elsewhere, where the siblings are stood in for, the data folder.
QString CarpetaPrograma();

}  // namespace kv
