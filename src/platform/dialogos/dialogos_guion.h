#pragma once
// The scripted seam for tests: answers come from a script given in order, and every
// question is recorded with its exact text, title and style.
#include "platform/dialogos/dialogos.h"

#include <QDate>
#include <deque>
#include <optional>
#include <vector>

namespace kv {

class DialogosGuion : public Dialogos {
public:
    enum class Clase { MsgBox, InputBox, Archivo, Carpeta, Fecha };
    struct Pregunta {
        Clase clase;
        QString texto;   // message, prompt, or the picker's title
        QString titulo;
        int estilo = 0;  // MsgBox only
        QString porDefecto;  // input box default, picker's start folder or date (dd/MM/yyyy)
        QString filtro;      // file picker only
    };

    // Answers, consumed in order by the questions of the matching kind (texts serve the input
    // box and both pickers). A MsgBox with no scripted answer fails the test (it raises
    // std::logic_error) unless it is OK-only; so does any other question left unanswered.
    void Responde(int respuesta) { botones_.push_back(respuesta); }
    void RespondeTexto(std::optional<QString> texto) { textos_.push_back(std::move(texto)); }
    void RespondeFecha(std::optional<QDate> fecha) { fechas_.push_back(fecha); }

    const std::vector<Pregunta>& preguntas() const { return preguntas_; }
    void Olvida() { preguntas_.clear(); }
    bool terminado() const { return terminado_; }
    int codigoTerminacion() const { return codigo_; }

    int MsgBox(const QString& texto, int estilo, const QString& titulo) override;
    std::optional<QString> InputBox(const QString& mensaje, const QString& titulo,
                                    const QString& porDefecto) override;
    std::optional<QString> ElegirArchivo(const QString& titulo, const QString& filtro,
                                         const QString& carpeta) override;
    std::optional<QString> ElegirCarpeta(const QString& titulo, const QString& carpeta) override;
    std::optional<QDate> ElegirFecha(const QDate& inicial) override;
    // Records the end and raises ProgramaTerminado, so nothing after it runs.
    [[noreturn]] void TerminaPrograma(int codigo) override;

private:
    std::deque<int> botones_;
    std::deque<std::optional<QString>> textos_;
    std::deque<std::optional<QDate>> fechas_;
    std::vector<Pregunta> preguntas_;
    bool terminado_ = false;
    int codigo_ = 0;
};

}  // namespace kv
