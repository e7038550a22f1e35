#pragma once
// The progress sink of an entry window: its status label and its picture box. A run of many
// records would spend its time painting and dispatching events, so the bar is repainted and
// the event loop entered at most every few milliseconds, which keeps the window alive
// without slowing the run.
#include "entries/avance_control.h"

#include <QElapsedTimer>

class QLabel;

namespace kv {

class CuadroImagen;

class AvanceVentana : public AvanceControl {
public:
    AvanceVentana(QLabel* mensaje, CuadroImagen* cuadro) : mensaje_(mensaje), cuadro_(cuadro) {}
    // A new run paints its first record at once.
    void Reinicia();
    void Mensaje(const QString& texto) override;
    void Progreso(double porcentaje, const QString& texto) override;
    void Cede() override;

private:
    QLabel* mensaje_;
    CuadroImagen* cuadro_;
    QElapsedTimer pintado_, cedido_;
};

}  // namespace kv
