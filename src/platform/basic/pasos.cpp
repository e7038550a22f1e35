#include "platform/basic/pasos.h"

#include <exception>

namespace kv {

namespace {

// Carries a nested group's departure through the enclosing step list unasked.
struct Abandono {
    ResultadoPasos resultado;
};

enum class Decision { Sigue, Repite, Termina, Sale };

// Runs one step once; on failure asks and tells what to do. A nested group that left
// makes this one leave with the same result.
Decision Intenta(const Paso& paso, const Respondedor& respondedor, ResultadoPasos& resultado) {
    try {
        return paso() == Flujo::Fin ? Decision::Termina : Decision::Sigue;
    } catch (const Abandono& a) {
        resultado = a.resultado;
        return Decision::Sale;
    } catch (const std::exception&) {
        // Only errors are handled here: anything else (the end of the program raised by the
        // dialog seam) unwinds through every step list.
        const ErrorVB error = ErrorActual();
        const int respuesta = respondedor(error);
        if (respuesta == respuestas::Reintentar) return Decision::Repite;
        if (respuesta == respuestas::Omitir) return Decision::Sigue;
        resultado.Completo = false;
        resultado.Error = error;
        resultado.Respuesta = respuesta;
        return Decision::Sale;
    }
}

// One step under the rules; false when the list goes no further, because an answer left
// the procedure or because the step ended its list.
bool EjecutaUno(const Paso& paso, const Respondedor& respondedor, ResultadoPasos& resultado) {
    for (;;) {
        switch (Intenta(paso, respondedor, resultado)) {
        case Decision::Sigue: return true;
        case Decision::Repite: continue;
        case Decision::Termina: resultado.Terminado = true; return false;
        case Decision::Sale: return false;
        }
    }
}

// The steps of `pasos` in order; false when one of them stops the list.
template <class Lista>
bool EjecutaEnOrden(const Lista& pasos, const Respondedor& respondedor, ResultadoPasos& resultado) {
    for (const Paso& paso : pasos)
        if (!EjecutaUno(paso, respondedor, resultado)) return false;
    return true;
}

template <class Lista>
ResultadoPasos EjecutaLista(const Lista& pasos, const Respondedor& respondedor) {
    ResultadoPasos resultado;
    EjecutaEnOrden(pasos, respondedor, resultado);
    return resultado;
}

}  // namespace

ErrorVB ErrorActual() {
    try {
        throw;
    } catch (const ErrorVB& e) {
        return e;
    } catch (const std::exception& e) {
        return ErrorVB(errores::ErrorInterno, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return ErrorVB(errores::ErrorInterno, QStringLiteral("Error interno"));
    }
}

ResultadoPasos EjecutaPasos(const std::vector<Paso>& pasos, const Respondedor& respondedor) {
    return EjecutaLista(pasos, respondedor);
}

ResultadoPasos EjecutaPasos(std::initializer_list<Paso> pasos, const Respondedor& respondedor) {
    return EjecutaLista(pasos, respondedor);
}

ResultadoPasos EjecutaMientras(const std::function<bool()>& condicion, const std::vector<Paso>& cuerpo,
                               const Respondedor& respondedor) {
    ResultadoPasos resultado;
    for (;;) {
        bool sigue = false;
        bool leida = false;
        const Paso pregunta = [&] {
            sigue = condicion();
            leida = true;
        };
        if (!EjecutaUno(pregunta, respondedor, resultado)) return resultado;
        if (!leida || !sigue) return resultado;  // Ignore on the condition ends the loop
        if (!EjecutaEnOrden(cuerpo, respondedor, resultado)) return resultado;
    }
}

Paso PasoMientras(std::function<bool()> condicion, std::vector<Paso> cuerpo, Respondedor respondedor) {
    return [condicion = std::move(condicion), cuerpo = std::move(cuerpo), respondedor = std::move(respondedor)] {
        ResultadoPasos r = EjecutaMientras(condicion, cuerpo, respondedor);
        if (!r.Completo) throw Abandono{std::move(r)};
    };
}

}  // namespace kv
