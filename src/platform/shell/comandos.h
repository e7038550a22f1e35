#pragma once
// Command files: the small .CMD files the program writes for the platform's command
// interpreter, run minimised while the caller waits. The files are always written for
// Windows (Windows-1252, CR LF); on other systems the default runner interprets the few
// commands the program writes (see TraduceComandos) through /bin/sh.
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;

namespace kv {

// Writes a command file: every line in Windows-1252 followed by CR LF, replacing the file.
// Raises ErrorVB (76 folder missing, 75 cannot be written) as ArchivoTexto does.
void EscribeArchivoComandos(const QString& ruta, const QStringList& lineas);

// Runs a command file and waits until its process has ended, calling `cede` on every pass
// of the wait so that the windows stay alive. Gives the value the caller tests: the process
// handle (above 32) while it ran, or a shell error code of 32 or less when its process could
// not be opened (0: unknown). A file that cannot be started at all raises ErrorVB.
using EjecutorComandos = std::function<qintptr(const QString& archivo, const std::function<void()>& cede)>;

qintptr EjecutaArchivoComandos(const QString& archivo, const std::function<void()>& cede);

// Runs a command file the way the windows do: waits for its end with the event loop turning,
// so that they stay alive. False, with the shell's error text in `error`, when its process
// could not be opened; a file that cannot be started at all raises ErrorVB.
bool CorreArchivoComandos(const QString& archivo, QString& error);
// Waits until `proceso` has ended, calling `cede` between short waits.
void EsperaFinProceso(QProcess& proceso, const std::function<void()>& cede);

// Replaces the runner (nothing: back to the default one). Gives the previous one.
EjecutorComandos EstableceEjecutorComandos(EjecutorComandos ejecutor);

// The text of a shell error code of 32 or less; "Error desconocido" for any other value.
QString TextoErrorShell(qintptr valor);

// The lines of a command file as a /bin/sh script: "copy A + B C" becomes a concatenation,
// every path passed as one argument, giving the bytes the interpreter's copy gives (joined
// files in text mode: each up to its first Ctrl+Z, one Ctrl+Z at the end; a single file
// whole); a line this system has no equivalent for (SCHTASKS, taskkill) is reported on the
// standard error and skipped.
QString TraduceComandos(const QStringList& lineas);

// Splits a command line into its words the way the command interpreter does: blanks
// separate words, double quotes group blanks into one word and are dropped.
QStringList PalabrasComando(const QString& linea);

// A path as one word of a command line: between double quotes when it holds a blank or a
// character the interpreter would act on, else unchanged. A quoted path holding a blank is
// quoted again, as the interpreter's callers have always done.
// On Windows the path is given in native form.
QString CitaRutaComando(const QString& ruta);
// A path whose components holding a blank are put between double quotes, each followed by
// its separator ("/" or "\"); the text after the last separator stays as it is.
QString CitaComponentesRuta(const QString& ruta);

}  // namespace kv
