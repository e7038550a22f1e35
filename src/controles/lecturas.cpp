#include "controles/lecturas.h"

#include "platform/basic/conversiones.h"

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
    return EjecutaPasos(marcados, respondedor).Completo && leidas == pasos.size();
}

Moneda Importe(const Valor& valor, const Regional& regional) {
    return valor.EsNulo() ? Moneda() : CCur(valor, regional);
}

}  // namespace kv
