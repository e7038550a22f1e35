/*
 * A status bar holding a single inner widget, whose borderless horizontal row carries the panels
 * in the order AgregaPanel adds them. Each panel can be found by its key, with case ignored, or by
 * its position counted from 1, and Proporciones shares the width among them.
 */
#include "startup/barra_estado.h"

#include <QHBoxLayout>

namespace kv {

BarraEstado::BarraEstado(QWidget* parent) : QStatusBar(parent), interior_(new QWidget(this)) {
    fila_ = new QHBoxLayout(interior_);
    fila_->setContentsMargins(0, 0, 0, 0);
    fila_->setSpacing(0);
    addWidget(interior_, 1);
}

QLabel* BarraEstado::AgregaPanel(const QString& clave) {
    auto* panel = new QLabel(interior_);
    panel->setObjectName(clave);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A long text is cut rather than widening its panel beyond its share.
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    panel->setMinimumWidth(0);
    fila_->addWidget(panel, 1);
    paneles_.push_back(panel);
    return panel;
}

QLabel* BarraEstado::Panel(const QString& clave) const {
    for (QLabel* p : paneles_)
        if (p->objectName().compare(clave, Qt::CaseInsensitive) == 0) return p;
    return nullptr;
}

QLabel* BarraEstado::PanelEn(int posicion) const {
    return posicion >= 1 && posicion <= CantidadPaneles() ? paneles_[static_cast<size_t>(posicion - 1)] : nullptr;
}

void BarraEstado::Proporciones(const std::vector<int>& partes) {
    // Parts beyond the panels are ignored, and panels beyond the parts keep their stretch of 1, so
    // {2, 1} on three panels gives widths in 2:1:1.
    for (size_t i = 0; i < partes.size() && i < paneles_.size(); ++i) fila_->setStretch(static_cast<int>(i), partes[i]);
}

}  // namespace kv
