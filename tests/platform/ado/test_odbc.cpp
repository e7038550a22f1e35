// The ODBC engine through the real unixODBC driver manager: the SQLite3 ODBC driver for
// statements, rows, types, errors and transactions; FreeTDS against a closed port for a
// connection that is refused.
#ifdef _WIN32
#include <winsock2.h>  // before windows.h, which odbc_base.h brings
#endif

#include "comun/comun.h"
#include "comun/variable_entorno.h"
#include "platform/ado/motor.h"
#include "platform/ado/odbc/odbc_base.h"

#include <QDir>
#include <QFileInfo>
#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace kv::ado {
namespace {

using prueba::VariableEntorno;

// The driver's name when the driver manager has it registered, else its library's path. Under
// Wine the driver manager is the host's, reached through Windows' ODBC, and so are the drivers.
QString DriverODBC(const QString& nombre, const char* biblioteca) {
    // A name the driver manager has registered wins over any library file. Otherwise the three
    // folders are tried in order, two multiarch ones and then the plain one, and the first that
    // holds the library gives its full path.
    if (odbc::DriversInstalados().contains(nombre)) return nombre;
    for (const char* carpeta : {"/usr/lib/x86_64-linux-gnu/odbc/", "/usr/lib/aarch64-linux-gnu/odbc/", "/usr/lib/odbc/"})
        if (QFileInfo::exists(QLatin1String(carpeta) + QLatin1String(biblioteca)))
            return QLatin1String(carpeta) + QLatin1String(biblioteca);
    // Nothing was found. SetUp and the FreeTDS test both skip on this empty string instead of
    // failing.
    return {};
}

// The path of a file as the driver must be given it: under Wine the driver runs on the host and
// opens host paths; elsewhere the path itself.
QString RutaParaDriver(const QString& ruta) {
#ifdef _WIN32
    using Convierte = char*(__cdecl*)(const wchar_t*);
    // The export is looked up at run time from kernel32. Where kernel32 lacks it the pointer is
    // null and the Windows path is returned unchanged.
    const auto convierte = reinterpret_cast<Convierte>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (convierte) {
        const std::wstring nativa = QDir::toNativeSeparators(ruta).toStdWString();
        // A null result from the conversion falls through to the native Windows path below.
        if (char* anfitrion = convierte(nativa.c_str())) {
            const QString r = QString::fromLocal8Bit(anfitrion);
            // The host path is copied into r before its buffer is released with HeapFree on the
            // process heap, so r does not depend on that buffer.
            HeapFree(GetProcessHeap(), 0, anfitrion);
            return r;
        }
    }
    return QDir::toNativeSeparators(ruta);
#else
    return ruta;
#endif
}

// A port of 127.0.0.1 that nothing listens on: bound by us, then closed.
int PuertoCerrado() {
#ifdef _WIN32
    WSADATA datos;
    // Winsock must be started before socket() and is cleaned up on every path; a failed start
    // reports port 0, which the caller asserts against.
    if (WSAStartup(MAKEWORD(2, 2), &datos) != 0) return 0;
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialising a leaves sin_port at 0, so bind lets the system choose a free port, and
    // getsockname writes the chosen one back into a.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int largo = sizeof a;
    const bool ok = s != INVALID_SOCKET && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                    getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo) == 0;
    if (s != INVALID_SOCKET) closesocket(s);
    WSACleanup();
    // The port comes back from getsockname in network byte order; ntohs turns it into the number
    // later formatted into the connection string.
    return ok ? ntohs(a.sin_port) : 0;
#else
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof a;
    // Any failure returns 0, the same value the Windows branch uses for failure.
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo) != 0)
        return 0;
    // Once closed, nothing listens on the port, so a connection to it is refused instead of timing
    // out against a live service.
    close(s);
    return ntohs(a.sin_port);
#endif
}

// A database file reached through the SQLite3 ODBC driver, as if it were a server.
class OdbcSQLite : public prueba::ConCarpeta {
protected:
    // The driver variable must be set before cn.Open: the connection string names no driver, and
    // the refused-connection test shows the engine takes it from KV_ODBC_DRIVER.
    void SetUp() override {
        const QString driver = DriverODBC(QStringLiteral("SQLite3"), "libsqlite3odbc.so");
        // GTEST_SKIP returns from SetUp, and the test body does not run.
        if (driver.isEmpty()) GTEST_SKIP() << "the SQLite3 ODBC driver is not installed";
        // The variable is held in a member so it stays set for the whole test, not only during
        // SetUp.
        entorno_.emplace("KV_ODBC_DRIVER", driver);
        // archivo holds the path as the driver must see it. Cadena() puts it in Database, and the
        // cut-connection test builds its key from it.
        archivo = RutaParaDriver(carpeta.archivo(QStringLiteral("empresa.db")));
        cn.Open(Cadena());
        // MV carries a CHECK on c for the constraint errors. TA_USUARIOS and TAXUSUARIOS differ
        // only where "_" stands, which the schema test uses to show a restriction is not a
        // pattern. The view supplies the VIEW table type.
        for (const char* sql : {
                 "CREATE TABLE MV (id INTEGER PRIMARY KEY, nombre VARCHAR(30) NOT NULL, tasa DOUBLE, "
                 "alta DATETIME, dia DATE, activo BIT, nota VARCHAR(10), grande BIGINT, c INT CHECK (c > 0))",
                 "CREATE TABLE TA_USUARIOS (nombre VARCHAR(20) NOT NULL, clave NVARCHAR(12))",
                 "CREATE TABLE TAXUSUARIOS (x INT)", "CREATE VIEW V_MV AS SELECT id, nombre FROM MV"})
            cn.Execute(QString::fromUtf8(sql));
    }

    QString Cadena() const {
        // The space in "Database =" is part of the string every test opens with, so parsing must
        // accept it.
        return QStringLiteral("PROVIDER=SQLOLEDB;Server=localhost;Database =%1;UId=DEMO;Pwd=DEMO;").arg(archivo);
    }

    long Cuenta(Connection& c, const QString& donde = QStringLiteral("1=1")) {
        // donde is pasted into the statement as written; the default "1=1" counts every row.
        auto rs = c.Execute(QStringLiteral("SELECT COUNT(*) AS n FROM MV WHERE ") + donde);
        // COUNT(*) arrives as the qint64 alternative of the value; std::get throws
        // std::bad_variant_access if another alternative is held.
        return static_cast<long>(std::get<qint64>(rs->Fields(0).Value().dato()));
    }

    // The error the statement raises, with the connection's first error beside it.
    std::pair<ErrorVB, Error> Falla(const QString& sql) {
        // The pair holds the exception together with Errors().Item(0), or a default Error when the
        // collection is empty.
        try {
            cn.Execute(sql);
        } catch (const ErrorVB& e) {
            return {e, cn.Errors().Count() > 0 ? cn.Errors().Item(0) : Error{}};
        }
        // When nothing throws, the failure is recorded and a default pair is still returned, so
        // callers can destructure it.
        ADD_FAILURE() << "no error for " << sql.toStdString();
        return {};
    }

    std::optional<VariableEntorno> entorno_;
    QString archivo;
    Connection cn;
};

TEST_F(OdbcSQLite, FilasConSusTiposYNuloApartedelVacio) {
    // Row 1 fills every column. Row 2 sets only id and nombre, so the rest are Null, and nota in
    // row 1 is the empty text.
    cn.Execute(QStringLiteral(
        "INSERT INTO MV VALUES (1, 'Peñaloza', 1.5, '2024-03-05 10:11:12', '2024-01-02', 1, '', 12345678901, 5), "
        "(2, 'Ruiz', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    // COUNT(*) OVER () adds a computed column that is 2 on both rows.
    auto rs = cn.Execute(QStringLiteral("SELECT id, nombre, tasa, alta, dia, activo, nota, grande, COUNT(*) OVER () AS n "
                                        "FROM MV ORDER BY id"));
    ASSERT_EQ(rs->RecordCount(), 2);
    struct Esperado {
        const char* nombre;
        int tipo;
        Valor primera;
    };
    // dia is declared DATE but is expected as a FechaHora at midnight. grande, 12345678901, does
    // not fit in 32 bits and is expected as EnteroLargo.
    const Esperado columnas[] = {
        {"id", tipo::Entero, Valor(qint64{1})},
        {"nombre", tipo::Texto, Valor(QStringLiteral("Peñaloza"))},
        {"tasa", tipo::Doble, Valor(1.5)},
        {"alta", tipo::FechaHora, Valor(QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12)))},
        {"dia", tipo::FechaHora, Valor(QDateTime(QDate(2024, 1, 2), QTime(0, 0)))},
        {"activo", tipo::Booleano, Valor(true)},
        {"nota", tipo::Texto, Valor(QString())},
        {"grande", tipo::EnteroLargo, Valor(qint64{12345678901})},
        {"n", tipo::Entero, Valor(qint64{2})},
    };
    ASSERT_EQ(rs->FieldCount(), static_cast<int>(std::size(columnas)));
    for (const Esperado& c : columnas) {
        // The field is found by its upper-case name, while Name() must keep the case the query
        // used.
        const Field f = rs->Fields(QString::fromLatin1(c.nombre).toUpper());
        EXPECT_EQ(f.Name(), QString::fromLatin1(c.nombre));
        EXPECT_EQ(f.Type(), c.tipo) << c.nombre;
        EXPECT_EQ(f.Value(), c.primera) << c.nombre;
    }
    // DefinedSize reports the declared VARCHAR lengths, 30 and 10.
    EXPECT_EQ(rs->Fields(QStringLiteral("nombre")).DefinedSize(), 30);
    EXPECT_EQ(rs->Fields(QStringLiteral("nota")).DefinedSize(), 10);
    // The empty text of row 1 is not the Null of row 2.
    rs->MoveNext();
    // Every nullable column of row 2 must read as Null, unlike row 1's empty nota.
    for (const char* nulo : {"tasa", "alta", "dia", "activo", "nota", "grande"})
        EXPECT_TRUE(rs->Fields(QString::fromLatin1(nulo)).Value().EsNulo()) << nulo;
    EXPECT_EQ(rs->Fields(QStringLiteral("nombre")).Value(), Valor(QStringLiteral("Ruiz")));
}

TEST_F(OdbcSQLite, TextosLargosLleganEnterosEnCualquierLargo) {
    // The driver hands long texts over in pieces; every border of a piece must join cleanly.
    const QString base = QStringLiteral("añ€z");
    int id = 0;
    // Length 0 checks the empty text; 2047, 2048 and 2049 sit on either side of 2048, and 5000
    // spans several pieces.
    for (int largo : {0, 1, 2047, 2048, 2049, 5000}) {
        // base has four characters, so largo/4+1 copies always reach largo. For 5000 that is 1251
        // copies, 5004 characters, cut to 5000. The multi-byte ñ and € put character borders at
        // uneven byte offsets.
        const QString texto = base.repeated(largo / 4 + 1).left(largo);
        // The text goes into a quoted literal unescaped; base contains no apostrophe. clave is
        // declared NVARCHAR(12) but SQLite keeps the full length.
        cn.Execute(QStringLiteral("INSERT INTO TA_USUARIOS VALUES ('u%1', '%2')").arg(++id).arg(texto));
        auto rs = cn.Execute(QStringLiteral("SELECT clave FROM TA_USUARIOS WHERE nombre = 'u%1'").arg(id));
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_EQ(rs->Fields(0).Value(), Valor(texto)) << "largo " << largo;
    }
}

TEST_F(OdbcSQLite, RegistrosAfectadosDeCadaSentencia) {
    struct Caso {
        const char* sql;
        long afectados;
        bool conFilas;
    };
    const Caso casos[] = {
        {"INSERT INTO MV (id, nombre) VALUES (1, 'a'), (2, 'b'), (3, 'c')", 3, false},
        {"UPDATE MV SET tasa = 2 WHERE id >= 2", 2, false},
        {"UPDATE MV SET tasa = 2 WHERE id = 99", 0, false},
        {"DELETE FROM MV WHERE id = 1", 1, false},
        {"SELECT * FROM MV", -1, true},
    };
    for (const Caso& c : casos) {
        // n starts at -99, so a call that never writes it cannot match any expected count.
        long n = -99;
        auto rs = cn.Execute(QString::fromUtf8(c.sql), &n);
        EXPECT_EQ(n, c.afectados) << c.sql;
        // A statement without rows still returns a recordset, in the closed state.
        EXPECT_EQ(rs->State(), c.conFilas ? adStateOpen : adStateClosed) << c.sql;
    }
}

TEST_F(OdbcSQLite, LosErroresTraenEstadoTextoYNumeroNativo) {
    cn.Execute(QStringLiteral("INSERT INTO MV (id, nombre) VALUES (1, 'a')"));
    // SQLite stores a text of any length: the file refuses a long one as SQL Server would.
    cn.Execute(QStringLiteral("CREATE TRIGGER largo BEFORE INSERT ON MV WHEN length(NEW.nota) > 10 BEGIN "
                              "SELECT RAISE(ABORT, 'String or binary data would be truncated.'); END"));
    struct Caso {
        const char* sql;
        const char* estado;
        qint64 nativo;
        qint64 numero;
        const char* texto;
    };
    // The first case repeats id 1, inserted above. The fourth puts seventeen letters into nota and
    // trips the trigger.
    const Caso casos[] = {
        {"INSERT INTO MV (id, nombre) VALUES (1, 'b')", "23000", 2627, -2147217873, "UNIQUE constraint failed"},
        {"INSERT INTO MV (id) VALUES (2)", "23000", 515, -2147217873, "NOT NULL constraint failed"},
        {"UPDATE MV SET c = -1", "23000", 547, -2147217873, "CHECK constraint failed"},
        {"INSERT INTO MV (id, nombre, nota) VALUES (3, 'c', 'mas de diez letras')", "22001", 8152, -2147217833,
         "would be truncated"},
        {"SELEC 1", "42000", 1, errores::ErrorSintaxis, "syntax error"},
        {"SELECT * FROM NO_EXISTE", "42S02", 1, -2147217865, "no such table"},
    };
    for (const Caso& c : casos) {
        const auto [vb, e] = Falla(QString::fromUtf8(c.sql));
        EXPECT_EQ(e.SQLState, QString::fromLatin1(c.estado)) << c.sql;
        EXPECT_EQ(e.NativeError, c.nativo) << c.sql;
        EXPECT_EQ(e.Number, c.numero) << c.sql;
        EXPECT_TRUE(e.Description.contains(QLatin1String(c.texto))) << e.Description.toStdString();
        // The thrown exception must carry the same number and description as the first item of
        // Errors.
        EXPECT_EQ(vb.Number, e.Number);
        EXPECT_EQ(vb.Description, e.Description);
    }
    // Nothing of a failed statement stays behind, and the next one starts with no errors.
    EXPECT_EQ(Cuenta(cn), 1);
    EXPECT_EQ(cn.Errors().Count(), 0);
    // Opening again starts with no errors too.
    Falla(QStringLiteral("SELECT * FROM NO_EXISTE"));
    cn.Close();
    // Close keeps the last statement's errors; the Open that follows clears them.
    ASSERT_GT(cn.Errors().Count(), 0);
    cn.Open(Cadena());
    EXPECT_EQ(cn.Errors().Count(), 0);
}

TEST_F(OdbcSQLite, TransaccionesConfirmadasYDeshechas) {
    cn.BeginTrans();
    cn.Execute(QStringLiteral("INSERT INTO MV (id, nombre) VALUES (1, 'a')"));
    // On the same connection the count already sees the uncommitted row.
    EXPECT_EQ(Cuenta(cn), 1);
    cn.RollbackTrans();
    EXPECT_EQ(Cuenta(cn), 0);

    cn.BeginTrans();
    // The second BeginTrans throws, but the first stays open, which is why the CommitTrans below
    // succeeds.
    EXPECT_THROW(cn.BeginTrans(), ErrorVB);  // one transaction at a time, as the provider
    cn.Execute(QStringLiteral("INSERT INTO MV (id, nombre) VALUES (2, 'b')"));
    cn.CommitTrans();
    // Committing with no transaction open throws.
    EXPECT_THROW(cn.CommitTrans(), ErrorVB);
    Connection otra;
    otra.Open(Cadena());
    // otra is a second connection, so seeing id 2 shows the commit reached the file.
    EXPECT_EQ(Cuenta(otra, QStringLiteral("id = 2")), 1);

    // A transaction written in the statements spans two calls; the connection keeps it.
    cn.Execute(QStringLiteral("BEGIN TRANSACTION"));
    cn.Execute(QStringLiteral("INSERT INTO MV (id, nombre) VALUES (3, 'c')"));
    cn.Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    cn.Execute(QStringLiteral("BEGIN TRANSACTION"));
    cn.Execute(QStringLiteral("INSERT INTO MV (id, nombre) VALUES (4, 'd')"));
    cn.Execute(QStringLiteral("COMMIT TRANSACTION"));
    // id 3 was rolled back and id 4 committed, so "id >= 3" counts only 4.
    EXPECT_EQ(Cuenta(otra, QStringLiteral("id >= 3")), 1);
    EXPECT_EQ(Cuenta(otra, QStringLiteral("id = 4")), 1);

    // Closing with a transaction open loses its statements, never commits them half-way.
    cn.BeginTrans();
    cn.Execute(QStringLiteral("INSERT INTO MV (id, nombre) VALUES (5, 'e')"));
    cn.Close();
    // otra does not find id 5 after cn closed with its transaction still open.
    EXPECT_EQ(Cuenta(otra, QStringLiteral("id = 5")), 0);
}

TEST_F(OdbcSQLite, EsquemasDeTablasYColumnas) {
    auto todas = cn.OpenSchema(adSchemaTables);
    QStringList nombres;
    // Each row is gathered as "NAME:TYPE" so a single contains() checks the name and the type
    // together.
    for (; !todas->EOF_(); todas->MoveNext())
        nombres << std::get<QString>(todas->Fields(QStringLiteral("TABLE_NAME")).Value().dato()) + QLatin1Char(':') +
                       std::get<QString>(todas->Fields(QStringLiteral("TABLE_TYPE")).Value().dato());
    for (const char* t : {"MV:TABLE", "TA_USUARIOS:TABLE", "TAXUSUARIOS:TABLE", "V_MV:VIEW"})
        EXPECT_TRUE(nombres.contains(QLatin1String(t))) << t << " in " << nombres.join(',').toStdString();

    // A restriction is an exact name, whatever its case, not a pattern ("_" is a letter).
    auto una = cn.OpenSchema(adSchemaTables, {QString(), QString(), QStringLiteral("ta_usuarios")});
    ASSERT_EQ(una->RecordCount(), 1);
    EXPECT_EQ(una->Fields(QStringLiteral("TABLE_NAME")).Value(), Valor(QStringLiteral("TA_USUARIOS")));

    // An empty fourth restriction returns every column, and the loop expects them in declared
    // order.
    auto cols = cn.OpenSchema(adSchemaColumns, {QString(), QString(), QStringLiteral("TA_USUARIOS"), QString()});
    ASSERT_EQ(cols->RecordCount(), 2);
    struct Esperada {
        const char* nombre;
        qint64 posicion, tipo;
        Valor largo;
        bool nula;
    };
    // nombre is NOT NULL and clave is nullable; their lengths are the declared 20 and 12.
    const Esperada esperadas[] = {{"nombre", 1, 129, Valor(qint64{20}), false}, {"clave", 2, 129, Valor(qint64{12}), true}};
    for (const Esperada& e : esperadas) {
        EXPECT_EQ(cols->Fields(QStringLiteral("TABLE_NAME")).Value(), Valor(QStringLiteral("TA_USUARIOS")));
        EXPECT_EQ(cols->Fields(QStringLiteral("COLUMN_NAME")).Value(), Valor(QString::fromLatin1(e.nombre)));
        EXPECT_EQ(cols->Fields(QStringLiteral("ORDINAL_POSITION")).Value(), Valor(e.posicion));
        // The test driver reports NVARCHAR as VARCHAR: both are 129 or 130 here.
        const qint64 t = std::get<qint64>(cols->Fields(QStringLiteral("DATA_TYPE")).Value().dato());
        EXPECT_TRUE(t == e.tipo || t == 130) << e.nombre << " " << t;
        EXPECT_EQ(cols->Fields(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).Value(), e.largo) << e.nombre;
        EXPECT_EQ(cols->Fields(QStringLiteral("IS_NULLABLE")).Value(), Valor(e.nula)) << e.nombre;
        // Advancing at the end of each pass pairs row n with esperadas[n].
        cols->MoveNext();
    }
    // "ID" still finds the column declared id. A non-text column has a Null maximum length.
    auto id = cn.OpenSchema(adSchemaColumns, {QString(), QString(), QStringLiteral("MV"), QStringLiteral("ID")});
    ASSERT_EQ(id->RecordCount(), 1);
    EXPECT_EQ(id->Fields(QStringLiteral("DATA_TYPE")).Value(), Valor(qint64{tipo::Entero}));
    EXPECT_TRUE(id->Fields(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).Value().EsNulo());
}

TEST_F(OdbcSQLite, UnaConexionCortadaDaElNativo11HastaQueVuelve) {
    // The key is server and database as Cadena() gives them. Afterwards cn's next statement fails,
    // and a new Open throws until RestauraConexiones.
    Connection::CortaConexiones(QStringLiteral("localhost/") + archivo);
    const auto [vb, e] = Falla(QStringLiteral("SELECT 1"));
    EXPECT_EQ(e.NativeError, nativo::ConexionPerdida);
    cn.Close();
    Connection otra;
    EXPECT_THROW(otra.Open(Cadena()), ErrorVB);
    Connection::RestauraConexiones();
    cn.Open(Cadena());
    // The reopened connection works, and MV is still empty.
    EXPECT_EQ(Cuenta(cn), 0);
}

TEST_F(OdbcSQLite, BaseQueElServidorNoConoceEsUnErrorYNoCambiaNada) {
    const QString antes = cn.DefaultDatabase();
    // A failed SetDefaultDatabase leaves errors behind, keeps the old database and leaves the
    // connection usable.
    EXPECT_THROW(cn.SetDefaultDatabase(QStringLiteral("OTRA")), ErrorVB);
    EXPECT_GT(cn.Errors().Count(), 0);
    EXPECT_EQ(cn.DefaultDatabase(), antes);
    EXPECT_EQ(Cuenta(cn), 0);
}

// Connections that never open: the error says why, with its SQLSTATE, and raises.
TEST(OdbcConexion, RechazadaDaEstadoYTextoDelDriver) {
    prueba::CarpetaPrueba carpeta;
    const QString freetds = DriverODBC(QStringLiteral("FreeTDS"), "libtdsodbc.so");
    if (freetds.isEmpty()) GTEST_SKIP() << "FreeTDS is not installed";
    // PuertoCerrado returns 0 when it failed.
    const int puerto = PuertoCerrado();
    ASSERT_NE(puerto, 0);
    struct Caso {
        std::optional<QString> driver, driverOracle;
        QString cadena;
        const char* estado;   // first characters of the SQLSTATE
        const char* texto;    // part of the description
    };
    // The first two cases write the port as host:port and as host,port. The third expects an empty
    // state prefix, which any SQLSTATE starts with, so only its text is checked. The last gives
    // neither variable a value and expects IM002 with a description naming KV_ODBC_DRIVER_ORACLE.
    const Caso casos[] = {
        {freetds, {}, QStringLiteral("PROVIDER=SQLOLEDB;Server=127.0.0.1:%1;Database=E;UId=u;Pwd=p;").arg(puerto), "08",
         "Unable to connect"},
        {freetds, {}, QStringLiteral("PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database=E;UId=u;Pwd=p;").arg(puerto), "08",
         "Unable to connect"},
        // The driver manager names the driver it could not load.
        {QStringLiteral("KV Driver Inexistente"), {}, QStringLiteral("PROVIDER=SQLOLEDB;Server=S;Database=E;"), "",
         "KV Driver Inexistente"},
        {{}, std::nullopt, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;"), "IM002",
         "KV_ODBC_DRIVER_ORACLE"},
    };
    for (const Caso& c : casos) {
        // Both variables are set inside the loop, so each case begins with only its own settings.
        VariableEntorno d("KV_ODBC_DRIVER", c.driver), o("KV_ODBC_DRIVER_ORACLE", c.driverOracle);
        Connection cn;
        try {
            cn.Open(c.cadena);
            // This line runs only when Open did not throw.
            ADD_FAILURE() << "opened " << c.cadena.toStdString();
        } catch (const ErrorVB& vb) {
            ASSERT_GT(cn.Errors().Count(), 0) << c.cadena.toStdString();
            const Error& e = cn.Errors().Item(0);
            EXPECT_TRUE(e.SQLState.startsWith(QLatin1String(c.estado))) << e.SQLState.toStdString();
            EXPECT_FALSE(e.Description.isEmpty());
            EXPECT_TRUE(e.Description.contains(QLatin1String(c.texto))) << e.Description.toStdString();
            EXPECT_EQ(e.Number, errores::ErrorProveedor);
            EXPECT_EQ(vb.Number, e.Number);
            EXPECT_EQ(vb.Description, e.Description);
        }
        // The connection must be closed whether Open threw or not.
        EXPECT_EQ(cn.State(), adStateClosed);
    }
}

}  // namespace
}  // namespace kv::ado
