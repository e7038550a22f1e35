#pragma once
// A status bar of keyed panels, laid out side by side. The window that owns the bar adds its
// panels; the shared set-up fills them by key and shares the width out among them.
#include <QLabel>
#include <QStatusBar>
#include <QString>
#include <vector>

class QHBoxLayout;

namespace kv {

class BarraEstado : public QStatusBar {
    Q_OBJECT
public:
    explicit BarraEstado(QWidget* parent = nullptr);
    // Adds a panel at the right end under `clave`.
    QLabel* AgregaPanel(const QString& clave);
    // The panel of that key (keys ignore case), or null.
    QLabel* Panel(const QString& clave) const;
    // The panel at a position counted from 1, or null.
    QLabel* PanelEn(int posicion) const;
    int CantidadPaneles() const { return static_cast<int>(paneles_.size()); }
    // Shares the width out among the panels in these proportions, at any width of the bar.
    void Proporciones(const std::vector<int>& partes);

private:
    QWidget* interior_ = nullptr;
    QHBoxLayout* fila_ = nullptr;
    std::vector<QLabel*> paneles_;
};

namespace ModGlobal {
// Sets the message panel; on the first call also the panels "SERVER", "USUARIO",
// "BASEDEDATOS", "CAJA" and "VERSION" and the panels' proportions, and registers the cash
// register gCaja ("1" when empty) when the table lacks it. Later calls change only the message.
void ConfiguraBarraEstado(BarraEstado* barra, const QString& mensaje);
}  // namespace ModGlobal

}  // namespace kv
