/*
 * Helpers shared by the registered functions: reading a value as UTF-8 text, returning a text,
 * spotting a Null argument, reading a date, failing with a marked SQL Server error, and
 * registering a table of functions.
 */
#include "platform/ado/sqlite/funciones_registradas.h"

#include "platform/ado/sqlite/fechas_sql.h"

#include <sqlite3.h>

namespace kv::ado::sqlite {

QString Texto(sqlite3_value* v) {
    // The text is fetched before its byte count, so the count measures the UTF-8 form just
    // produced.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

void DevuelveTexto(sqlite3_context* c, const QString& s) {
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since `u` dies on return.
    sqlite3_result_text(c, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

bool AlgunNulo(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// The date a value holds: ISO text as stored, or a day-first text.
bool LeeFecha(sqlite3_value* v, QDateTime& f) {
    f = LeeFechaSQL(Texto(v));
    return f.isValid();
}

// The statement fails with SQL Server's error (the engine reads the marker back).
void FallaComo(sqlite3_context* c, int nativo, const char* estado, const QString& texto) {
    // For example, 241, "22007", "Conversion failed…" gives "KV_SQLSERVER 241 22007 Conversion
    // failed…".
    const QByteArray m = QStringLiteral("%1 %2 %3 %4")
                             .arg(QLatin1String(kMarcaSQLServer)).arg(nativo)
                             .arg(QLatin1String(estado), texto)
                             .toUtf8();
    sqlite3_result_error(c, m.constData(), static_cast<int>(m.size()));
}

int RegistraFunciones(sqlite3* db, std::span<const Funcion> funciones) {
    for (const Funcion& f : funciones) {
        const int banderas = SQLITE_UTF8 | (f.determinista ? SQLITE_DETERMINISTIC : 0);
        // Stops at the first failing registration and returns its code; those registered before it
        // stay.
        if (const int rc = sqlite3_create_function(db, f.nombre, f.argumentos, banderas, nullptr, f.f, nullptr, nullptr);
            rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

}  // namespace kv::ado::sqlite
