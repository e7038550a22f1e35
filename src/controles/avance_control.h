#pragma once
// What a check shows of itself while it runs, and the progress step that the record loops of
// the accounting-entry checks share. The check never touches a widget: the window hands it a
// sink (its status line, its picture box, its event loop) and a headless run hands it none.
#include <QElapsedTimer>
#include <QString>
#include <QTime>
#include <functional>

namespace kv {

class AvanceControl {
public:
    virtual ~AvanceControl() = default;
    // The status line ("LblMensaje"); the empty text clears it.
    virtual void Mensaje(const QString& texto) = 0;
    // The percentage bar with its caption, painted in red as the entry checks do.
    virtual void Progreso(double porcentaje, const QString& texto) = 0;
    // Lets the event loop run so the window repaints and stays responsive.
    virtual void Cede() = 0;
};

// The sink of a headless run: shows nothing.
class AvanceMudo : public AvanceControl {
public:
    void Mensaje(const QString&) override {}
    void Progreso(double, const QString&) override {}
    void Cede() override {}
};

// How often a record loop shows its progress: painting it, or handing control to the event
// loop, for every record would cost more than the records. Due at the first call, then once
// `pausa` milliseconds have passed since the last time it was due, and always at the end.
class Ritmo {
public:
    explicit Ritmo(qint64 pausa) : pausa_(pausa) {}
    // Whether this call is due; when it is, the pause starts again from now.
    bool Toca(bool alFinal = false);
    // The next call is due, as at the start of a run.
    void Reinicia() { desde_.invalidate(); }

private:
    qint64 pausa_;
    QElapsedTimer desde_;
};

// The progress step run once per record: position and count with an estimate of the time
// left, drawn from the time of day at which the first record was reached.
class PasoProgreso {
public:
    using Hora = std::function<QTime()>;
    explicit PasoProgreso(Hora hora = {});

    // `posicion` is 1-based; a run starts again when it is 1.
    void Avanza(long posicion, long total, AvanceControl& avance);

    // " " + " Leidos: " + position + " DE " + count + "        Rest. " + remaining + "    ".
    static QString Texto(long posicion, long total, const QString& restante);
    // Seconds left, estimated from the seconds taken by the first `posicion` records. A run
    // that crossed midnight counts the day it crossed.
    static qint64 SegundosRestantes(qint64 transcurridos, long posicion, long total);
    // Seconds as a time of day, "HH:mm:ss".
    static QString TextoHora(qint64 segundos);

private:
    Hora hora_;
    QTime inicio_;
};

}  // namespace kv
