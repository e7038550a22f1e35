// The JSON reader, and the script evaluator over what it reads (questions answered by script).
#include "comun_fuzz.h"
#include "platform/basic/error_vb.h"
#include "platform/dialogos/dialogos_guion.h"
#include "platform/utilidades/json/cjsonscript.h"
#include "platform/utilidades/json/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QString texto = kv::fuzz::TextoUtf8(datos, largo);
    kv::JSON::Analiza(texto);
    kv::JSON::ObtieneErrores();
    kv::DialogosGuion dialogos;
    kv::cJSONScript evaluador(dialogos);
    try {
        evaluador.Eval(texto);
    } catch (const kv::ErrorVB&) {
        // a command of the wrong kind: error 424, as documented
    }
    return 0;
}
