#pragma once
// What the ODBC engine's files share: owned handles, texts to and from SQLWCHAR, and the
// diagnostics of a handle turned into ADO Errors with SQL Server's native numbers.
#include "platform/ado/ado.h"

// Windows' ODBC headers use its types without including them.
#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

namespace kv::ado::odbc {

// A handle freed with its owner: statements before their connection, that before the
// environment (the members of the engine are declared in that order).
class Manija {
public:
    Manija() = default;
    Manija(SQLSMALLINT tipo, SQLHANDLE h) : tipo_(tipo), h_(h) {}
    ~Manija() { Libera(); }
    Manija(const Manija&) = delete;
    Manija& operator=(const Manija&) = delete;
    Manija(Manija&& o) noexcept : tipo_(o.tipo_), h_(o.h_) { o.h_ = SQL_NULL_HANDLE; }
    Manija& operator=(Manija&& o) noexcept;

    SQLHANDLE get() const { return h_; }
    SQLSMALLINT tipo() const { return tipo_; }
    explicit operator bool() const { return h_ != SQL_NULL_HANDLE; }
    void Libera();

private:
    SQLSMALLINT tipo_ = SQL_HANDLE_STMT;
    SQLHANDLE h_ = SQL_NULL_HANDLE;
};

// unixODBC's SQLWCHAR is UTF-16, as QString is.
std::u16string AWide(const QString& s);
inline SQLWCHAR* PunteroW(std::u16string& s) { return reinterpret_cast<SQLWCHAR*>(s.data()); }
QString DesdeWide(const SQLWCHAR* p, qsizetype largo);

// The database product behind the driver decides how its native numbers are read.
enum class Sistema { SQLServer, SQLite, Oracle, Otro };
Sistema SistemaDesdeNombre(const QString& dbmsName);

// One diagnostic record as the driver gives it.
struct Diagnostico {
    QString sqlState;
    qint64 nativo = 0;
    QString texto;
};

// The error ADO gives for a driver's diagnostic: SQL Server's native numbers where the
// code acts on them (2627, 547, 515, 8152, and 11 when an open connection is lost; a
// connection that could not be opened keeps the driver's number), the standard SQLSTATE
// where a driver only says HY000, and the OLE DB code of the kind as Number.
Error ErrorADO(Sistema sistema, const Diagnostico& d, bool conectado, const QString& origen);
// The OLE DB code of an error's kind.
qint64 NumeroADO(const QString& sqlState, qint64 nativoSQLServer);
// The SQLSTATEs of a connection that is gone.
bool EsConexionPerdida(const QString& sqlState);

// The names of the drivers the driver manager has registered.
QStringList DriversInstalados();

// Every diagnostic record of a handle, in order.
std::vector<Diagnostico> LeeDiagnosticos(SQLSMALLINT tipo, SQLHANDLE h);
// Adds the handle's diagnostics to Errors; when the driver gave none, one error with
// `porDefecto` so that a failure never comes back without a description. Returns true
// when one of them says the connection is gone.
bool AgregaDiagnosticos(const Manija& h, Sistema sistema, bool conectado, const QString& origen,
                        const QString& porDefecto, Errors& errores);

// Wraps an attribute value in braces when the connection-string syntax needs it.
QString ValorAtributo(const QString& v);

}  // namespace kv::ado::odbc
