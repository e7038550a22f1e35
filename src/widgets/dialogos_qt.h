#pragma once
// The seam with real Qt boxes, Spanish buttons, and the program's name as the default title.
#include "platform/dialogos/dialogos.h"

#include <QPointer>
#include <QStringList>

class QWidget;

namespace kv {

// The title a box gets when the caller gives none.
inline constexpr const char* NombrePrograma = "kv_Tervaloquindrex";

class DialogosQt : public Dialogos {
public:
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override;
    std::optional<QString> InputBox(const QString& mensaje, const QString& titulo,
                                    const QString& porDefecto) override;
    std::optional<QString> ElegirArchivo(const QString& titulo, const QString& filtro,
                                         const QString& carpeta) override;
    std::optional<QString> ElegirCarpeta(const QString& titulo, const QString& carpeta) override;
    std::optional<QDate> ElegirFecha(const QDate& inicial) override;
    // Flushes the standard streams and leaves the process with the code.
    [[noreturn]] void TerminaPrograma(int codigo) override;
};

// The window a box belongs to, so that it opens over that window and stays above it: the modal
// window that is up, else the window running the work (VentanaDelTrabajo), else the active
// window. Only a visible window of the program counts (never a tool window such as the progress
// sign); none: null.
QWidget* VentanaDuenia();

// While it lives, `ventana` is the window running the work: the boxes asked meanwhile belong to
// it even when another window has the focus. Nested ones give the previous window back.
class VentanaDelTrabajo {
public:
    explicit VentanaDelTrabajo(QWidget* ventana);
    ~VentanaDelTrabajo();
    VentanaDelTrabajo(const VentanaDelTrabajo&) = delete;
    VentanaDelTrabajo& operator=(const VentanaDelTrabajo&) = delete;

private:
    QPointer<QWidget> previa_;
};

// The buttons of a style code, as answers in the order they appear: {1} for OK, {6, 7} for
// Yes/No... Shared by every seam so they agree on what a box can answer.
QList<int> BotonesDeEstilo(int estilo);
// The answer a box gives by default (its first button, or the second or third for 256/512).
int BotonPorDefecto(int estilo);
// "Texto|*.txt|Todos|*.*" as a Qt name filter: "Texto (*.txt);;Todos (*.*)".
QString FiltroQt(const QString& filtroVB);

}  // namespace kv
