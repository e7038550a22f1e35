// The ODBC engine's pieces that need no driver: the connection string it builds, the
// exact reading of decimals, the ADO type of each ODBC type and the errors it reports.
#include "platform/ado/odbc/cadena_odbc.h"
#include "platform/ado/odbc/lectura_odbc.h"
#include "platform/ado/odbc/odbc_base.h"
#include "comun/variable_entorno.h"

#include <gtest/gtest.h>

namespace kv::ado::odbc {
namespace {

using prueba::VariableEntorno;

// Each case sets both driver variables, parses an ADO connection string and builds the ODBC one.
// The user and password given as arguments replace any in the string. A password with ';' or '}'
// is wrapped in braces, with each inner '}' doubled: "a;b}c" becomes "{a;b}}c}".
TEST(CadenaODBC, TraduceLaCadenaDeADO) {
    struct Caso {
        // An empty optional is handed to VariableEntorno as it is; a case with a value of its own
        // overrides the platform default below.
        std::optional<QString> driver, driverOracle;
        const char* cadena;
        const char* usuario;
        const char* clave;
        const char* esperada;
    };
    const Caso casos[] = {
        {{}, {}, "PROVIDER=SQLOLEDB;Server=SRV01;Database =EMPRESA;UId=EMPRESA;Pwd=EMPRESA;", "", "",
         "DRIVER={FreeTDS};SERVER=SRV01;DATABASE=EMPRESA;UID=EMPRESA;PWD=EMPRESA;"},
        // A port typed either way reaches that port; FreeTDS wants it as its own item.
        {{}, {}, "PROVIDER=SQLOLEDB;Server=10.0.0.5:1500;Database=E;", "u", "p",
         "DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=1500;DATABASE=E;UID=u;PWD=p;"},
        {{}, {}, "PROVIDER=SQLOLEDB;Server=srv,1500;Database=E;", "u", "p",
         "DRIVER={FreeTDS};SERVER=srv;PORT=1500;DATABASE=E;UID=u;PWD=p;"},
        {QStringLiteral("ODBC Driver 18 for SQL Server"), {}, "PROVIDER=SQLOLEDB;Server=srv:1500;Database=E;", "u", "p",
         "DRIVER={ODBC Driver 18 for SQL Server};SERVER=srv,1500;DATABASE=E;UID=u;PWD=p;"},
        {{}, {}, "PROVIDER=SQLOLEDB;Server=SRV\\INST;Database=E;", "u", "p",
         "DRIVER={FreeTDS};SERVER=SRV\\INST;DATABASE=E;UID=u;PWD=p;"},
        // Open's user and password win; a password the string syntax cannot carry is braced.
        {{}, {}, "PROVIDER=SQLOLEDB;Server=S;Database=E;UId=otro;Pwd=otra;", "yo", "a;b}c",
         "DRIVER={FreeTDS};SERVER=S;DATABASE=E;UID=yo;PWD={a;b}}c};"},
        {{}, QStringLiteral("Oracle 19 ODBC driver"), "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;", "",
         "", "DRIVER={Oracle 19 ODBC driver};DBQ=ORCL;UID=u;PWD=p;"},
    };
#ifdef _WIN32
    // Windows has no FreeTDS by default (see the test below): named here.
    const std::optional<QString> porDefecto = QStringLiteral("FreeTDS");
#else
    // Left empty here, so the cases without a driver of their own expect ArmaCadena to reach
    // FreeTDS by itself.
    const std::optional<QString> porDefecto;
#endif
    for (const Caso& c : casos) {
        // Both variables are scoped to one iteration, so each case sees only its own values and
        // none leaks into the next.
        VariableEntorno d("KV_ODBC_DRIVER", c.driver ? c.driver : porDefecto), o("KV_ODBC_DRIVER_ORACLE", c.driverOracle);
        const CadenaODBC r = ArmaCadena(ParametrosConexion::Lee(QString::fromUtf8(c.cadena)),
                                        QString::fromUtf8(c.usuario), QString::fromUtf8(c.clave));
        EXPECT_EQ(r.texto, QString::fromUtf8(c.esperada)) << c.cadena;
        // Every case here is a success, so the error text stays empty whenever a string is
        // produced.
        EXPECT_TRUE(r.error.isEmpty()) << c.cadena;
    }
}

// A Windows workstation's SQL Server driver: Microsoft's ODBC driver 17 before 18 (which
// refuses self-made certificates), then older ones, and "SQL Server" when it has nothing else.
TEST(CadenaODBC, DriverDeSQLServerEnWindows) {
    // Each pair is the list of installed drivers and the name expected to be chosen from it. The
    // last case shows that the match ignores case and that the result comes back in its canonical
    // spelling.
    const std::pair<QStringList, const char*> casos[] = {
        {{}, "SQL Server"},
        {{"SQLite3", "SQL Server"}, "SQL Server"},
        {{"SQL Server", "SQL Server Native Client 11.0"}, "SQL Server Native Client 11.0"},
        {{"ODBC Driver 18 for SQL Server", "ODBC Driver 17 for SQL Server", "SQL Server"}, "ODBC Driver 17 for SQL Server"},
        {{"odbc driver 18 for sql server", "SQL Server Native Client 11.0"}, "ODBC Driver 18 for SQL Server"},
    };
    // This is a pure function of the list, so it runs on every platform; only the check against
    // the real installed drivers below is Windows-only.
    for (const auto& [instalados, esperado] : casos)
        EXPECT_EQ(DriverSQLServerWindows(instalados), QLatin1String(esperado)) << instalados.join(',').toStdString();
#ifdef _WIN32
    // With no variable, the driver chosen among the installed ones, the port after a comma.
    VariableEntorno d("KV_ODBC_DRIVER", std::nullopt);
    // With no user or password given and none in the string, the build still succeeds. The
    // "srv:1500" port is rewritten in the comma form the Microsoft drivers take.
    const CadenaODBC r = ArmaCadena(ParametrosConexion::Lee(QStringLiteral("PROVIDER=SQLOLEDB;Server=srv:1500;Database=E;")), {}, {});
    EXPECT_EQ(r.driver, DriverSQLServerWindows(DriversInstalados()));
    EXPECT_TRUE(r.texto.contains(QStringLiteral(";SERVER=srv,1500;"))) << r.texto.toStdString();
#endif
}

// There are two ways to get an error instead of a string: Oracle with no driver variable set, and
// SQL Server with no Server item. In both cases the text is empty, so a caller can test either
// field.
TEST(CadenaODBC, SinServidorNiDriverOracleDiceQueFalta) {
    VariableEntorno o("KV_ODBC_DRIVER_ORACLE", std::nullopt);
    const CadenaODBC oracle =
        ArmaCadena(ParametrosConexion::Lee(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;")), {}, {});
    EXPECT_TRUE(oracle.texto.isEmpty());
    // The Oracle message names the variable to set, so the user knows what is missing.
    EXPECT_TRUE(oracle.error.contains(QLatin1String("KV_ODBC_DRIVER_ORACLE"))) << oracle.error.toStdString();
    const CadenaODBC sql = ArmaCadena(ParametrosConexion::Lee(QStringLiteral("Provider=SQLOLEDB;Database=E;")), {}, {});
    EXPECT_TRUE(sql.texto.isEmpty());
    EXPECT_FALSE(sql.error.isEmpty());
}

// DecimalEscalado reads decimal text as an integer scaled by 10 to the power escala. For example,
// "12.3" at scale 4 is 123000, and ".5" at scale 4 is 5000. Digits past the scale round half to
// even: 0.00005 is half a unit and becomes 0, 0.00015 is 1.5 units and becomes 2, and 0.000051 is
// just past half and becomes 1. At scale 0, "-2.50" becomes -2. Exponents, empty text and a second
// point are refused.
TEST(LecturaODBC, DecimalesExactos) {
    struct Caso {
        const char* texto;
        int escala;
        bool ok;
        qint64 valor;
    };
    const Caso casos[] = {
        {"1234.5678", 4, true, 12345678},
        {"-0.0001", 4, true, -1},
        {"7", 4, true, 70000},
        {".5", 4, true, 5000},
        {"12.3", 4, true, 123000},
        {"922337203685477.5807", 4, true, std::numeric_limits<qint64>::max()},  // money's largest
        {"-922337203685477.5808", 4, false, 0},  // a bound past what is exact is left to double
        {"922337203685477.5808", 4, false, 0},
        {"0.00005", 4, true, 0},   // half to even
        {"0.00015", 4, true, 2},
        {"0.000051", 4, true, 1},
        {"-2.50", 0, true, -2},
        {"12345678901234", 0, true, 12345678901234},
        {"1E5", 4, false, 0},
        {"", 4, false, 0},
        {"1.2.3", 4, false, 0},
    };
    for (const Caso& c : casos) {
        // The output is checked only when the call reports success; after a failure its value is
        // not looked at.
        qint64 v = 0;
        EXPECT_EQ(DecimalEscalado(c.texto, c.escala, v), c.ok) << c.texto;
        if (c.ok) {
            EXPECT_EQ(v, c.valor) << c.texto;
        }
    }
}

// Each ODBC column description (type, size, decimals) maps to an ADO type and a defined size.
// Integers keep their byte width, and floating types all become an 8-byte Doble. DECIMAL with 4
// decimals becomes an 8-byte Moneda at both precision 10 and 19, while 2 decimals give Numerico
// with size 19. Text sizes equal the declared length.
TEST(LecturaODBC, TipoADODeCadaTipoODBC) {
    struct Caso {
        SQLSMALLINT tipoSql;
        SQLULEN tamano;
        SQLSMALLINT decimales;
        int tipoADO;
        qint64 definido;
    };
    const Caso casos[] = {
        {SQL_INTEGER, 10, 0, tipo::Entero, 4},         {SQL_SMALLINT, 5, 0, tipo::Entero, 2},
        {SQL_TINYINT, 3, 0, tipo::Entero, 1},          {SQL_BIGINT, 19, 0, tipo::EnteroLargo, 8},
        {SQL_REAL, 7, 0, tipo::Doble, 8},              {SQL_DOUBLE, 15, 0, tipo::Doble, 8},
        {SQL_FLOAT, 15, 0, tipo::Doble, 8},            {SQL_DECIMAL, 19, 4, tipo::Moneda, 8},
        {SQL_DECIMAL, 10, 4, tipo::Moneda, 8},         {SQL_NUMERIC, 18, 2, tipo::Numerico, 19},
        {SQL_DECIMAL, 19, 2, tipo::Numerico, 19},      {SQL_TYPE_TIMESTAMP, 23, 3, tipo::FechaHora, 16},
        {SQL_TYPE_DATE, 10, 0, tipo::FechaHora, 16},   {SQL_BIT, 1, 0, tipo::Booleano, 2},
        {SQL_CHAR, 10, 0, tipo::Texto, 10},            {SQL_VARCHAR, 30, 0, tipo::Texto, 30},
        {SQL_WVARCHAR, 50, 0, tipo::TextoUnicode, 50}, {SQL_WCHAR, 2, 0, tipo::TextoUnicode, 2},
    };
    for (const Caso& c : casos) {
        const TipoColumna t = TipoDesdeODBC(c.tipoSql, c.tamano, c.decimales);
        EXPECT_EQ(t.tipoADO, c.tipoADO) << c.tipoSql << " " << c.tamano << "," << c.decimales;
        EXPECT_EQ(t.tamano, c.definido) << c.tipoSql;
    }
}

// ErrorADO turns one driver diagnostic into the SQLState, native number and Number of an ADO
// error. For SQLite, state HY000 with native 19 is told apart by its message: UNIQUE gives 2627,
// NOT NULL gives 515, and CHECK or FOREIGN KEY give 547. A "KV_TRUNCADO" message is reported as
// truncation. Oracle numbers map to the same native numbers as SQL Server.
TEST(ErroresODBC, NumerosQueElCodigoAtiende) {
    struct Caso {
        Sistema sistema;
        // A link failure once connected reports native 11; before connecting, the driver's own
        // number is kept.
        bool conectado;
        const char* estado;
        qint64 nativoDriver;
        const char* texto;
        const char* estadoADO;
        qint64 nativo;
        qint64 numero;
    };
    // These named constants stand for the Number expected in each case below.
    constexpr qint64 integridad = -2147217873, sintaxis = -2147217900, objeto = -2147217865,
                     proveedor = -2147467259, truncado = -2147217833, tiempo = -2147217871;
    const Caso casos[] = {
        {Sistema::SQLite, true, "HY000", 19, "[SQLite]UNIQUE constraint failed: T.id (19)", "23000", 2627, integridad},
        {Sistema::SQLite, true, "HY000", 19, "[SQLite]NOT NULL constraint failed: T.n (19)", "23000", 515, integridad},
        {Sistema::SQLite, true, "HY000", 19, "[SQLite]CHECK constraint failed: c > 0 (19)", "23000", 547, integridad},
        {Sistema::SQLite, true, "HY000", 19, "[SQLite]FOREIGN KEY constraint failed (19)", "23000", 547, integridad},
        {Sistema::SQLite, true, "HY000", 1, "[SQLite]near \"SELEC\": syntax error (1)", "42000", 1, sintaxis},
        {Sistema::SQLite, true, "HY000", 1, "[SQLite]no such table: X (1)", "42S02", 1, objeto},
        {Sistema::SQLite, true, "HY000", 5, "[SQLite]database is locked (5)", "HY000", 5, proveedor},
        {Sistema::SQLite, true, "HY000", 19, "[SQLite]String or binary data would be truncated. (19)", "22001", 8152, truncado},
        {Sistema::SQLite, true, "HY000", 19, "[SQLite]KV_TRUNCADO (19)", "22001", 8152, truncado},
        // SQL Server's own numbers pass as they are.
        {Sistema::SQLServer, true, "23000", 2627, "Violation of PRIMARY KEY constraint", "23000", 2627, integridad},
        {Sistema::SQLServer, true, "22001", 8152, "String or binary data would be truncated.", "22001", 8152, truncado},
        {Sistema::SQLServer, true, "42S02", 208, "Invalid object name 'X'.", "42S02", 208, objeto},
        {Sistema::SQLServer, true, "HYT00", 0, "Query timeout expired", "HYT00", 0, tiempo},
        // A lost link is 11 once connected; a refused connection keeps the driver's number.
        {Sistema::SQLServer, true, "08S01", 20006, "Write to the server failed", "08S01", 11, proveedor},
        {Sistema::Otro, true, "08003", 0, "Connection not open", "08003", 11, proveedor},
        {Sistema::Otro, false, "08S01", 20009, "Unable to connect", "08S01", 20009, proveedor},
        {Sistema::Oracle, true, "23000", 1, "ORA-00001: unique constraint violated", "23000", 2627, integridad},
        {Sistema::Oracle, true, "23000", 1400, "ORA-01400: cannot insert NULL", "23000", 515, integridad},
        {Sistema::Oracle, true, "23000", 2291, "ORA-02291: integrity constraint violated", "23000", 547, integridad},
        {Sistema::Oracle, true, "HY000", 12899, "ORA-12899: value too large for column", "HY000", 8152, truncado},
        {Sistema::Oracle, true, "HY000", 3113, "ORA-03113: end-of-file on communication channel", "HY000", 11, proveedor},
    };
    for (const Caso& c : casos) {
        // The diagnostic is built inline as state, native number and text; the last argument is a
        // label the checks below do not look at.
        const Error e = ErrorADO(c.sistema, {QString::fromLatin1(c.estado), c.nativoDriver, QString::fromUtf8(c.texto)},
                                 c.conectado, QStringLiteral("prueba"));
        EXPECT_EQ(e.SQLState, QString::fromLatin1(c.estadoADO)) << c.texto;
        EXPECT_EQ(e.NativeError, c.nativo) << c.texto;
        EXPECT_EQ(e.Number, c.numero) << c.texto;
        // The driver's message becomes the Description unchanged in every case, even when the
        // state and numbers are rewritten.
        EXPECT_EQ(e.Description, QString::fromUtf8(c.texto));
    }
}

}  // namespace
}  // namespace kv::ado::odbc
