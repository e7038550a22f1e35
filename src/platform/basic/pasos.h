#pragma once
// A procedure with the runtime's "On Error" handling, written as a list of steps. When a
// step fails, the error dialog is asked: Retry (4) runs the same step again, Ignore (5)
// goes on with the next step, any other answer leaves the procedure. The dialog is a plain
// callback, so the same procedure runs with a real box, a scripted one or none.
//
// A step that has nothing more for its list to do says so by returning Flujo::Fin; a step
// that returns nothing always goes on. No later step needs to test a flag to stay idle.
#include "platform/basic/error_vb.h"

#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace kv {

// What a step tells its list once it has run.
enum class Flujo {
    Sigue,  // the next step runs
    Fin,    // the list ends here, complete: nothing failed
};

// One step: any callable that returns nothing (it always goes on) or a Flujo.
class Paso {
public:
    Paso() = default;
    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, Paso> && std::invocable<F&> &&
                 (std::is_void_v<std::invoke_result_t<F&>> || std::same_as<std::invoke_result_t<F&>, Flujo>))
    Paso(F f) : f_(Adapta(std::move(f))) {}

    Flujo operator()() const { return f_(); }
    explicit operator bool() const { return static_cast<bool>(f_); }

private:
    template <class F>
    static std::function<Flujo()> Adapta(F f) {
        if constexpr (std::is_void_v<std::invoke_result_t<F&>>)
            return [f = std::move(f)]() mutable {
                f();
                return Flujo::Sigue;
            };
        else
            return std::function<Flujo()>(std::move(f));
    }
    std::function<Flujo()> f_;
};

// Shows the error and gives the answer (4 retry, 5 go on, anything else leave).
using Respondedor = std::function<int(const ErrorVB&)>;

namespace respuestas {
constexpr int Anular = 3;
constexpr int Reintentar = 4;
constexpr int Omitir = 5;
}  // namespace respuestas

struct ResultadoPasos {
    bool Completo = true;          // false when an answer left the procedure
    bool Terminado = false;        // a step ended the list before its last step (Flujo::Fin)
    std::optional<ErrorVB> Error;  // the error that made it leave
    int Respuesta = 0;             // the answer that made it leave
    explicit operator bool() const { return Completo; }
};

// The error an exception stands for: an ErrorVB as it is, any other as error 51 with its
// text. Call inside a catch block.
ErrorVB ErrorActual();

ResultadoPasos EjecutaPasos(const std::vector<Paso>& pasos, const Respondedor& respondedor);
ResultadoPasos EjecutaPasos(std::initializer_list<Paso> pasos, const Respondedor& respondedor);

// A loop whose body is a group of steps: while `condicion` holds, the steps of `cuerpo` run
// in order under the same rules (the last step usually moves to the next record). The
// condition is a step too: Retry asks it again, Ignore ends the loop (going into the body
// of a loop whose condition cannot be read would only fail again). A body step that
// returns Flujo::Fin ends the loop, not only the round.
ResultadoPasos EjecutaMientras(const std::function<bool()>& condicion, const std::vector<Paso>& cuerpo,
                               const Respondedor& respondedor);

// The same loop as one step of an enclosing list: when the loop leaves, the enclosing
// procedure leaves too, with the same error and answer and without asking again. A loop
// ended by one of its steps lets the enclosing list go on.
Paso PasoMientras(std::function<bool()> condicion, std::vector<Paso> cuerpo, Respondedor respondedor);

}  // namespace kv
