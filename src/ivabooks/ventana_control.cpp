/*
 * Throttles the painting and event dispatching of the picture-box progress sink, and guards a
 * check run so that it cannot start twice and so that a close requested meanwhile happens once the
 * run ends.
 */
#include "ivabooks/ventana_control.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace kv {

void AvanceCuadro::Reinicia() {
    // With both timers invalid, the next Progreso paints at once and the next Cede dispatches
    // events at once.
    pintado_.invalidate();
    cedido_.invalidate();
}

void AvanceCuadro::Mensaje(const QString& texto) {
    if (!texto.isEmpty() || !cuadro_) return;
    cuadro_->Cls();
    cuadro_->update();
    // Invalidating the paint timer lets the next Progreso draw at once, with no 40 ms wait after
    // the clear.
    pintado_.invalidate();
}

void AvanceCuadro::Progreso(double porcentaje, const QString& texto) {
    // The bar is repainted at most every 40 ms, except at 100%. Calls at 0, 10 and 30 ms paint
    // only the first, while a call at 35 ms with 100 still paints.
    if (!cuadro_ || (pintado_.isValid() && pintado_.elapsed() < 40 && porcentaje < 100.0)) return;
    MuestraProgreso(*cuadro_, porcentaje, color_, texto);
    cuadro_->update();
    pintado_.start();
}

void AvanceCuadro::Cede() {
    // Events are dispatched at most once every 8 ms, whatever the caller's rate.
    if (cedido_.isValid() && cedido_.elapsed() < 8) return;
    QCoreApplication::processEvents();
    cedido_.start();
}

void VentanaControl::Corre(const std::vector<QPushButton*>& botones, const std::function<void()>& corrida) {
    if (corriendo_) return;
    corriendo_ = true;
    for (auto* b : botones) b->setEnabled(false);
    // Whatever way the run ends (the end of the program included), the window is usable
    // again and a close asked for meanwhile goes ahead.
    struct Fin {
        VentanaControl& v;
        const std::vector<QPushButton*>& botones;
        ~Fin() {
            v.corriendo_ = false;
            for (auto* b : botones) b->setEnabled(true);
            if (v.cierrePendiente_) {
                v.cierrePendiente_ = false;
                // close() is called after corriendo_ is cleared, so closeEvent now lets the close
                // through.
                v.close();
            }
        }
    } fin{*this, botones};
    corrida();
}

void VentanaControl::closeEvent(QCloseEvent* evento) {
    if (corriendo_) {
        // The close is ignored but remembered; Fin in Corre performs it when the run ends.
        cierrePendiente_ = true;
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void VentanaControl::reject() {
    // Escape and other reject paths are deferred the same way as a close.
    if (corriendo_) {
        cierrePendiente_ = true;
        return;
    }
    QDialog::reject();
}

}  // namespace kv
