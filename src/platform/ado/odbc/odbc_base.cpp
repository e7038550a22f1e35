/*
 * Holds the ODBC pieces the engine's files share: ownership of handles, UTF-16 conversion, the
 * product behind a driver, and the path a driver diagnostic takes into Errors. LeeDiagnosticos
 * reads a handle's records; ErrorADO rewrites each record's native number into SQL Server's
 * (SQLite from the message text, Oracle from its own numbers, a lost connection from its SQLSTATE)
 * and fills in the state; NumeroADO then picks the OLE DB code from the final state and number.
 * AgregaDiagnosticos ties these together for callers, and ValorAtributo and DriversInstalados
 * serve building a connection.
 */
#include "platform/ado/odbc/odbc_base.h"

#include "platform/ado/motor.h"

namespace kv::ado::odbc {

namespace {

// OLE DB result codes that ADO reports as the error's Number.
constexpr qint64 kErrorProveedor = -2147467259;       // &H80004005 E_FAIL
constexpr qint64 kErrorEnComando = -2147217900;       // &H80040E14 syntax and the like
constexpr qint64 kTablaInexistente = -2147217865;     // &H80040E37 invalid object name
constexpr qint64 kViolacionIntegridad = -2147217873;  // &H80040E2F constraint violated
constexpr qint64 kDatoDesbordado = -2147217833;       // &H80040E57 data would be truncated
constexpr qint64 kConversion = -2147217913;           // &H80040E07 value cannot be converted
constexpr qint64 kTiempoAgotado = -2147217871;        // &H80040E31 timeout expired

}  // namespace

// Frees the handle already held before taking o's; o is left null so its destructor frees nothing,
// and moving onto itself changes nothing.
Manija& Manija::operator=(Manija&& o) noexcept {
    if (this != &o) {
        Libera();
        tipo_ = o.tipo_;
        h_ = o.h_;
        o.h_ = SQL_NULL_HANDLE;
    }
    return *this;
}

// A connection handle is disconnected first, as ODBC does not free one still connected; calling it
// again does nothing.
void Manija::Libera() {
    if (h_ == SQL_NULL_HANDLE) return;
    if (tipo_ == SQL_HANDLE_DBC) SQLDisconnect(h_);
    SQLFreeHandle(tipo_, h_);
    h_ = SQL_NULL_HANDLE;
}

// Copies the UTF-16 units without a terminator; size() counts units, as the ODBC calls' lengths
// expect.
std::u16string AWide(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

QString DesdeWide(const SQLWCHAR* p, qsizetype largo) {
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC built with 2-byte SQLWCHAR");
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(p), largo);
}

// Checked in this order, the first match wins: "Microsoft SQL Server" gives SQLServer; a product
// named by none of these is Otro.
Sistema SistemaDesdeNombre(const QString& dbmsName) {
    if (dbmsName.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive)) return Sistema::SQLServer;
    if (dbmsName.contains(QLatin1String("SQLite"), Qt::CaseInsensitive)) return Sistema::SQLite;
    if (dbmsName.contains(QLatin1String("Oracle"), Qt::CaseInsensitive)) return Sistema::Oracle;
    return Sistema::Otro;
}

bool EsConexionPerdida(const QString& sqlState) {
    return sqlState == QLatin1String("08S01") || sqlState == QLatin1String("08003") ||
           sqlState == QLatin1String("08007");
}

namespace {

// The SQLite driver gives SQLite's own result code and HY000; the kind is in the text.
void TraduceSQLite(const QString& texto, QString& estado, qint64& numero) {
    // Two steps: the native number comes from the message whatever the state; the state is
    // rewritten only when the driver said HY000. "UNIQUE constraint failed: t.id" gives
    // ClaveDuplicada and 23000; a message matching nothing keeps its number.
    const QString t = texto.toUpper();
    const auto tiene = [&](const char* s) { return t.contains(QLatin1String(s)); };
    if (tiene("UNIQUE CONSTRAINT") || tiene("IS NOT UNIQUE") || tiene("PRIMARY KEY MUST BE UNIQUE"))
        numero = nativo::ClaveDuplicada;
    else if (tiene("NOT NULL CONSTRAINT") || tiene("MAY NOT BE NULL"))
        numero = nativo::NoNulo;
    else if (tiene("FOREIGN KEY CONSTRAINT") || tiene("CHECK CONSTRAINT"))
        numero = nativo::Restriccion;
    // SQLite keeps a text of any length; a file that refuses one does so from a trigger
    // with SQL Server's text (or the embedded engine's mark).
    else if (tiene("WOULD BE TRUNCATED") || tiene("KV_TRUNCADO"))
        numero = nativo::Truncado;
    if (estado != QLatin1String("HY000")) return;
    if (numero == nativo::ClaveDuplicada || numero == nativo::NoNulo || numero == nativo::Restriccion)
        estado = QStringLiteral("23000");
    else if (numero == nativo::Truncado)
        estado = QStringLiteral("22001");
    else if (tiene("SYNTAX ERROR"))
        estado = QStringLiteral("42000");
    else if (tiene("NO SUCH TABLE"))
        estado = QStringLiteral("42S02");
    else if (tiene("NO SUCH COLUMN"))
        estado = QStringLiteral("42S22");
}

// Oracle's end-of-channel numbers mean a lost connection only when one was open; a failed open
// keeps Oracle's number.
qint64 NativoOracle(qint64 n, bool conectado) {
    switch (n) {
    case 1: return nativo::ClaveDuplicada;                         // ORA-00001
    case 1400: case 1407: return nativo::NoNulo;                   // cannot insert NULL
    case 2290: case 2291: case 2292: return nativo::Restriccion;   // check, parent, child
    case 1401: case 12899: return nativo::Truncado;                // value too large
    case 3113: case 3114: case 3135:                               // end of channel
        return conectado ? nativo::ConexionPerdida : n;
    default: return n;
    }
}

}  // namespace

// The lost-connection check comes after the product's translation so that it overrides it; Number
// is derived last from the final state and native number.
Error ErrorADO(Sistema sistema, const Diagnostico& d, bool conectado, const QString& origen) {
    Error e;
    e.SQLState = d.sqlState;
    e.NativeError = d.nativo;
    e.Description = d.texto;
    e.Source = origen;
    if (sistema == Sistema::SQLite) TraduceSQLite(d.texto, e.SQLState, e.NativeError);
    if (sistema == Sistema::Oracle) e.NativeError = NativoOracle(d.nativo, conectado);
    if (conectado && EsConexionPerdida(d.sqlState)) e.NativeError = nativo::ConexionPerdida;
    e.Number = NumeroADO(e.SQLState, e.NativeError);
    return e;
}

// The native number decides first, then the SQLSTATE: 42S02 gives kTablaInexistente because it is
// tested before the general class 42, and 22001 before class 22.
qint64 NumeroADO(const QString& sqlState, qint64 nativoSQLServer) {
    switch (nativoSQLServer) {
    case nativo::ClaveDuplicada:
    case nativo::Restriccion:
    case nativo::NoNulo: return kViolacionIntegridad;
    case nativo::Truncado: return kDatoDesbordado;
    case nativo::ConexionPerdida: return kErrorProveedor;
    default: break;
    }
    if (sqlState.startsWith(QLatin1String("23"))) return kViolacionIntegridad;
    if (sqlState == QLatin1String("22001")) return kDatoDesbordado;
    if (sqlState.startsWith(QLatin1String("22"))) return kConversion;
    if (sqlState == QLatin1String("42S02")) return kTablaInexistente;
    if (sqlState.startsWith(QLatin1String("42")) || sqlState == QLatin1String("37000"))
        return kErrorEnComando;
    if (sqlState == QLatin1String("HYT00") || sqlState == QLatin1String("HYT01")) return kTiempoAgotado;
    return kErrorProveedor;
}

std::vector<Diagnostico> LeeDiagnosticos(SQLSMALLINT tipo, SQLHANDLE h) {
    std::vector<Diagnostico> salida;
    if (h == SQL_NULL_HANDLE) return salida;
    // Records are numbered from 1; the first call that does not succeed (SQL_NO_DATA past the
    // last) ends the list.
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR estado[6] = {};
        SQLINTEGER nativoDriver = 0;
        std::vector<SQLWCHAR> texto(1024);
        SQLSMALLINT largo = 0;
        SQLRETURN r = SQLGetDiagRecW(tipo, h, i, estado, &nativoDriver, texto.data(),
                                     static_cast<SQLSMALLINT>(texto.size()), &largo);
        // A truncated message (length at or past the buffer, in characters) is read again into a
        // buffer sized for it plus the terminator.
        if (r == SQL_SUCCESS_WITH_INFO && largo >= static_cast<SQLSMALLINT>(texto.size())) {
            texto.resize(static_cast<size_t>(largo) + 1);
            r = SQLGetDiagRecW(tipo, h, i, estado, &nativoDriver, texto.data(),
                               static_cast<SQLSMALLINT>(texto.size()), &largo);
        }
        if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO) break;
        // The clamp keeps the conversion inside the buffer whatever length the driver reported.
        largo = std::min<SQLSMALLINT>(largo, static_cast<SQLSMALLINT>(texto.size() - 1));
        salida.push_back({DesdeWide(estado, 5), nativoDriver, DesdeWide(texto.data(), largo).trimmed()});
    }
    return salida;
}

bool AgregaDiagnosticos(const Manija& h, Sistema sistema, bool conectado, const QString& origen,
                        const QString& porDefecto, Errors& errores) {
    bool perdida = false;
    auto diagnosticos = LeeDiagnosticos(h.tipo(), h.get());
    // A failure without any record still yields one HY000 error carrying porDefecto.
    if (diagnosticos.empty()) diagnosticos.push_back({QStringLiteral("HY000"), 0, porDefecto});
    for (const auto& d : diagnosticos) {
        Error e = ErrorADO(sistema, d, conectado, origen);
        // A lost connection is reported only for a handle that was connected.
        perdida = perdida || (conectado && e.NativeError == nativo::ConexionPerdida);
        errores.Add(std::move(e));
    }
    return perdida;
}

QString ValorAtributo(const QString& v) {
    static const QString especiales = QStringLiteral(";{}=");
    // Braces are needed for leading or trailing spaces or any of ; { } =, and each '}' inside is
    // doubled: "a;b}" becomes "{a;b}}}". An empty value comes back as is.
    bool hace_falta = !v.isEmpty() && (v.front().isSpace() || v.back().isSpace());
    for (QChar c : v) hace_falta = hace_falta || especiales.contains(c);
    if (!hace_falta) return v;
    QString s = v;
    s.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + s + QLatin1Char('}');
}

QStringList DriversInstalados() {
    QStringList nombres;
    SQLHANDLE h = SQL_NULL_HANDLE;
    const auto ok = [](SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; };
    // Uses an environment of its own, freed on return, so no connection is needed; without one the
    // list is empty.
    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h))) return nombres;
    const Manija env(SQL_HANDLE_ENV, h);
    SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLWCHAR nombre[256], atributos[1024];
    SQLSMALLINT largo = 0, largoAtributos = 0;
    // Fetches the first driver, then the next ones, until the manager stops answering with
    // success; each name is capped at 255 units of its 256-unit buffer.
    for (SQLUSMALLINT dir = SQL_FETCH_FIRST; ok(SQLDriversW(env.get(), dir, nombre, 256, &largo, atributos, 1024,
                                                            &largoAtributos));
         dir = SQL_FETCH_NEXT)
        nombres << DesdeWide(nombre, std::min<qsizetype>(largo, 255));
    return nombres;
}

}  // namespace kv::ado::odbc
