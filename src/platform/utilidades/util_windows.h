#pragma once
// What the program asks of the operating system: the computer and user names, the temporary
// folder, and opening a document with the desktop's default program.
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>

class QObject;

namespace kv {

class UtilWindows {
public:
    // Opens a document or folder; true when it could. Tests and unattended runs install their
    // own so that nothing really opens.
    using Abridor = std::function<bool(const QString& archivo, const QString& verbo)>;

    // The short host name in upper case.
    QString NombreEquipo() const;
    // The login name: USER, then USERNAME, then the system's.
    QString UsuarioWindows() const;
    // TEMP, then TMP, then the system's temporary folder.
    QString CarpetaTemporal() const;
    // Windows are laid out by Qt; nothing to adjust.
    void AjustaMDI(QObject*) const {}
    // Opens `archivo` (a path, possibly between double quotes, or a URL) with the desktop's
    // default program. Parameters, folder and show mode are the shell's and play no part here.
    // Gives 33 when it was opened and 2 (file not found) otherwise, as the shell does.
    int EjecutaShell(qintptr ventana, const QString& verbo, const QString& archivo,
                     const QString& parametros = {}, const QString& carpeta = {}, int modo = 1);

    // Replaces the opener (nothing: back to the desktop's). Gives the previous one.
    Abridor EstableceAbridor(Abridor abridor);

private:
    Abridor abridor_;
};

// An opener that runs `programa` with the document as its one argument and takes its exit
// status as the answer: 0 opened, anything else (xdg-open's 3, "no method available") did not.
// An opener that keeps running past `espera` (xdg-open waits for the program it started on
// some desktops) has found a program: that counts as opened, and it is left to run.
UtilWindows::Abridor AbridorPrograma(const QString& programa,
                                     std::chrono::milliseconds espera = std::chrono::seconds(5));

// The process-wide object, created on first use.
UtilWindows& UtilWin();

}  // namespace kv
