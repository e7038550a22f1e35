/*
 * Turns the items of an ADO-style connection string into an ODBC connection string for
 * SQLDriverConnect. ArmaCadena first settles the user and password, then branches on the Provider
 * item. An OraOLEDB provider takes its driver from KV_ODBC_DRIVER_ORACLE and gets a DBQ item. Any
 * other provider is treated as SQL Server: its driver comes from KV_ODBC_DRIVER or a platform
 * default, and its server is split into host and port. When a required piece is absent, error is
 * set and texto stays empty; the helpers append only non-empty values, each passed through
 * ValorAtributo.
 */
#include "platform/ado/odbc/cadena_odbc.h"

#include "platform/ado/odbc/odbc_base.h"

namespace kv::ado::odbc {

namespace {

// Gives the value of the first listed key that the string fills, so the list order is the
// precedence (SERVER before DATA SOURCE before ADDRESS). Gives empty when none of them has a
// value.
QString Primero(const ParametrosConexion& p, std::initializer_list<const char*> claves) {
    for (const char* c : claves) {
        const QString v = p.Valor(QLatin1String(c));
        if (!v.isEmpty()) return v;
    }
    return {};
}

// An empty value adds nothing, so an absent DATABASE or UID leaves no empty item behind; every
// item ends in ';'.
void Agrega(QString& s, const char* clave, const QString& valor) {
    if (!valor.isEmpty()) s += QLatin1String(clave) + QLatin1Char('=') + ValorAtributo(valor) + QLatin1Char(';');
}

// Doubles each closing brace inside the name so it cannot end the braced value early: "A}B"
// becomes DRIVER={A}}B};.
QString Driver(const QString& nombre) {
    QString n = nombre;
    n.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1String("DRIVER={") + n + QLatin1String("};");
}

}  // namespace

QString DriverSQLServerWindows(const QStringList& instalados) {
    // Driver 18 encrypts by default and refuses a server's self-made certificate, which the
    // suite's servers mostly have: 17 comes before it.
    static const char* const preferidos[] = {"ODBC Driver 17 for SQL Server", "ODBC Driver 18 for SQL Server",
                                             "ODBC Driver 13 for SQL Server", "SQL Server Native Client 11.0",
                                             "SQL Server Native Client 10.0"};
    // The first preferred name found wins, compared ignoring case; the order of the installed list
    // plays no part.
    for (const char* d : preferidos)
        if (instalados.contains(QLatin1String(d), Qt::CaseInsensitive)) return QLatin1String(d);
    return QStringLiteral("SQL Server");
}

CadenaODBC ArmaCadena(const ParametrosConexion& p, const QString& usuario, const QString& clave) {
    CadenaODBC c;
    const QString usr = !usuario.isEmpty() ? usuario : Primero(p, {"UID", "USER ID", "USER"});
    const QString pwd = !clave.isEmpty() ? clave : Primero(p, {"PWD", "PASSWORD"});
    // Only a Provider value starting with OraOLEDB (ignoring case and surrounding spaces) takes
    // the Oracle path; any other provider, or none, means SQL Server.
    c.oracle = p.Valor(QStringLiteral("PROVIDER")).trimmed().startsWith(QLatin1String("OraOLEDB"), Qt::CaseInsensitive);
    if (c.oracle) {
        c.driver = qEnvironmentVariable("KV_ODBC_DRIVER_ORACLE").trimmed();
        c.servidor = Primero(p, {"DATA SOURCE", "SERVER", "DBQ"}).trimmed();
        // Oracle has no default driver: without the variable, error is set and texto stays empty.
        if (c.driver.isEmpty()) {
            c.error = QStringLiteral("No hay un controlador ODBC de Oracle configurado (variable KV_ODBC_DRIVER_ORACLE)");
            return c;
        }
        c.texto = Driver(c.driver);
        Agrega(c.texto, "DBQ", c.servidor);
        Agrega(c.texto, "UID", usr);
        Agrega(c.texto, "PWD", pwd);
        return c;
    }
    c.driver = qEnvironmentVariable("KV_ODBC_DRIVER").trimmed();
#ifdef _WIN32
    if (c.driver.isEmpty()) c.driver = DriverSQLServerWindows(DriversInstalados());
#else
    if (c.driver.isEmpty()) c.driver = QStringLiteral("FreeTDS");
#endif
    // c.servidor keeps the text as written, port included; only the built string uses the split
    // host and port.
    c.servidor = Primero(p, {"SERVER", "DATA SOURCE", "ADDRESS"}).trimmed();
    c.base = Primero(p, {"DATABASE", "INITIAL CATALOG"}).trimmed();
    if (c.servidor.isEmpty()) {
        c.error = QStringLiteral("La cadena de conexión no indica el servidor");
        return c;
    }
    // "host:port" and "host,port" both name a port; FreeTDS takes it as its own item.
    QString host = c.servidor, puerto;
    // The later of the two separators counts, and one at index 0 is ignored. "db01:1433" gives
    // host "db01" and port "1433"; "db01,x" stays whole as host, because "x" is not a number.
    const qsizetype sep = std::max(host.lastIndexOf(QLatin1Char(':')), host.lastIndexOf(QLatin1Char(',')));
    if (sep > 0) {
        const QString resto = host.mid(sep + 1).trimmed();
        bool numero = false;
        resto.toUInt(&numero);
        if (numero) {
            puerto = resto;
            host = host.left(sep).trimmed();
        }
    }
    const bool freetds = c.driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive) ||
                         c.driver.contains(QLatin1String("libtdsodbc"), Qt::CaseInsensitive);
    c.texto = Driver(c.driver);
    // Without a port, the host goes alone. FreeTDS gets PORT as its own item, while other drivers
    // get "host,port" in SERVER, so "db01:1433" becomes SERVER=db01,1433.
    if (puerto.isEmpty()) {
        Agrega(c.texto, "SERVER", host);
    } else if (freetds) {
        Agrega(c.texto, "SERVER", host);
        Agrega(c.texto, "PORT", puerto);
    } else {
        Agrega(c.texto, "SERVER", host + QLatin1Char(',') + puerto);
    }
    Agrega(c.texto, "DATABASE", c.base);
    Agrega(c.texto, "UID", usr);
    Agrega(c.texto, "PWD", pwd);
    return c;
}

}  // namespace kv::ado::odbc
