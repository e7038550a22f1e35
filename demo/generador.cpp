/*
 * Fills a demo company database and reads back the faults planted in it. EjecutaSql and Sentencia
 * wrap plain and prepared SQL and turn engine failures into ErrorVB. Generador::Ejecuta drops the
 * secondary indexes, generates master data and vouchers, rebuilds the indexes, releases its insert
 * statements and commits, all in a single transaction. GeneraEmpresa chains schema creation,
 * opening and generation, and LeeFallasPlantadas counts the rows of AUX_FALLAS_PLANTADAS by fault
 * name.
 */
#include "demo/generador.h"

#include "demo/base_vacia.h"
#include "demo/generador_interno.h"
#include "platform/basic/error_vb.h"

#include <QElapsedTimer>
#include <sqlite3.h>

namespace kv::demo {

namespace falla {
QString Nombre(int tipo) {
    static const char* const nombres[Cantidad] = {
        "DesbalanceoDentroTolerancia", "DesbalanceoFueraTolerancia", "HuecoNumeracion",
        "NumeroRepetido", "NetoGravadoVentas", "NetoGravadoCompras", "SinCuentaIVA",
        "ImporteCuentaIVA", "CabeceraDetalle", "TotalLineaVentas", "TotalLineaCompras",
        "FechasDistintas"};
    // A type outside 0..Cantidad-1 gives an empty string instead of reading past the array.
    return tipo >= 0 && tipo < Cantidad ? QString::fromLatin1(nombres[tipo]) : QString();
}
}  // namespace falla

namespace interno {

namespace {
// The engine's last message on the handle is appended to the context, e.g. the failing SQL text.
[[noreturn]] void Falla(sqlite3* db, const QString& contexto) {
    throw ErrorVB(errores::ErrorProveedor,
                  contexto + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db)));
}
}  // namespace

void EjecutaSql(sqlite3* db, const char* sql) {
    char* mensaje = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &mensaje) != SQLITE_OK) {
        // sqlite3_exec allocates the message; it is copied before being freed, and a null message
        // becomes empty text.
        const QString texto = QString::fromUtf8(mensaje ? mensaje : "");
        sqlite3_free(mensaje);
        throw ErrorVB(errores::ErrorProveedor, texto);
    }
}

Sentencia::Sentencia(sqlite3* db, const char* sql) : db_(db) {
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be reused many times; a failed
    // prepare raises with the SQL itself as context.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) != SQLITE_OK)
        Falla(db, QString::fromUtf8(sql));
}

Sentencia::~Sentencia() { sqlite3_finalize(st_); }

Sentencia& Sentencia::Texto(int i, const QByteArray& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the QByteArray may be a temporary.
    sqlite3_bind_text(st_, i, v.constData(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
}

Sentencia& Sentencia::Entero(int i, qint64 v) {
    sqlite3_bind_int64(st_, i, v);
    return *this;
}

Sentencia& Sentencia::Importe(int i, qint64 centavos) {
    // Amounts arrive as whole cents and are bound as doubles: 12345 binds 123.45.
    sqlite3_bind_double(st_, i, static_cast<double>(centavos) / 100.0);
    return *this;
}

Sentencia& Sentencia::Doble(int i, double v) {
    sqlite3_bind_double(st_, i, v);
    return *this;
}

// The index is 1-based. The statement is stepped to the end and then reset, so it can be read
// again; Ejecuta reads column 2 and then column 1 of the same statement.
std::vector<QByteArray> Sentencia::Columna(int i) {
    std::vector<QByteArray> r;
    while (sqlite3_step(st_) == SQLITE_ROW)
        r.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st_, i - 1)));
    sqlite3_reset(st_);
    return r;
}

void Sentencia::Ejecuta() {
    const int rc = sqlite3_step(st_);
    // Reset and cleared bindings come before the check, so the statement is ready for its next use
    // even when this step failed; any result but SQLITE_DONE raises.
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    if (rc != SQLITE_DONE) Falla(db_, QString::fromUtf8(sqlite3_sql(st_)));
}

Generador::Generador(sqlite3* db, const OpcionesGenerador& opciones)
    : db_(db), op_(opciones), azar_(opciones.semilla) {
    // Parallel vectors, one entry per day of op_.anio: the date as "yyyy-MM-dd 00:00:00" text and
    // its month (366 entries for 2024).
    const QDate inicio(op_.anio, 1, 1);
    for (QDate d = inicio; d.year() == op_.anio; d = d.addDays(1)) {
        fechas_.push_back(d.toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toLatin1());
        meses_.push_back(d.month());
    }
}

Generador::~Generador() = default;

ResumenGeneracion Generador::Ejecuta() {
    QElapsedTimer reloj;
    reloj.start();
    // A new file that nobody else reads: no journal and no syncing while it fills, one
    // transaction for everything.
    EjecutaSql(db_, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-200000;");
    EjecutaSql(db_,
               "CREATE TABLE AUX_FALLAS_PLANTADAS (FALLA VARCHAR(40) COLLATE NOCASE NOT NULL,"
               " TC VARCHAR(4) COLLATE NOCASE, SUCURSAL VARCHAR(4) COLLATE NOCASE,"
               " NUMERO VARCHAR(8) COLLATE NOCASE, LETRA VARCHAR(1) COLLATE NOCASE,"
               " FECHA DATETIME, DIFERENCIA MONEY)");
    // Secondary indexes are built once at the end from sorted data: much faster than keeping
    // them up to date row by row.
    std::vector<QByteArray> indices;
    {
        // Only indexes with SQL text are read; automatic ones from constraints have none and
        // cannot be dropped. Their SQL is saved before the drops so it can be run again.
        Sentencia lee(db_, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        indices = lee.Columna(2);
        for (const QByteArray& nombre : lee.Columna(1))
            EjecutaSql(db_, ("DROP INDEX " + nombre).constData());
    }
    EjecutaSql(db_, "BEGIN");
    try {
        GeneraMaestros();
        GeneraComprobantes();
        for (const QByteArray& sql : indices) EjecutaSql(db_, sql.constData());
        // The prepared inserts are finalized here, before COMMIT.
        insAsiento_.reset();
        insVenta_.reset();
        insCompra_.reset();
        insStock_.reset();
        insInsumo_.reset();
        insFalla_.reset();
        EjecutaSql(db_, "COMMIT");
    } catch (...) {
        // The rollback's own result is ignored so the original exception is the one rethrown.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // Ordinary journaling and syncing come back only after a successful commit.
    EjecutaSql(db_, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
    resumen_.segundos = static_cast<double>(reloj.elapsed()) / 1000.0;
    return resumen_;
}

}  // namespace interno

namespace {
// Closes the handle whatever happens.
struct Base {
    sqlite3* db;
    // The handle is closed on every exit from the scope, including when generation throws.
    ~Base() { sqlite3_close(db); }
};
}  // namespace

ResumenGeneracion GeneraEmpresa(const QString& archivo, const OpcionesGenerador& opciones) {
    // Any existing file is replaced first, so the open that follows needs no create flag.
    interno::CreaEsquema(archivo, EsquemaDemo::Empresa);
    Base base{AbreBase(archivo)};
    interno::Generador g(base.db, opciones);
    return g.Ejecuta();
}

void GeneraEstadisticas(const QString& archivo) {
    interno::CreaEsquema(archivo, EsquemaDemo::Estadisticas);
    Base base{AbreBase(archivo)};
    interno::EjecutaSql(base.db,
                        "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio)"
                        " VALUES ('TimeOut', '30', '', 'BaseDeDatos', 0)");
}

std::map<QString, int> LeeFallasPlantadas(const QString& archivo) {
    Base base{AbreBase(archivo)};
    std::map<QString, int> r;
    // Every known fault name starts at zero, so faults never planted still appear; a name in the
    // table outside that list adds its own entry.
    for (int i = 0; i < falla::Cantidad; ++i) r[falla::Nombre(i)] = 0;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(base.db,
                           "SELECT FALLA, COUNT(*) FROM AUX_FALLAS_PLANTADAS GROUP BY FALLA", -1,
                           &st, nullptr) != SQLITE_OK)
        throw ErrorVB(errores::ErrorProveedor, QString::fromUtf8(sqlite3_errmsg(base.db)));
    // Counts from the grouped query overwrite the zeros.
    while (sqlite3_step(st) == SQLITE_ROW)
        r[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] =
            sqlite3_column_int(st, 1);
    sqlite3_finalize(st);
    return r;
}

}  // namespace kv::demo
