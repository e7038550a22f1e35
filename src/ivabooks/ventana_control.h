#pragma once
// What the IVA-book check windows share: the progress sink that paints on their picture box,
// and the guard of a run (buttons disabled while it is active; a close asked for meanwhile
// waits for its end).
#include "entries/avance_control.h"
#include "startup/progreso.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <functional>
#include <vector>

namespace kv {

// The picture box as the check sees it. Mensaje with the empty text clears the box. A run of
// many records would spend its time painting and dispatching events: the bar is repainted and
// the event loop entered at most every few milliseconds.
class AvanceCuadro : public AvanceControl {
public:
    AvanceCuadro(CuadroImagen*& cuadro, quint32 colorVB) : cuadro_(cuadro), color_(colorVB) {}
    void Reinicia();
    void Mensaje(const QString& texto) override;
    void Progreso(double porcentaje, const QString& texto) override;
    void Cede() override;

private:
    CuadroImagen*& cuadro_;
    quint32 color_;
    QElapsedTimer pintado_, cedido_;
};

class VentanaControl : public QDialog {
    Q_OBJECT
public:
    explicit VentanaControl(QWidget* padre) : QDialog(padre) {}
    bool Corriendo() const { return corriendo_; }

protected:
    // Runs `corrida` with `botones` disabled; a second start meanwhile does nothing.
    void Corre(const std::vector<QPushButton*>& botones, const std::function<void()>& corrida);
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    bool corriendo_ = false;
    bool cierrePendiente_ = false;
};

}  // namespace kv
