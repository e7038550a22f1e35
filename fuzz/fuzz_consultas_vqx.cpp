// consultas.vqx, the lookup-definition file: records of fixed length.
#include "comun_fuzz.h"
#include "platform/basic/error_vb.h"
#include "platform/utilidades/buscador_codigos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    // The input is written to a scratch file named consultas.vqx, rewritten for each input,
    // because both readers below take a path.
    const QString ruta = kv::fuzz::ArchivoConEntrada(datos, largo, "consultas.vqx");
    try {
        kv::BuscadorCodigos::LeeDefiniciones(ruta);
        // Looks up one name in the same file. An ErrorVB from either call is expected on bad
        // input; anything else that escapes is a finding.
        kv::BuscadorCodigos::BuscaDefinicion(ruta, QStringLiteral("MA_CUENTAS"));
    } catch (const kv::ErrorVB&) {
    }
    return 0;
}
