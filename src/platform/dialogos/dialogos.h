#pragma once
// The one seam for every modal question the program asks and for ending the program.
// Windows and checks never open a box themselves: they ask the seam, so tests answer
// with a script and read back what was asked.
#include "platform/basic/error_vb.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace kv {

// The runtime's message-box style codes and answers.
namespace estilo {
constexpr int OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4,
              RetryCancel = 5;
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
constexpr int DefaultButton2 = 256, DefaultButton3 = 512;
}  // namespace estilo
namespace respuesta {
constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}  // namespace respuesta

// The title a box gets when the caller gives none.
inline constexpr const char* NombrePrograma = "kv_Tervaloquindrex";

// The buttons of a style code, as answers in the order they appear: {1} for OK, {6, 7} for
// Yes/No... Shared by every seam so they agree on what a box can answer.
QList<int> BotonesDeEstilo(int estilo);
// The answer a box gives by default (its first button, or the second or third for 256/512).
int BotonPorDefecto(int estilo);

// Raised by TerminaPrograma in tests (and by the unattended seam) so that the code after an
// "end the program" never runs; the Qt seam leaves the process instead.
struct ProgramaTerminado {
    int codigo = 0;
};

class Dialogos {
public:
    virtual ~Dialogos() = default;

    // A message box: text, style code, title (empty: the program's name). Returns 1..7.
    virtual int MsgBox(const QString& texto, int estilo = estilo::OK, const QString& titulo = {}) = 0;
    // An input box: the typed text, or nothing when cancelled.
    virtual std::optional<QString> InputBox(const QString& mensaje, const QString& titulo = {},
                                            const QString& porDefecto = {}) = 0;
    // A file to open (filter in the runtime's "Description|*.ext" form); nothing when cancelled.
    virtual std::optional<QString> ElegirArchivo(const QString& titulo, const QString& filtro,
                                                 const QString& carpeta = {}) = 0;
    // A folder; nothing when cancelled.
    virtual std::optional<QString> ElegirCarpeta(const QString& titulo, const QString& carpeta = {}) = 0;
    // A date in a modal picker; nothing when cancelled.
    virtual std::optional<QDate> ElegirFecha(const QDate& inicial) = 0;
    // Ends the program at once. Never returns.
    [[noreturn]] virtual void TerminaPrograma(int codigo = 0) = 0;
};

// The process-wide seam. The program installs the Qt boxes (widgets/dialogos_qt.h) and tests a
// scripted one; until one is installed, the unattended seam answers on the standard error, so
// nothing below the windows ever needs a widget.
Dialogos& Dlg();
void EstableceDialogos(std::shared_ptr<Dialogos> dialogos);

}  // namespace kv
