// The statement rewrites of the data layer: SQL Server to Oracle, the confidential synonyms
// and the administrator marker.
#include "comun_fuzz.h"
#include "data/oracle_dicc.h"
#include "data/sinonimos.h"
#include "platform/basic/error_vb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QString sql = kv::fuzz::TextoUtf8(datos, largo);
    try {
        kv::oracle::ORACLE_Dicc(sql);
    } catch (const kv::ErrorVB&) {
        // an apostrophe left open: error 5
    }
    kv::SinonimosConfidenciales(sql, false, true);
    kv::SinonimosConfidenciales(sql, false, false);
    // The marker is removed outside literals only: quoted text never changes.
    const QString sinMarca = kv::QuitaMarcaAdmin(sql);
    if (!sql.contains(QLatin1String("@admin_"), Qt::CaseInsensitive) && sinMarca != sql) __builtin_trap();
    return 0;
}
