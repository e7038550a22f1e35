/*
 * Implements the engine interface over an ODBC connection. Abre builds the connection text,
 * allocates the environment and connection handles, connects, learns the database product and
 * applies the date format and isolation level. Each Ejecuta, Esquema or internal statement gets
 * its own statement handle, and Resultados walks every result of it. Transactions turn autocommit
 * off and back on, tracked by enTransaccion_. The product found at connection (sistema_) decides
 * how diagnostics become Errors and whether a failed batch goes on; whether dbc_ is set is what
 * "open" means to every method.
 */
#include "platform/ado/motor.h"
#include "platform/ado/odbc/cadena_odbc.h"
#include "platform/ado/odbc/lectura_odbc.h"
#include "platform/ado/odbc/odbc_base.h"

namespace kv::ado {

namespace {

using namespace odbc;

// Warnings count as success here; Resultados looks at the warnings of a statement on its own
// through ErroresEnAvisos.
bool Ok(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

// Transaction errors as ADO gives them when the provider refuses.
constexpr qint64 kTransaccionActiva = -2147168237;    // &H8004D013
constexpr qint64 kSinTransaccion = -2147168242;       // &H8004D00E
// Seconds, passed as SQL_ATTR_LOGIN_TIMEOUT before connecting; statements use tiempo_ instead.
constexpr int kTiempoConexion = 15;                   // ADO's ConnectionTimeout

// Maps ADO's isolation level to ODBC's attribute value; 0 for any other level makes
// AplicaAislamiento leave the connection's level alone.
SQLULEN AislamientoODBC(int nivelADO) {
    switch (nivelADO) {
    case 256: return SQL_TXN_READ_UNCOMMITTED;
    case 4096: return SQL_TXN_READ_COMMITTED;
    case 65536: return SQL_TXN_REPEATABLE_READ;
    case 1048576: return SQL_TXN_SERIALIZABLE;
    default: return 0;  // unspecified or chaos: the server's own
    }
}

// Doubling each ']' keeps the name from closing the quoted identifier early: "a]b" becomes
// "[a]]b]".
QString Corchetes(const QString& nombre) {
    QString n = nombre;
    n.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

// Reads a catalogue value as an integer; Moneda goes through integer division and a double is
// truncated toward zero (3.9 gives 3); unparsable text or any other variant gives siNo.
qint64 Entero(const Valor& v, qint64 siNo = 0) {
    if (const auto* e = std::get_if<qint64>(&v.dato())) return *e;
    if (const auto* m = std::get_if<Moneda>(&v.dato())) return m->Diezmilesimos() / Moneda::Escala;
    if (const auto* d = std::get_if<double>(&v.dato())) return static_cast<qint64>(*d);
    if (const auto* t = std::get_if<QString>(&v.dato())) {
        bool ok = false;
        const qint64 n = t->toLongLong(&ok);
        return ok ? n : siNo;
    }
    return siNo;
}

// Only a text value counts; any other variant, Null included, reads as empty, so it matches only
// an empty criterion in Esquema.
QString Texto(const Valor& v) {
    if (const auto* t = std::get_if<QString>(&v.dato())) return *t;
    return {};
}

class MotorODBC final : public Motor {
public:
    // Closing here rolls back a transaction still open, so it is never left pending on the server.
    ~MotorODBC() override { Cierra(); }

    QString Proveedor() const override { return proveedor_; }
    bool Abierto() const override { return static_cast<bool>(dbc_); }
    QString NombreBase() const override { return nombreBase_; }

    bool Abre(const ParametrosConexion& p, const QString& usuario, const QString& clave,
              Errors& errores) override;
    void Cierra() override;
    bool Ejecuta(const QString& sql, ResultadoMotor& resultado, Errors& errores) override;
    bool IniciaTransaccion(Errors& errores) override;
    bool ConfirmaTransaccion(Errors& errores) override { return TerminaTransaccion(SQL_COMMIT, errores); }
    bool DeshaceTransaccion(Errors& errores) override { return TerminaTransaccion(SQL_ROLLBACK, errores); }
    bool Esquema(int esquema, const QStringList& criterios, ResultadoMotor& resultado,
                 Errors& errores) override;
    // A negative time becomes 0, which ODBC takes as no query time limit; it reaches only
    // statements allocated after this call.
    void FijaTiempoEspera(int segundos) override { tiempo_ = std::max(segundos, 0); }
    void FijaAislamiento(int nivel) override;
    QString BaseDefecto() const override;
    bool FijaBaseDefecto(const QString& base, Errors& errores) override;

private:
    // The error carries the driver name (or "ODBC") as Source and native number 0.
    void Falla(qint64 numero, const QString& texto, Errors& errores,
               const QString& estado = QStringLiteral("HY000")) const {
        errores.Add({numero, estado, texto, 0, origen_});
    }
    // Passes conectado = true, so a lost-connection state becomes nativo::ConexionPerdida; the
    // result says whether that happened.
    bool Diagnostica(const Manija& h, const QString& porDefecto, Errors& errores) const {
        return AgregaDiagnosticos(h, sistema_, true, origen_, porDefecto, errores);
    }
    bool RequiereConexion(Errors& errores) const;
    bool ErroresEnAvisos(const Manija& st, Errors& errores) const;
    Manija NuevaSentencia(Errors& errores) const;
    bool Resultados(const Manija& st, SQLRETURN r, ResultadoMotor& resultado, Errors& errores) const;
    bool TerminaTransaccion(SQLSMALLINT como, Errors& errores);
    void AplicaAislamiento() const;
    bool EjecutaSinFilas(const QString& sql, Errors& errores) const;

    // Declared so that the connection is freed before its environment.
    Manija env_, dbc_;
    // nombreBase_ is the name shown for the connection, base_ the database asked for or last set
    // with FijaBaseDefecto.
    QString proveedor_, nombreBase_, base_, origen_;
    Sistema sistema_ = Sistema::Otro;
    // enTransaccion_ is true exactly while autocommit is off because of IniciaTransaccion.
    bool oracle_ = false, enTransaccion_ = false;
    // The isolation level is kept even while closed and applied at each Abre and
    // IniciaTransaccion.
    int tiempo_ = 30, aislamiento_ = adXactReadCommitted;
};

bool MotorODBC::Abre(const ParametrosConexion& p, const QString& usuario, const QString& clave,
                     Errors& errores) {
    // Reopening first rolls back and frees any previous connection.
    Cierra();
    proveedor_ = p.Valor(QStringLiteral("PROVIDER")).trimmed();
    const CadenaODBC c = ArmaCadena(p, usuario, clave);
    origen_ = c.driver.isEmpty() ? QStringLiteral("ODBC") : c.driver;
    if (!c.error.isEmpty()) {
        Falla(errores::ErrorProveedor, c.error, errores, QStringLiteral("IM002"));
        return false;
    }
    // The handles live in local Manija objects until the connection succeeds, so every early
    // return frees what was allocated.
    SQLHANDLE h = SQL_NULL_HANDLE;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h))) {
        Falla(errores::ErrorProveedor, QStringLiteral("No se pudo iniciar el administrador de ODBC"), errores);
        return false;
    }
    Manija env(SQL_HANDLE_ENV, h);
    // The ODBC 3 behaviour must be set on the environment before a connection handle can be
    // allocated from it.
    SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, env.get(), &h))) {
        // Sistema::Otro and conectado = false: the product is not known yet, and a failed open
        // keeps the driver's own native number.
        AgregaDiagnosticos(env, Sistema::Otro, false, origen_, QStringLiteral("No se pudo crear la conexión ODBC"),
                           errores);
        return false;
    }
    Manija dbc(SQL_HANDLE_DBC, h);
    SQLSetConnectAttr(dbc.get(), SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(kTiempoConexion)), 0);
    std::u16string cadena = AWide(c.texto);
    // SQL_DRIVER_NOPROMPT with no window: a connection text that lacks something fails instead of
    // showing a dialog; the length is in UTF-16 units.
    const SQLRETURN r = SQLDriverConnectW(dbc.get(), nullptr, PunteroW(cadena), static_cast<SQLSMALLINT>(cadena.size()),
                                          nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!Ok(r)) {
        AgregaDiagnosticos(dbc, Sistema::Otro, false, origen_,
                           QStringLiteral("No se pudo conectar con el servidor %1").arg(c.servidor), errores);
        return false;
    }
    // Only now does the engine hold the handles, so Abierto stays false after any failure above.
    env_ = std::move(env);
    dbc_ = std::move(dbc);
    oracle_ = c.oracle;
    // For example server "srv" and database "ventas" give "srv/ventas"; an Oracle connection is
    // named by its server alone.
    nombreBase_ = c.oracle ? c.servidor : c.servidor + QLatin1Char('/') + c.base;
    base_ = c.base;

    SQLWCHAR nombre[128] = {};
    SQLSMALLINT largo = 0;
    // The buffer length goes in bytes and largo comes back in bytes, hence the halving; 127 leaves
    // room for the terminator ("Microsoft SQL Server" gives 40 bytes, 20 characters).
    if (Ok(SQLGetInfoW(dbc_.get(), SQL_DBMS_NAME, nombre, sizeof nombre, &largo)))
        sistema_ = SistemaDesdeNombre(DesdeWide(nombre, std::min<qsizetype>(largo / 2, 127)));
    if (!oracle_) {
        // Day-first date texts mean the same under any login language. Drivers for other
        // products do not know the statement; they keep their own reading of dates.
        Errors ignorados;
        // The outcome is discarded: a driver that refuses the statement still leaves the
        // connection open.
        EjecutaSinFilas(QStringLiteral("SET DATEFORMAT dmy"), ignorados);
    }
    AplicaAislamiento();
    return true;
}

void MotorODBC::Cierra() {
    // The pending transaction is rolled back before the handle is freed; nombreBase_, base_ and
    // oracle_ keep their values until the next Abre.
    if (dbc_ && enTransaccion_) SQLEndTran(SQL_HANDLE_DBC, dbc_.get(), SQL_ROLLBACK);
    enTransaccion_ = false;
    // Freeing the connection disconnects it first; it goes before the environment it was allocated
    // from.
    dbc_.Libera();
    env_.Libera();
    sistema_ = Sistema::Otro;
}

bool MotorODBC::RequiereConexion(Errors& errores) const {
    if (dbc_) return true;
    // SQLSTATE 08003 is the standard state for a connection that is not open.
    Falla(errores::ConexionNoValida, QStringLiteral("La conexión no está abierta"), errores, QStringLiteral("08003"));
    return false;
}

// Callers must have checked the connection; on failure the returned Manija is empty and tests
// false, with the driver's diagnostics already in Errors.
Manija MotorODBC::NuevaSentencia(Errors& errores) const {
    SQLHANDLE h = SQL_NULL_HANDLE;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc_.get(), &h))) {
        Diagnostica(dbc_, QStringLiteral("No se pudo preparar la sentencia"), errores);
        return {};
    }
    Manija st(SQL_HANDLE_STMT, h);
    // Drivers that cannot time a statement out say so with a warning; it runs without.
    SQLSetStmtAttr(st.get(), SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(tiempo_)), 0);
    return st;
}

// Some drivers pass a server error inside a batch as a mere warning. Messages of class 01
// (PRINT, a changed database context) are warnings indeed and stay out of Errors, as the
// code reads any error there as a failure; anything else is an error.
bool MotorODBC::ErroresEnAvisos(const Manija& st, Errors& errores) const {
    // Returns whether any record outside class 01 was added.
    bool hay = false;
    for (const Diagnostico& d : LeeDiagnosticos(st.tipo(), st.get())) {
        if (d.sqlState.startsWith(QLatin1String("01"))) continue;
        errores.Add(ErrorADO(sistema_, d, true, origen_));
        hay = true;
    }
    return hay;
}

// Every result of a batch is read, so that the whole batch runs as the server runs it:
// the first row set becomes the recordset, the first count the rows affected, and every
// failure lands in Errors.
bool MotorODBC::Resultados(const Manija& st, SQLRETURN r, ResultadoMotor& resultado, Errors& errores) const {
    // The result starts empty on every call, so nothing of an earlier execution survives.
    resultado = {};
    bool fallo = false;
    // The bound keeps a driver that never answers SQL_NO_DATA from holding the loop forever.
    for (int vuelta = 0; vuelta < 100000; ++vuelta) {
        if (r == SQL_ERROR || r == SQL_INVALID_HANDLE || r == SQL_NEED_DATA || r == SQL_STILL_EXECUTING) {
            // For example on SQL Server an SQL_ERROR with the connection still alive moves on to
            // the next result; a lost connection, any other product or any other failing code
            // stops the walk.
            fallo = true;
            // SQL Server goes on with the rest of the batch; other drivers stop at the error.
            if (Diagnostica(st, QStringLiteral("Falló la sentencia"), errores) || sistema_ != Sistema::SQLServer ||
                r != SQL_ERROR)
                break;
        } else if (r == SQL_SUCCESS_WITH_INFO && ErroresEnAvisos(st, errores)) {
            fallo = true;
            // SQL Server goes on to the next result after such a warning; any other product stops
            // here.
            if (sistema_ != Sistema::SQLServer) break;
        } else {
            SQLSMALLINT columnas = 0;
            // An execution that returned SQL_NO_DATA (an UPDATE matching no rows) has no result
            // columns to ask about and goes on to the count.
            if (r != SQL_NO_DATA) SQLNumResultCols(st.get(), &columnas);
            if (columnas > 0) {
                std::shared_ptr<TablaDatos> filas;
                if (resultado.filas) {
                    // Later row sets are passed over, as ADO leaves them unread.
                } else if (LeeFilas(st.get(), filas)) {
                    resultado.filas = std::move(filas);
                } else {
                    Diagnostica(st, QStringLiteral("Falló la lectura de las filas"), errores);
                    fallo = true;
                    break;
                }
            } else {
                SQLLEN n = -1;
                // A count is stored only while none has been; drivers answer -1 when a result has
                // no count. "INSERT …; SELECT …" gives the insert's count and the select's rows.
                if (Ok(SQLRowCount(st.get(), &n)) && n >= 0 && resultado.registrosAfectados < 0)
                    resultado.registrosAfectados = static_cast<long>(n);
            }
        }
        // Moving on past a row set also discards any of its rows left unread.
        r = SQLMoreResults(st.get());
        if (r == SQL_NO_DATA) break;
    }
    // A failed batch returns no recordset, but a count already read stays.
    if (fallo) resultado.filas.reset();
    return !fallo;
}

bool MotorODBC::Ejecuta(const QString& sql, ResultadoMotor& resultado, Errors& errores) {
    resultado = {};
    if (!RequiereConexion(errores)) return false;
    Manija st = NuevaSentencia(errores);
    // The statement handle is freed when st leaves scope; LeeFilas has already copied its rows.
    if (!st) return false;
    std::u16string texto = AWide(sql);
    // The length is in UTF-16 units, not bytes, and the text needs no terminator.
    const SQLRETURN r = SQLExecDirectW(st.get(), PunteroW(texto), static_cast<SQLINTEGER>(texto.size()));
    return Resultados(st, r, resultado, errores);
}

// Runs an internal statement and discards its rows and count; unlike Ejecuta it does not check the
// connection, so it is called only while dbc_ is set.
bool MotorODBC::EjecutaSinFilas(const QString& sql, Errors& errores) const {
    Manija st = NuevaSentencia(errores);
    if (!st) return false;
    std::u16string texto = AWide(sql);
    ResultadoMotor r;
    return Resultados(st, SQLExecDirectW(st.get(), PunteroW(texto), static_cast<SQLINTEGER>(texto.size())), r,
                      errores);
}

bool MotorODBC::IniciaTransaccion(Errors& errores) {
    if (!RequiereConexion(errores)) return false;
    // Transactions do not nest: a second start fails with ADO's number for it.
    if (enTransaccion_) {
        Falla(kTransaccionActiva, QStringLiteral("No se pueden iniciar más transacciones en esta sesión."), errores);
        return false;
    }
    // Applied before autocommit goes off, so a level changed during the previous transaction
    // (FijaAislamiento defers it then) takes effect now.
    AplicaAislamiento();
    // In ODBC, turning autocommit off is what starts the transaction; the flag is set only once
    // the driver accepts it.
    if (!Ok(SQLSetConnectAttr(dbc_.get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0))) {
        Diagnostica(dbc_, QStringLiteral("No se pudo iniciar la transacción"), errores);
        return false;
    }
    enTransaccion_ = true;
    return true;
}

bool MotorODBC::TerminaTransaccion(SQLSMALLINT como, Errors& errores) {
    if (!RequiereConexion(errores)) return false;
    if (!enTransaccion_) {
        Falla(kSinTransaccion, QStringLiteral("No hay ninguna transacción activa."), errores);
        return false;
    }
    // ok tracks the first failure so that each call adds one description.
    bool ok = Ok(SQLEndTran(SQL_HANDLE_DBC, dbc_.get(), como));
    if (!ok) Diagnostica(dbc_, QStringLiteral("No se pudo terminar la transacción"), errores);
    // The transaction is over either way: a failed commit leaves nothing pending to the
    // driver, and the connection goes back to committing each statement.
    enTransaccion_ = false;
    if (!Ok(SQLSetConnectAttr(dbc_.get(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0))) {
        // If the commit itself failed its error is already in Errors, so a second failure here
        // only turns the result false.
        if (ok) Diagnostica(dbc_, QStringLiteral("No se pudo volver a confirmar cada sentencia"), errores);
        ok = false;
    }
    return ok;
}

void MotorODBC::FijaAislamiento(int nivel) {
    // The level is always stored; during a transaction it is applied only at the next
    // IniciaTransaccion.
    aislamiento_ = nivel;
    if (dbc_ && !enTransaccion_) AplicaAislamiento();
}

void MotorODBC::AplicaAislamiento() const {
    // A driver that does not offer the level keeps its own, as a provider would.
    if (const SQLULEN nivel = AislamientoODBC(aislamiento_); nivel != 0 && dbc_)
        SQLSetConnectAttr(dbc_.get(), SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(nivel), 0);
}

// Asks the driver for its current catalogue, so a USE inside a batch shows up; the length comes
// back in bytes, halved to characters and capped at 255 of the 256-unit buffer.
QString MotorODBC::BaseDefecto() const {
    if (dbc_ && !oracle_) {
        SQLWCHAR nombre[256] = {};
        SQLINTEGER largo = 0;
        if (Ok(SQLGetConnectAttrW(dbc_.get(), SQL_ATTR_CURRENT_CATALOG, nombre, sizeof nombre, &largo)) && largo > 0)
            return DesdeWide(nombre, std::min<qsizetype>(largo / 2, 255));
    }
    // Oracle, a closed connection, a refusal or an empty answer give the name asked for or last
    // set.
    return base_;
}

bool MotorODBC::FijaBaseDefecto(const QString& base, Errors& errores) {
    if (!RequiereConexion(errores)) return false;
    // Oracle has no databases inside a server: the name is only remembered.
    if (!oracle_ && !EjecutaSinFilas(QLatin1String("USE ") + Corchetes(base.trimmed()), errores)) return false;
    base_ = base.trimmed();
    return true;
}

bool MotorODBC::Esquema(int esquema, const QStringList& criterios, ResultadoMotor& resultado, Errors& errores) {
    resultado = {};
    if (!RequiereConexion(errores)) return false;
    // Only adSchemaTables and adSchemaColumns are served; any other schema is refused.
    if (esquema != adSchemaTables && esquema != adSchemaColumns) {
        Falla(errores::OperacionNoPermitida, QStringLiteral("Esquema no disponible: %1").arg(esquema), errores);
        return false;
    }
    Manija st = NuevaSentencia(errores);
    if (!st) return false;
    // ADO's restrictions are exact names; ODBC's are patterns ("_" matches any letter),
    // so the rows are filtered again by the exact name.
    std::u16string arg[4];
    SQLWCHAR* ptr[4] = {};
    SQLSMALLINT largo[4] = {};
    // Restrictions are catalogue, schema, table and a fourth (table type or column name); an empty
    // one passes a null pointer, which ODBC reads as no restriction.
    for (int i = 0; i < 4; ++i) {
        const QString c = criterios.value(i).trimmed();
        if (c.isEmpty()) continue;
        arg[i] = AWide(c);
        ptr[i] = PunteroW(arg[i]);
        largo[i] = static_cast<SQLSMALLINT>(arg[i].size());
    }
    const bool tablas = esquema == adSchemaTables;
    // SQLTablesW and SQLColumnsW share their parameter list, so one pointer calls either.
    const auto catalogo = tablas ? SQLTablesW : SQLColumnsW;
    const SQLRETURN r = catalogo(st.get(), ptr[0], largo[0], ptr[1], largo[1], ptr[2], largo[2], ptr[3], largo[3]);
    std::shared_ptr<TablaDatos> odbc;
    if (!Ok(r) || !LeeFilas(st.get(), odbc)) {
        Diagnostica(st, QStringLiteral("No se pudo leer el catálogo"), errores);
        return false;
    }
    // Catalogue column col is compared with restriction criterio, trimmed and ignoring case; an
    // empty restriction matches every row. The catalogue restriction is not filtered again.
    const auto exacto = [&](long f, int col, int criterio) {
        const QString c = criterios.value(criterio).trimmed();
        return c.isEmpty() || Texto(odbc->Lee(f, col)).trimmed().compare(c, Qt::CaseInsensitive) == 0;
    };
    // The same rowsets as the embedded engine gives, with OLE DB's schema type codes.
    auto t = std::make_shared<TablaDatos>(ColumnasEsquema(tablas));
    for (long f = 0; f < odbc->NumFilas(); ++f) {
        // Zero-based columns of ODBC's catalogue result: 1 schema, 2 table, 3 table type or column
        // name.
        if (!exacto(f, 1, 1) || !exacto(f, 2, 2) || !exacto(f, 3, 3)) continue;
        t->NuevaFila();
        for (int c = 0; c < 3; ++c) t->Pone(odbc->Lee(f, c));
        t->Pone(odbc->Lee(f, 3));  // TABLE_TYPE or COLUMN_NAME
        if (tablas) continue;
        const Valor tamano = odbc->Lee(f, 6), decimales = odbc->Lee(f, 8);
        // Column 4 holds ODBC's DATA_TYPE, 6 COLUMN_SIZE and 8 DECIMAL_DIGITS.
        const TipoColumna tc = TipoDesdeODBC(static_cast<SQLSMALLINT>(Entero(odbc->Lee(f, 4))),
                                             static_cast<SQLULEN>(Entero(tamano)),
                                             static_cast<SQLSMALLINT>(Entero(decimales)));
        // Column 16 holds ORDINAL_POSITION; without it the row's place in the unfiltered result,
        // counted from 1, stands in.
        t->PoneEntero(Entero(odbc->Lee(f, 16), f + 1));
        // Column 10 holds NULLABLE; a missing or unknown value counts as nullable.
        t->PoneBooleano(Entero(odbc->Lee(f, 10), SQL_NULLABLE) != SQL_NO_NULLS);
        if (tc.lectura == TipoColumna::Lectura::Texto) {
            t->PoneEntero(tc.tipoADO == tipo::TextoUnicode ? 130 : 129);  // DBTYPE_WSTR, DBTYPE_STR
            // A text column keeps the driver's size in characters, or Null when the driver gave
            // none; other types report no length.
            tamano.EsNulo() ? t->PoneNulo() : t->PoneEntero(Entero(tamano));
        } else {
            t->PoneEntero(tc.tipoADO);
            t->PoneNulo();
        }
        // Only money and numeric columns report their decimals; every other type gets Null.
        if (tc.tipoADO == tipo::Moneda || tc.tipoADO == tipo::Numerico) t->PoneEntero(Entero(decimales));
        else t->PoneNulo();
    }
    resultado.filas = std::move(t);
    return true;
}

}  // namespace

// Each call makes a new, closed engine; Abre must succeed before it serves anything.
std::unique_ptr<Motor> CreaMotorODBC() { return std::make_unique<MotorODBC>(); }

}  // namespace kv::ado
