/*
 * Sends a check run's status text, progress bar and event-loop yields to its window. Text goes
 * through the estado_ callback, the bar is painted into the picture box, and yields go through
 * processEvents; the last two are each gated by their own Ritmo, so most calls return at once.
 */
#include "widgets/avance_ventana.h"

#include "widgets/progreso.h"

#include <QCoreApplication>

namespace kv {

AvanceVentana::AvanceVentana(CuadroImagen* const& cuadro, quint32 colorVB, std::function<void(const QString&)> estado,
                             Vacio vacio)
    : cuadro_(cuadro), color_(colorVB), estado_(std::move(estado)), vacio_(vacio) {}

void AvanceVentana::Reinicia() {
    pintado_.Reinicia();
    cedido_.Reinicia();
}

void AvanceVentana::Limpia() {
    if (estado_) estado_({});
    if (cuadro_) {
        cuadro_->Cls();
        cuadro_->update();
    }
    pintado_.Reinicia();
}

void AvanceVentana::Mensaje(const QString& texto) {
    if (estado_) estado_(texto);
    // Only an empty text in LimpiaCuadro mode clears the box too.
    if (!texto.isEmpty() || vacio_ != Vacio::LimpiaCuadro || !cuadro_) return;
    cuadro_->Cls();
    cuadro_->update();
    pintado_.Reinicia();
}

void AvanceVentana::Progreso(double porcentaje, const QString& texto) {
    if (!cuadro_ || !pintado_.Toca(porcentaje >= 100.0)) return;
    MuestraProgreso(*cuadro_, porcentaje, color_, texto);
    cuadro_->update();
}

void AvanceVentana::Cede() {
    if (!cedido_.Toca()) return;
    QCoreApplication::processEvents();
}

}  // namespace kv
