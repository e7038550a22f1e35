#pragma once
// Where the program keeps its files: the program folder for data files is $KV_DATOS when set,
// else the executable's folder when it can be written, else the user's own folder:
// %LOCALAPPDATA%\kv_Tervaloquindrex on Windows, ~/.local/share/kv_Tervaloquindrex/ elsewhere.
// On Windows every folder given here is in native form (backslashes), the form the user sees.
#include <QString>
#include <QStringList>

namespace kv {

// The program folder for data files, without a trailing separator.
QString CarpetaDatos();
// The program's own folder, where the executable is and where the suite's sibling programs are
// looked for (also on an installation that keeps its data elsewhere); without a trailing
// separator. Tests put their stand-ins in a folder of their own with EstableceCarpetaPrograma
// (an empty text restores the executable's folder).
QString CarpetaPrograma();
void EstableceCarpetaPrograma(const QString& carpeta);
// The temporary folder: TEMP, then TMP, then the system's; without a trailing separator.
QString CarpetaTemporal();
// Makes a folder and the folders above it that are missing. Empty when the folder is there
// afterwards; else the sentence that tells the user, the same wherever a folder is made:
// "No se pudo crear la carpeta X: " and the reason (a file of that name, no permission, a full
// disk, a place where the system makes no folders...).
QString CreaCarpeta(const QString& carpeta);
// A new empty file in `carpeta` for a file that is written aside and then put in its place:
// "~kv", ten random letters and ".kvtmp" (short, so that it fits wherever the name it stands in
// for fits), created exclusively by the system, never a file or a link that was already there.
// Empty when none could be made, with the reason in `motivo` ("no hay permiso...", "el disco
// está lleno"...).
QString CreaArchivoAparte(const QString& carpeta, QString* motivo = nullptr);
// Puts the file `desde` in the place of `hacia` in one step: a file there is replaced whole, a
// link there is replaced, never followed. False when it could not be done (`hacia` then as it
// was).
bool ReemplazaArchivo(const QString& desde, const QString& hacia);
// The files of `carpeta` whose names the system's encoding cannot give as text (a name in
// Latin-1 copied onto a UTF-8 system): Qt's listings leave them out without a word. Each name
// as it reads in Windows-1252, where such names usually come from. None on Windows, where
// every name is text.
QStringList NombresIlegibles(const QString& carpeta);
// Joins a folder and a file name with one separator (the native one).
QString Ruta(const QString& carpeta, const QString& nombre);

}  // namespace kv
