// BASES.TXT, the file of registered connections that the connection dialog reads.
#include "comun_fuzz.h"
#include "data/bases_txt.h"
#include "platform/basic/error_vb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QString ruta = kv::fuzz::ArchivoConEntrada(datos, largo, "BASES.TXT");
    try {
        kv::LectorBases lector(ruta);
        kv::RegistroConexion r;
        // Every record consumes input: a reader that stops moving would loop forever.
        for (int i = 0; !lector.Fin() && i <= int(largo); ++i) lector.Lee(r);
    } catch (const kv::ErrorVB&) {
        // a file that ends inside a record: error 62, as the runtime gives it
    }
    return 0;
}
