// The start-up parameter string, as the suite's launcher or a user types it on the command line.
#include "comun_fuzz.h"
#include "startup/parametros_inicio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QString cadena = kv::fuzz::TextoUtf8(datos, largo);
    const kv::ParametrosInicio p = kv::ParametrosInicio::Lee(cadena, QStringLiteral("anterior"));
    kv::NormalizaServidor(cadena);
    // What the launcher would hand on must never be taken for faithful when it is not.
    if (!kv::ClaveInfiel(p.Servidor, p.BaseDatos, p.UsuarioLogeado, p.ClaveUsuario, p.ParametroAdicional, p.Caja)) {
        const QString vuelta = kv::ArmaParametrosInicio(p.Servidor, p.BaseDatos, p.UsuarioLogeado, p.ClaveUsuario,
                                                        p.ParametroAdicional, p.Caja);
        if (kv::ParametrosInicio::ValorClave(vuelta, QStringLiteral("@Password")) != p.ClaveUsuario) __builtin_trap();
    }
    return 0;
}
