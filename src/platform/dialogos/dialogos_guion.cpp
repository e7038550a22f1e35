/*
 * Records every question in preguntas_ and answers it from the queue of its kind, in order; an
 * exhausted queue raises std::logic_error naming the kind and the question.
 */
#include "platform/dialogos/dialogos_guion.h"

#include "platform/basic/conversiones.h"

#include <stdexcept>

namespace kv {

namespace {

template <class T>
T Siguiente(std::deque<T>& cola, const char* que, const QString& pregunta) {
    // An empty queue is the only failure; otherwise the front answer is moved out and removed.
    if (cola.empty())
        throw std::logic_error(std::string("pregunta sin respuesta en el guion (") + que + "): " +
                               pregunta.toStdString());
    T r = std::move(cola.front());
    cola.pop_front();
    return r;
}

}  // namespace

int DialogosGuion::MsgBox(const QString& texto, int estilo, const QString& titulo) {
    // Recorded before answering, so a question that throws still appears in preguntas().
    preguntas_.push_back({Clase::MsgBox, texto, titulo, estilo, {}, {}});
    // An OK-only box answers OK without consuming anything only when the button queue is empty;
    // otherwise it takes the next scripted answer, which is returned as given, unchecked against
    // the style's buttons.
    if (botones_.empty() && (estilo & 15) == estilo::OK) return respuesta::OK;
    return Siguiente(botones_, "MsgBox", texto);
}

std::optional<QString> DialogosGuion::InputBox(const QString& mensaje, const QString& titulo,
                                               const QString& porDefecto) {
    preguntas_.push_back({Clase::InputBox, mensaje, titulo, 0, porDefecto, {}});
    // InputBox, ElegirArchivo and ElegirCarpeta share textos_, so their answers must be scripted
    // in the order these questions come.
    return Siguiente(textos_, "InputBox", mensaje);
}

std::optional<QString> DialogosGuion::ElegirArchivo(const QString& titulo, const QString& filtro,
                                                    const QString& carpeta) {
    preguntas_.push_back({Clase::Archivo, titulo, titulo, 0, carpeta, filtro});
    return Siguiente(textos_, "ElegirArchivo", titulo);
}

std::optional<QString> DialogosGuion::ElegirCarpeta(const QString& titulo, const QString& carpeta) {
    preguntas_.push_back({Clase::Carpeta, titulo, titulo, 0, carpeta, {}});
    return Siguiente(textos_, "ElegirCarpeta", titulo);
}

std::optional<QDate> DialogosGuion::ElegirFecha(const QDate& inicial) {
    preguntas_.push_back(
        {Clase::Fecha, {}, {}, 0, TextoFecha(QDateTime(inicial, QTime(0, 0))), {}});
    return Siguiente(fechas_, "ElegirFecha", QStringLiteral("fecha"));
}

void DialogosGuion::TerminaPrograma(int codigo) {
    // Set before the throw so a test that catches ProgramaTerminado can still read terminado() and
    // codigoTerminacion().
    terminado_ = true;
    codigo_ = codigo;
    throw ProgramaTerminado{codigo};
}

}  // namespace kv
