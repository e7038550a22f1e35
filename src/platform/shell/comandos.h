#pragma once
// Command files: the small .CMD files the program writes for the platform's command
// interpreter, run minimised while the caller waits. They are written in the code page the
// interpreter reads them in, CR LF after every line: on Windows the system's OEM code page
// (the console's, not the ANSI one); elsewhere Windows-1252, and the default runner interprets
// the few commands the program writes (see TraduceComandos) through /bin/sh.
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;

namespace kv {

// The bytes of a command file: every line in the interpreter's code page followed by CR LF.
QByteArray BytesComandos(const QStringList& lineas);
// Writes a command file (BytesComandos), replacing the old one whole or leaving it as it was.
// Raises ErrorVB (76 folder missing, 75 cannot be written, 57 a full disk) as ArchivoTexto does.
void EscribeArchivoComandos(const QString& ruta, const QStringList& lineas);

// Why a text (a path, a task name) cannot travel in a command file, in words for the user
// ("lleva comillas dobles"...); empty when it can. A double quote no quoting can hold; "%" the
// interpreter takes for a variable; a line break or another control character would end the
// command or start another; and a character the interpreter's code page has no byte for would
// reach the command as another one.
QString MotivoNoCabeEnComandos(const QString& texto);

// What running a command file gave.
struct CorridaComandos {
    // The process handle (above 32) while it ran, or a shell error code of 32 or less when its
    // process could not be opened (0: unknown).
    qintptr manejador = 0;
    // The interpreter's exit code: that of the file's last command.
    int codigo = 0;
    // What the commands wrote (standard output, then standard error), as text.
    QString salida;
};

// Runs a command file and waits until its process has ended, calling `cede` on every pass
// of the wait so that the windows stay alive. A file that cannot be started at all raises
// ErrorVB.
using EjecutorComandos = std::function<CorridaComandos(const QString& archivo, const std::function<void()>& cede)>;

CorridaComandos EjecutaArchivoComandos(const QString& archivo, const std::function<void()>& cede);

// Runs a command file the way the windows do: waits for its end with the event loop turning,
// so that they stay alive. False, with the reason in `error`, when its process could not be
// opened (the shell's error text) or when its last command failed (what the commands wrote,
// else that command's name and exit code: "SCHTASKS terminó con el código 1 sin dar motivo").
// The interpreter runs with echo off: the commands themselves are not part of the answer. A
// file that cannot be started at all raises ErrorVB.
bool CorreArchivoComandos(const QString& archivo, QString& error);
// Waits until `proceso` has ended, calling `cede` between short waits, and no longer than
// `plazo`. True when the process has ended.
bool EsperaFinProceso(QProcess& proceso, const std::function<void()>& cede,
                      QDeadlineTimer plazo = QDeadlineTimer(QDeadlineTimer::Forever));

// Replaces the runner (nothing: back to the default one). Gives the previous one.
EjecutorComandos EstableceEjecutorComandos(EjecutorComandos ejecutor);

// The text of a shell error code of 32 or less; "Error desconocido" for any other value.
QString TextoErrorShell(qintptr valor);

// The lines of a command file as a /bin/sh script: "copy A + B C" becomes a concatenation,
// every path passed as one argument, giving the bytes the interpreter's copy gives (joined
// files in text mode: each up to its first Ctrl+Z, one Ctrl+Z at the end; a single file
// whole); "@echo off" is passed over (the stand-in writes no command it runs); a line this
// system has no equivalent for (SCHTASKS, taskkill) is reported on the standard error and
// skipped.
QString TraduceComandos(const QStringList& lineas);

// Splits a command line into its words the way the command interpreter does: blanks
// separate words, double quotes group blanks into one word and are dropped.
QStringList PalabrasComando(const QString& linea);

// A path as one word of a command line: between double quotes when it holds a blank or a
// character the interpreter would act on, else unchanged. A quoted path holding a blank is
// quoted again, as the interpreter's callers have always done.
// On Windows the path is given in native form.
QString CitaRutaComando(const QString& ruta);
// A word that is no path (a task's name) as one word of a command line, quoted as a path is,
// its slashes kept as typed on every system.
QString CitaPalabraComando(const QString& palabra);
// A path whose components holding a blank are put between double quotes, each followed by
// its separator ("/" or "\"); the text after the last separator stays as it is.
QString CitaComponentesRuta(const QString& ruta);

}  // namespace kv
