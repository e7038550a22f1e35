#pragma once
// The sibling-program launcher: starts another program of the suite as a process of its own
// and hands it the current connection and login in the start-up parameter string, with one
// free item (usually a sibling parameter list) that tells it what to do. The start is not
// waited for; it goes through kv::IniciaProceso, which tests replace.
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace kv {

// The sibling parameter list: items "@", key, ":", value, "|" run together, carried as the
// @ParametroAdicional value of the start-up string that starts a sibling program. Keys and
// values go in as they stand, without escaping: a value must hold neither "|" (the item end)
// nor ";" or "=" (which the outer start-up string cannot carry).
class ParametrosPrograma {
public:
    ParametrosPrograma() = default;
    // Adds "@clave:valor|".
    ParametrosPrograma& Agrega(const QString& clave, const QString& valor);
    const QString& Texto() const { return texto_; }
    operator QString() const { return texto_; }

    // The items of a list in order: each "@key:value" up to the next "|" (the last one may
    // lack it); text that is no item is passed over.
    static QList<QPair<QString, QString>> Items(const QString& lista);
    // The value of the first item with that key, ignoring case; nothing when absent.
    static std::optional<QString> Valor(const QString& lista, const QString& clave);

private:
    QString texto_;
};

namespace ModGlobal {

// Starts a program of the suite. `Programa` is "SHELL:" and an executable name (looked for in
// the program folder), or "SHELL:" and a full path, or a bare name in the program folder.
// `ParametroAdicional` is the free item; MenuExes keeps only the text after its first blank,
// also in the caller's variable (MenuExes2 passes it whole). `IdTarea` receives the process
// identifier, 0 when nothing was started, in which case the operator is told
// "Opcion no Implementada!". A failure to start goes to the error dialog (routine
// "MenuExes"): Retry tries again, Ignore goes on (to that message), anything else returns.
void MenuExes(const QString& Programa, QString& ParametroAdicional, qint32& IdTarea);
void MenuExes2(const QString& Programa, QString& ParametroAdicional, qint32& IdTarea);

// The pieces of the command line, for the launcher and its tests.
// The executable: the program text without its first six characters when it names a folder
// ("\" or "/" in it); otherwise the program folder ending in its separator followed by the
// text without its first six characters when it holds "SHELL" anywhere (any case), else by
// the whole text.
QString EjecutableHermano(const QString& Programa);
// The start-up string in the writers' form, from the global connection (gServidor, gDBName),
// the login (gUsuarioLogeado, gClaveUsuario as held, possibly the "* *" marker) and gCaja.
QString ParametrosHermano(const QString& ParametroAdicional);
// The key of the first value of that string that would not reach the sibling as it is;
// nothing when all of them do.
std::optional<QString> ClaveInfielHermano(const QString& ParametroAdicional);

}  // namespace ModGlobal
}  // namespace kv
