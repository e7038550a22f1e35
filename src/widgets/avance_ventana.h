#pragma once
// The progress sink of a check window: its status line, its picture box and its event loop.
// A run of many records would spend its time painting and dispatching events, so the bar is
// repainted at most every 40 ms (and always at 100 %) and the event loop entered at most every
// 8 ms, which keeps the window alive without slowing the run.
#include "controles/avance_control.h"

#include <QPointer>
#include <functional>

namespace kv {

class CuadroImagen;

class AvanceVentana : public AvanceControl {
public:
    // What the empty message does besides clearing the status line.
    enum class Vacio { SoloEstado, LimpiaCuadro };

    // `cuadro` is read at each call, so a window may hand its member before creating the box;
    // a window without a box shows no bar. `estado` shows the status line (none: no line).
    AvanceVentana(CuadroImagen* const& cuadro, quint32 colorVB, std::function<void(const QString&)> estado = {},
                  Vacio vacio = Vacio::SoloEstado);
    // A new run paints its first record at once.
    void Reinicia();
    // The end of a run: the bar and the status line are cleared, so nothing of a finished (or
    // failed) run is left reading as if it were still on.
    void Limpia();
    void Mensaje(const QString& texto) override;
    void Progreso(double porcentaje, const QString& texto) override;
    void Cede() override;

private:
    CuadroImagen* const& cuadro_;
    quint32 color_;
    std::function<void(const QString&)> estado_;
    Vacio vacio_;
    Ritmo pintado_{40}, cedido_{8};  // ms
};

// A sink without a box: the status line and the event loop.
inline CuadroImagen* const SinCuadro = nullptr;

}  // namespace kv
