// The runtime's conversions of typed text: numbers, money and dates, under a comma and a
// point regional setting.
#include "comun_fuzz.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/error_vb.h"
#include "platform/basic/moneda.h"
#include "platform/basic/regional.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QString texto = kv::fuzz::TextoUtf8(datos, largo);
    static const kv::Regional coma(QLatin1Char(',')), punto(QLatin1Char('.'));
    const auto intenta = [](auto&& f) {
        try {
            f();
        } catch (const kv::ErrorVB&) {
            // type mismatch (13) or overflow (6), as the runtime raises them
        }
    };
    intenta([&] { kv::Val(texto); });
    intenta([&] {
        if (const auto fecha = kv::LeeFecha(texto)) {
            kv::TextoFecha(*fecha);
            kv::SerialFecha(*fecha);
        }
    });
    intenta([&] { kv::IsDate(texto); });
    for (const kv::Regional* r : {&coma, &punto}) {
        intenta([&] { kv::CDbl(kv::Valor(texto), *r); });
        intenta([&] { kv::CCur(kv::Valor(texto), *r); });
        intenta([&] { kv::CLng(kv::Valor(texto), *r); });
        intenta([&] { kv::CDate(kv::Valor(texto)); });
    }
    intenta([&] { kv::Moneda::DesdeTexto(texto); });
    return 0;
}
