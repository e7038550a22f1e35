#pragma once
// The seam with real Qt boxes, Spanish buttons, and the program's name as the default title;
// the program installs it at start-up (InstalaDialogos).
#include "platform/dialogos/dialogos.h"

#include <QPointer>
#include <QStringList>

class QWidget;

namespace kv {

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

// Makes the Qt boxes the process-wide seam.
void InstalaDialogos();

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

// "Texto|*.txt|Todos|*.*" as a Qt name filter: "Texto (*.txt);;Todos (*.*)".
QString FiltroQt(const QString& filtroVB);

}  // namespace kv
