#include "widgets/avance_ventana.h"

#include "widgets/progreso.h"

#include <QCoreApplication>

namespace kv {

namespace {
constexpr qint64 PausaPintado = 40;  // ms
constexpr qint64 PausaCedido = 8;    // ms
}  // namespace

AvanceVentana::AvanceVentana(CuadroImagen* const& cuadro, quint32 colorVB, std::function<void(const QString&)> estado,
                             Vacio vacio)
    : cuadro_(cuadro), color_(colorVB), estado_(std::move(estado)), vacio_(vacio) {}

void AvanceVentana::Reinicia() {
    pintado_.invalidate();
    cedido_.invalidate();
}

void AvanceVentana::Limpia() {
    if (estado_) estado_({});
    if (cuadro_) {
        cuadro_->Cls();
        cuadro_->update();
    }
    pintado_.invalidate();
}

void AvanceVentana::Mensaje(const QString& texto) {
    if (estado_) estado_(texto);
    if (!texto.isEmpty() || vacio_ != Vacio::LimpiaCuadro || !cuadro_) return;
    cuadro_->Cls();
    cuadro_->update();
    pintado_.invalidate();
}

void AvanceVentana::Progreso(double porcentaje, const QString& texto) {
    if (!cuadro_ || (pintado_.isValid() && pintado_.elapsed() < PausaPintado && porcentaje < 100.0)) return;
    MuestraProgreso(*cuadro_, porcentaje, color_, texto);
    cuadro_->update();
    pintado_.start();
}

void AvanceVentana::Cede() {
    if (cedido_.isValid() && cedido_.elapsed() < PausaCedido) return;
    QCoreApplication::processEvents();
    cedido_.start();
}

}  // namespace kv
