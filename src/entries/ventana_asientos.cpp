/*
 * Colours the background of each registered entry field as it gains and loses focus, and turns a
 * right-button press on one into the look-up hook while swallowing its context menu. Fields take
 * part only once RegistraCampos has listed them and this window is installed as their event
 * filter; the filter finds the field by its index in that list, and every event except a context
 * menu goes on to VentanaBase's filter.
 */
#include "entries/ventana_asientos.h"

#include "widgets/progreso.h"

#include <QMouseEvent>

namespace kv {

namespace {

constexpr quint32 ColorFoco = 0xFFFF00;     // &HFFFF00, cyan
constexpr quint32 ColorSinFoco = 0xFFFFFF;  // white

void PintaFondo(QLineEdit* campo, quint32 colorVB) {
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, ColorVB(colorVB));
    campo->setPalette(p);
}

}  // namespace

VentanaAsientos::VentanaAsientos(QWidget* padre) : VentanaBase(padre) {}

void VentanaAsientos::RegistraCampos(std::vector<QLineEdit*> campos) {
    campos_ = std::move(campos);
}

// at() raises std::out_of_range for an index past the registered fields rather than reading past
// the list.
void VentanaAsientos::txtfields_GotFocus(int Index) { PintaFondo(campos_.at(size_t(Index)), ColorFoco); }

void VentanaAsientos::txtfields_LostFocus(int Index) { PintaFondo(campos_.at(size_t(Index)), ColorSinFoco); }

bool VentanaAsientos::eventFilter(QObject* objeto, QEvent* evento) {
    for (int i = 0; i < int(campos_.size()); ++i) {
        if (objeto != campos_[size_t(i)]) continue;
        if (evento->type() == QEvent::FocusIn) txtfields_GotFocus(i);
        else if (evento->type() == QEvent::FocusOut) txtfields_LostFocus(i);
        else if (evento->type() == QEvent::ContextMenu) return true;  // the right button is the look-up hook
        else if (evento->type() == QEvent::MouseButtonPress &&
                 static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton)
            cmdConsultar();
        // A widget matches at most one registered field, so the search stops at the first match.
        break;
    }
    return VentanaBase::eventFilter(objeto, evento);
}

}  // namespace kv
