#include "widgets/ventana_base.h"

#include <QCloseEvent>

namespace kv {

void VentanaBase::Corre(const std::vector<QPushButton*>& botones, const std::function<void()>& corrida) {
    if (corriendo_) return;
    corriendo_ = true;
    for (auto* b : botones) b->setEnabled(false);
    struct Fin {
        VentanaBase& v;
        const std::vector<QPushButton*>& botones;
        ~Fin() {
            v.corriendo_ = false;
            for (auto* b : botones) b->setEnabled(true);
            if (v.cierrePendiente_) {
                v.cierrePendiente_ = false;
                v.close();
            }
        }
    } fin{*this, botones};
    corrida();
}

void VentanaBase::closeEvent(QCloseEvent* evento) {
    if (corriendo_) {
        cierrePendiente_ = true;
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void VentanaBase::reject() {
    if (corriendo_) {
        cierrePendiente_ = true;
        return;
    }
    QDialog::reject();
}

}  // namespace kv
