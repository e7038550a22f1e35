// The SQL Server dialect adapter of the embedded engine, over any statement text a user's
// script or a configured query may hold: the script read into statements, each translated as
// the engine would just before running it.
#include "comun_fuzz.h"
#include "platform/ado/sqlite/dialecto.h"
#include "platform/basic/error_vb.h"

namespace {

using namespace kv::ado::sqlite;

void TraduceTodas(std::vector<Sentencia>& sentencias, const ContextoDialecto& contexto) {
    for (Sentencia& s : sentencias) {
        if (s.clase == Sentencia::Clase::Normal || s.clase == Sentencia::Clase::Si) {
            try {
                Traduce(s, contexto);
            } catch (const Rechazo&) {
                // refused with the server's number: what a user is told
            } catch (const kv::ErrorVB&) {
            }
        }
        TraduceTodas(s.cuerpo, contexto);
        TraduceTodas(s.sino, contexto);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QString sql = kv::fuzz::TextoUtf8(datos, largo);
    ContextoDialecto contexto;
    contexto.esquemaDeBase = [](const QString& base) {
        return base.compare(QLatin1String("VQ_ESTADISTICAS"), Qt::CaseInsensitive) == 0 ? QStringLiteral("VQ_ESTADISTICAS")
                                                                                      : QString();
    };
    contexto.claseColumna = [](const QStringList&, const QString& columna) {
        if (columna.startsWith(QLatin1String("IMP"), Qt::CaseInsensitive)) return clase::Moneda;
        if (columna.startsWith(QLatin1String("FECHA"), Qt::CaseInsensitive)) return clase::Fecha;
        return clase::Texto;
    };
    // Columns named G are BIGINT: their arithmetic keeps BIGINT's range, the others INT's.
    contexto.declaradoColumna = [](const QStringList&, const QString& columna) {
        return columna.startsWith(QLatin1Char('G'), Qt::CaseInsensitive) ? QStringLiteral("BIGINT") : QStringLiteral("INT");
    };
    // Every table has the same typed columns: the values INSERT and UPDATE store are converted.
    // A table whose name begins with ID numbers its first column (IDENTITY_INSERT is ON for IDON).
    contexto.columnasTabla = [](const QString& tabla) {
        std::vector<std::pair<QString, QString>> r{{QStringLiteral("C"), QStringLiteral("VARCHAR(10)")},
                                                   {QStringLiteral("N"), QStringLiteral("INT")},
                                                   {QStringLiteral("IMPORTE"), QStringLiteral("MONEY")},
                                                   {QStringLiteral("FECHA"), QStringLiteral("DATETIME")},
                                                   {QStringLiteral("D"), QStringLiteral("DECIMAL(9,2)")}};
        if (tabla.startsWith(QLatin1String("ID"), Qt::CaseInsensitive))
            r.insert(r.begin(), {QStringLiteral("ID"), QStringLiteral("INT IDENTITY(1,1)")});
        return r;
    };
    contexto.insercionIdentidad = [](const QString& tabla) { return tabla.compare(QLatin1String("IDON"), Qt::CaseInsensitive) == 0; };
    contexto.variableGlobal = [](const QString& nombre) {
        return nombre == QLatin1String("@@IDENTITY") ? QStringLiteral("7") : QStringLiteral("0");
    };
    std::vector<Sentencia> sentencias = LeeScript(sql);
    TraduceTodas(sentencias, contexto);
    try {
        ColumnasDeSelect(sql, contexto);
    } catch (const Rechazo&) {
    } catch (const kv::ErrorVB&) {
    }
    return 0;
}
