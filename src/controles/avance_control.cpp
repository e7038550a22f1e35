/*
 * Paces and draws the progress of a record loop. Ritmo decides from an elapsed timer whether a
 * call is due. PasoProgreso turns a position and a count into a caption with an estimated time
 * left, then hands the percentage and caption to the sink and yields to the event loop.
 */
#include "controles/avance_control.h"

#include <cmath>

namespace kv {

namespace {
constexpr qint64 SegundosDia = 24 * 60 * 60;
}

bool Ritmo::Toca(bool alFinal) {
    // A call is skipped only while a started pause has not run out, so the first call and the
    // final one are always due.
    if (!alFinal && desde_.isValid() && desde_.elapsed() < pausa_) return false;
    desde_.start();
    return true;
}

PasoProgreso::PasoProgreso(Hora hora) : hora_(std::move(hora)) {
    if (!hora_) hora_ = [] { return QTime::currentTime(); };
}

void PasoProgreso::Avanza(long posicion, long total, AvanceControl& avance) {
    const QTime ahora = hora_();
    // The start is kept to the second, as the time-of-day text it stands for.
    if (posicion == 1 || !inicio_.isValid()) inicio_ = QTime(ahora.hour(), ahora.minute(), ahora.second());
    qint64 transcurridos = inicio_.secsTo(QTime(ahora.hour(), ahora.minute(), ahora.second()));
    // For a run past midnight, 23:59:50 to 00:00:10 gives -86380, plus 86400 makes 20 seconds.
    if (transcurridos < 0) transcurridos += SegundosDia;
    const QString texto = Texto(posicion, total, TextoHora(SegundosRestantes(transcurridos, posicion, total)));
    // A zero count shows 0% instead of dividing by zero.
    const double porcentaje = total > 0 ? double(posicion) * 100.0 / double(total) : 0.0;
    avance.Progreso(porcentaje, texto);
    avance.Cede();
}

QString PasoProgreso::Texto(long posicion, long total, const QString& restante) {
    return QStringLiteral("  Leidos: ") + QString::number(posicion) + QStringLiteral(" DE ") +
           QString::number(total) + QStringLiteral("        Rest. ") + restante + QStringLiteral("    ");
}

qint64 PasoProgreso::SegundosRestantes(qint64 transcurridos, long posicion, long total) {
    if (posicion <= 0 || total <= posicion) return 0;
    // This is a linear estimate: 30 seconds for 10 of 40 records leaves 30*30/10 = 90 seconds.
    return std::llround(double(transcurridos) * double(total - posicion) / double(posicion));
}

QString PasoProgreso::TextoHora(qint64 segundos) {
    // A time of day: whole days drop out, as they would from a time text.
    segundos %= SegundosDia;
    if (segundos < 0) segundos += SegundosDia;
    return QTime(0, 0).addSecs(int(segundos)).toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace kv
