#include "platform/ado/sqlite/identidad_sqlite.h"

#include "platform/ado/sqlite/base_sqlite.h"
#include "platform/ado/sqlite/extensiones.h"
#include "platform/ado/sqlite/guardado_sql.h"

#include <sqlite3.h>

namespace kv::ado::sqlite {

int Identidades::Registra(sqlite3* db) {
    db_ = db;
    const int rc = sqlite3_create_function(db, "KV_IDENTIDAD", 5, SQLITE_UTF8, this, &Identidades::Siguiente, nullptr, nullptr);
    return rc != SQLITE_OK ? rc : sqlite3_create_function(db, "KV_IDENTIDAD", 1, SQLITE_UTF8, this, &Identidades::Escrita, nullptr, nullptr);
}

// KV_IDENTIDAD(value): a value written for the identity, kept as the last one given.
void Identidades::Escrita(sqlite3_context* c, int, sqlite3_value** v) {
    auto* yo = static_cast<Identidades*>(sqlite3_user_data(c));
    if (sqlite3_value_type(v[0]) == SQLITE_INTEGER) yo->pendiente_ = sqlite3_value_int64(v[0]);
    sqlite3_result_value(c, v[0]);
}

// KV_IDENTIDAD(table, column, seed, increment, declared type): the next number of the table.
void Identidades::Siguiente(sqlite3_context* c, int, sqlite3_value** v) {
    auto* yo = static_cast<Identidades*>(sqlite3_user_data(c));
    const QString tabla = Texto(v[0]), columna = Texto(v[1]);
    const qint64 semilla = sqlite3_value_int64(v[2]), paso = sqlite3_value_int64(v[3]);
    Tabla& e = yo->tablas_[tabla.toUpper()];
    if (e.sentencia != yo->sentencia_) {
        // Read once per statement, inside it: another connection's numbers are in the table by
        // now (the statement holds the write lock), and so are values written under IDENTITY_INSERT.
        const QString sql = QStringLiteral("SELECT %1(\"%2\") FROM %3")
                                .arg(paso < 0 ? QStringLiteral("MIN") : QStringLiteral("MAX"),
                                     QString(columna).replace(QLatin1Char('"'), QLatin1String("\"\"")), tabla);
        SentenciaSQLite st;
        const int rc = PreparaSentencia(yo->db_, sql.toUtf8().constData(), st);
        if (rc != SQLITE_OK || sqlite3_step(st.get()) != SQLITE_ROW) {
            sqlite3_result_error(c, sqlite3_errmsg(yo->db_), -1);
            return;
        }
        if (sqlite3_column_type(st.get(), 0) != SQLITE_NULL) {
            const qint64 tope = sqlite3_column_int64(st.get(), 0);
            if (!e.ultimo || (paso < 0 ? tope < *e.ultimo : tope > *e.ultimo)) e.ultimo = tope;
        }
        e.sentencia = yo->sentencia_;
    }
    qint64 siguiente = semilla;
    const bool desborda = e.ultimo && __builtin_add_overflow(*e.ultimo, paso, &siguiente);
    const TipoGuardado tipo = LeeTipoGuardado(Texto(v[4]));
    if (desborda || (tipo.clase == TipoGuardado::Clase::Entero && (siguiente < tipo.minimo || siguiente > tipo.maximo))) {
        FallaComo(c, 8115, "22003",
                  QStringLiteral("Arithmetic overflow error converting IDENTITY to data type %1.").arg(tipo.nombre));
        return;
    }
    e.ultimo = siguiente;
    yo->pendiente_ = siguiente;
    sqlite3_result_int64(c, siguiente);
}

}  // namespace kv::ado::sqlite
