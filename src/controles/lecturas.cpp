/*
 * Runs the steps that read a run's inputs and counts how many of them finished. Also turns a row's
 * amount column, or the text typed in a field, into a Moneda.
 */
#include "controles/lecturas.h"

#include "platform/basic/conversiones.h"
#include "platform/basic/error_vb.h"

#include <QRegularExpression>

namespace kv {

bool LeeEntradas(const std::vector<Paso>& pasos, const Respondedor& respondedor) {
    size_t leidas = 0;
    std::vector<Paso> marcados;
    marcados.reserve(pasos.size());
    for (const Paso& paso : pasos)
        marcados.push_back([&paso, &leidas] {
            paso();
            ++leidas;
        });
    // A step whose call throws never reaches ++leidas. So an error answered with Ignore leaves the
    // count short even when EjecutaPasos reports Completo.
    return EjecutaPasos(marcados, respondedor).Completo && leidas == pasos.size();
}

Moneda Importe(const Valor& valor, const Regional& regional) {
    return valor.EsNulo() ? Moneda() : CCur(valor, regional);
}

std::optional<Moneda> ImporteTipeado(const QString& texto) {
    // The pattern is checked before conversion, so text with letters or two decimal signs is
    // refused: "1,5" and ".5" match, "1.2.3" does not.
    static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    if (!numero.match(texto).hasMatch()) return std::nullopt;
    try {
        return Moneda::DesdeTexto(texto.trimmed());
    } catch (const ErrorVB&) {
        return std::nullopt;  // more digits than an amount holds
    }
}

}  // namespace kv
