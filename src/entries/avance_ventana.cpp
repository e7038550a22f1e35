/*
 * Throttles a window's progress output. Progreso repaints the picture box only when 40 ms have
 * passed since the last paint or the run reaches 100 per cent. Cede pumps events at most every 8
 * ms, and Reinicia clears both timers.
 */
#include "entries/avance_ventana.h"

#include "startup/progreso.h"

#include <QCoreApplication>
#include <QLabel>

namespace kv {

namespace {
constexpr quint32 ColorProgreso = 255;  // red
}

void AvanceVentana::Reinicia() {
    pintado_.invalidate();
    cedido_.invalidate();
}

void AvanceVentana::Mensaje(const QString& texto) { mensaje_->setText(texto); }

void AvanceVentana::Progreso(double porcentaje, const QString& texto) {
    if (pintado_.isValid() && pintado_.elapsed() < 40 && porcentaje < 100.0) return;
    MuestraProgreso(*cuadro_, porcentaje, ColorProgreso, texto);
    cuadro_->update();
    pintado_.start();
}

void AvanceVentana::Cede() {
    if (cedido_.isValid() && cedido_.elapsed() < 8) return;
    QCoreApplication::processEvents();
    cedido_.start();
}

}  // namespace kv
