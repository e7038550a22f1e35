// The SQL Server dialect adapter of the embedded engine, over any statement text a user's
// script or a configured query may hold.
#include "comun_fuzz.h"
#include "platform/ado/sqlite/dialecto.h"
#include "platform/basic/error_vb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QString sql = kv::fuzz::TextoUtf8(datos, largo);
    kv::ado::sqlite::ContextoDialecto contexto;
    contexto.esquemaDeBase = [](const QString& base) {
        return base.compare(QLatin1String("VQ_ESTADISTICAS"), Qt::CaseInsensitive) == 0 ? QStringLiteral("VQ_ESTADISTICAS")
                                                                                      : QString();
    };
    contexto.claseColumna = [](const QStringList&, const QString& columna) {
        if (columna.startsWith(QLatin1String("IMP"), Qt::CaseInsensitive)) return kv::ado::sqlite::clase::Moneda;
        if (columna.startsWith(QLatin1String("FECHA"), Qt::CaseInsensitive)) return kv::ado::sqlite::clase::Fecha;
        return kv::ado::sqlite::clase::Texto;
    };
    try {
        kv::ado::sqlite::TraduceScript(sql, contexto);
        kv::ado::sqlite::ColumnasDeSelect(sql, contexto);
    } catch (const kv::ErrorVB&) {
        // a statement refused with the server's number
    }
    return 0;
}
