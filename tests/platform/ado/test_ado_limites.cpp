// Where 64-bit and floating arithmetic, or a name taken as written, would give another answer
// than SQL Server without a word: money written as text, whole-number arithmetic past INT or
// BIGINT, sums past MONEY's, values past their column's range (a join's "*" among them),
// database names that reach outside the data folder or hold a quote, and the refusals of
// SQLite's own parser and files.
#include "casos_dialecto.h"

#include "comun/base_demo.h"
#include "comun/comun.h"
#include "platform/ado/ado.h"
#include "platform/ado/sqlite/base_sqlite.h"
#include "platform/basic/error_vb.h"

#include <QDir>
#include <sqlite3.h>

namespace kv::ado {
namespace {

const QString kCadena = QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;");

struct Respuesta {
    const char* sql;
    const char* esperado;  // the first field, or "error N"
};

class Limites : public prueba::ConCarpeta {
protected:
    void SetUp() override {
        archivo = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO"));
        cn.Open(kCadena);
        cn.Execute(QStringLiteral("CREATE TABLE N (C VARCHAR(4) PRIMARY KEY, I INT, G BIGINT, M MONEY, SM SMALLMONEY)"));
        cn.Execute(QStringLiteral("INSERT INTO N VALUES ('max', 2147483647, 9223372036854775807, 1234567.125, 214748.3647)"));
        cn.Execute(QStringLiteral("INSERT INTO N VALUES ('uno', 1, -1, -0.005, 1)"));
        cn.Execute(QStringLiteral("INSERT INTO N VALUES ('cero', 0, 0, 1000, 0)"));
    }
    // The first field of the first row, or "error N" with the native number of the refusal.
    QString Uno(const QString& sql) {
        try {
            auto rs = cn.Execute(sql);
            return casos::Texto(rs->Fields(0).Value());
        } catch (const ErrorVB&) {
            return QStringLiteral("error %1").arg(cn.Errors().Count() > 0 ? cn.Errors().Item(0).NativeError : -1);
        }
    }
    QStringList Consulta(const QString& sql) const { return prueba::ConsultaEnBase(archivo, sql); }
    void Compara(const std::vector<Respuesta>& casos) {
        for (const Respuesta& c : casos) {
            SCOPED_TRACE(c.sql);
            EXPECT_EQ(Uno(QString::fromUtf8(c.sql)).toStdString(), c.esperado);
        }
    }

    QString archivo;
    Connection cn;
};


// clang-format off
const std::vector<Respuesta> kMonedaTexto = {
    {"SELECT CAST(M AS varchar(20)) FROM N WHERE C = 'max'",         "1234567.13"},
    {"SELECT CONVERT(varchar, M) FROM N WHERE C = 'max'",            "1234567.13"},
    {"SELECT CONVERT(varchar, M, 0) FROM N WHERE C = 'max'",         "1234567.13"},
    {"SELECT CONVERT(varchar, M, 1) FROM N WHERE C = 'max'",         "1,234,567.13"},
    {"SELECT CONVERT(varchar, M, 2) FROM N WHERE C = 'max'",         "1234567.1250"},
    {"SELECT CONVERT(varchar(30), M, 1) FROM N WHERE C = 'cero'",    "1,000.00"},
    {"SELECT CONVERT(varchar, M * 1000, 1) FROM N WHERE C = 'max'",  "1,234,567,125.00"},
    // Half away from zero at the second decimal, as SQL Server rounds money.
    {"SELECT CONVERT(varchar, M) FROM N WHERE C = 'uno'",            "-0.01"},
    {"SELECT CONVERT(varchar, M, 2) FROM N WHERE C = 'uno'",         "-0.0050"},
    {"SELECT CAST(SM AS varchar(10)) FROM N WHERE C = 'cero'",       "0.00"},
    {"SELECT CAST(SUM(M) AS varchar(20)) FROM N",                    "1235567.12"},
    // A text too short for the amount fails; it is never cut.
    {"SELECT CAST(M AS varchar(5)) FROM N WHERE C = 'max'",          "error 8115"},
    {"SELECT CAST(NULL AS varchar(5)) FROM N WHERE C = 'max'",       "NULL"},
};
// clang-format on

TEST_F(Limites, LaMonedaSeEscribeComoElServidor) { Compara(kMonedaTexto); }

// clang-format off
const std::vector<Respuesta> kAritmetica = {
    {"SELECT I + 1 FROM N WHERE C = 'max'",                    "error 8115"},
    {"SELECT I * 2 FROM N WHERE C = 'max'",                    "error 8115"},
    {"SELECT -I - 2 FROM N WHERE C = 'max'",                   "error 8115"},
    {"SELECT I - 1 FROM N WHERE C = 'max'",                    "2147483646"},
    {"SELECT 2147483647 + 1",                                  "error 8115"},
    {"SELECT (I + 0) * 2 - I FROM N WHERE C = 'max'",          "error 8115"},
    // BIGINT, written or converted, and a number past INT's, take BIGINT's range.
    {"SELECT CAST(I AS BIGINT) + 1 FROM N WHERE C = 'max'",    "2147483648"},
    {"SELECT CONVERT(bigint, I) * 2 FROM N WHERE C = 'max'",   "4294967294"},
    {"SELECT I + 2147483648 FROM N WHERE C = 'max'",           "4294967295"},
    {"SELECT G - 1 FROM N WHERE C = 'max'",                    "9223372036854775806"},
    {"SELECT G + 1 FROM N WHERE C = 'max'",                    "error 8115"},
    {"SELECT G * 2 FROM N WHERE C = 'max'",                    "error 8115"},
    {"SELECT I + G FROM N WHERE C = 'uno'",                    "0"},
    // SUM of INT is an INT; of BIGINT, a BIGINT.
    {"SELECT SUM(I) FROM N",                                   "error 8115"},
    {"SELECT SUM(CAST(I AS BIGINT)) FROM N",                   "2147483648"},
    {"SELECT SUM(G) FROM N WHERE C <> 'max'",                  "-1"},
    {"SELECT SUM(I) FROM N WHERE C <> 'max'",                  "1"},
    {"SELECT ABS(I - 2147483647 - 1) FROM N WHERE C = 'cero'", "error 8115"},
    {"SELECT ABS(G - 9223372036854775807 - 1) FROM N WHERE C = 'cero'", "error 8115"},
    {"SELECT SUM(G) FROM (SELECT G FROM N UNION ALL SELECT G FROM N) X", "error 8115"},
    // The opposite of INT's and BIGINT's least value is past their range; a number written negative is not.
    {"SELECT -(I - 2147483647 - 1) FROM N WHERE C = 'cero'",   "error 8115"},
    {"SELECT -(G - 9223372036854775807 - 1) FROM N WHERE C = 'cero'", "error 8115"},
    {"SELECT -I FROM N WHERE C = 'max'",                       "-2147483647"},
    {"SELECT 1 - -I FROM N WHERE C = 'uno'",                   "2"},
    {"SELECT -2147483648",                                     "-2147483648"},
    // Money past MONEY's range.
    {"SELECT M * M * M FROM N WHERE C = 'max'",                "error 8115"},
    {"SELECT M * 2 FROM N WHERE C = 'max'",                    "2469134.25"},
    // A number written past a float's range: the batch is refused before it runs.
    {"SELECT 1e400",                                           "error 168"},
};
// clang-format on

TEST_F(Limites, LaAritmeticaEnteraQuedaEnSuTipo) { Compara(kAritmetica); }

// The least INT and BIGINT negated, and a SUM of money past MONEY's range, as stored values:
// SQL Server stops with 8115, and the statement refused stores nothing.
TEST_F(Limites, LosExtremosDeCadaTipoNoDesbordanSinAviso) {
    cn.Execute(QStringLiteral("CREATE TABLE EXTREMOS (C VARCHAR(4), I INT, G BIGINT, M MONEY)"));
    cn.Execute(QStringLiteral("INSERT INTO EXTREMOS VALUES ('min', -2147483648, -9223372036854775807 - 1, 900000000000000)"));
    cn.Execute(QStringLiteral("INSERT INTO EXTREMOS VALUES ('uno', 1, 1, 900000000000000)"));
    // clang-format off
    Compara({
        {"SELECT -I FROM EXTREMOS WHERE C = 'min'",         "error 8115"},
        {"SELECT -G FROM EXTREMOS WHERE C = 'min'",         "error 8115"},
        {"SELECT -I + 1 FROM EXTREMOS WHERE C = 'uno'",     "0"},
        {"SELECT -G FROM EXTREMOS WHERE C = 'uno'",         "-1"},
        {"SELECT SUM(M) FROM EXTREMOS",                     "error 8115"},
        {"SELECT SUM(-M) FROM EXTREMOS",                    "error 8115"},
        {"SELECT SUM(M) - SUM(M) FROM EXTREMOS WHERE C = 'uno'", "0"},
    });
    // clang-format on
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("INSERT INTO EXTREMOS (C, I) SELECT 'x', -I FROM EXTREMOS")), 8115);
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("INSERT INTO EXTREMOS (C, G) SELECT 'x', -G FROM EXTREMOS")), 8115);
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("INSERT INTO EXTREMOS (C, M) SELECT 'x', SUM(M) FROM EXTREMOS")), 8115);
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("UPDATE EXTREMOS SET I = -I")), 8115);
    EXPECT_EQ(Consulta(QStringLiteral("SELECT C || ':' || I FROM EXTREMOS ORDER BY C")), (QStringList{"min:-2147483648", "uno:1"}));
}

// "*" over a join brings every table's columns in the FROM's order, as SQL Server orders them,
// each stored as its column converts it: a value its column refuses stores nothing.
TEST_F(Limites, LaEstrellaDeUnaUnionSeGuardaComoSusColumnas) {
    for (const char* sql : {"CREATE TABLE CABEZA (K INT, T VARCHAR(10))", "CREATE TABLE DETALLE (K INT, I VARCHAR(20))",
                            "CREATE TABLE UNIDO (K INT, T VARCHAR(10), K2 INT, I INT)", "CREATE TABLE SOLO (K INT, I INT)",
                            "INSERT INTO CABEZA VALUES (1, 'uno')", "INSERT INTO DETALLE VALUES (1, ' 12 ')",
                            "INSERT INTO DETALLE VALUES (1, 'x')", "INSERT INTO DETALLE VALUES (1, '3000000000')"})
        cn.Execute(QString::fromUtf8(sql));
    // SQL Server's 245 for a text that is no number, 248 for one past INT's range.
    const std::vector<std::pair<const char*, qint64>> rechazos = {
        {"INSERT INTO UNIDO SELECT * FROM CABEZA C JOIN DETALLE D ON C.K = D.K WHERE D.I <> '3000000000'", 245},
        {"INSERT INTO UNIDO SELECT * FROM CABEZA, DETALLE WHERE CABEZA.K = DETALLE.K AND DETALLE.I = 'x'", 245},
        {"INSERT INTO UNIDO SELECT C.*, D.* FROM CABEZA AS C LEFT OUTER JOIN DETALLE D ON C.K = D.K AND LEFT(D.I, 1) = 'x'", 245},
        {"INSERT INTO UNIDO SELECT * FROM CABEZA C CROSS JOIN DETALLE D WHERE D.I = '3000000000'", 248},
        {"INSERT INTO SOLO SELECT D.* FROM CABEZA C INNER JOIN DETALLE D ON C.K = D.K WHERE D.I = '3000000000'", 248},
    };
    for (const auto& [sql, nativo] : rechazos) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(casos::Nativo(cn, QString::fromUtf8(sql)), nativo);
        EXPECT_EQ(Consulta(QStringLiteral("SELECT (SELECT COUNT(*) FROM UNIDO) + (SELECT COUNT(*) FROM SOLO)")), QStringList{"0"});
    }
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("INSERT INTO UNIDO SELECT * FROM CABEZA C JOIN DETALLE D ON C.K = D.K "
                                               "WHERE D.I LIKE ' %'")),
              0);
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("INSERT INTO UNIDO SELECT * FROM (SELECT * FROM CABEZA C JOIN DETALLE D ON C.K = D.K "
                                               "WHERE D.I LIKE ' %') X")),
              0);
    EXPECT_EQ(Consulta(QStringLiteral("SELECT K || T || K2 || ':' || typeof(I) || I FROM UNIDO")), (QStringList{"1uno1:integer12", "1uno1:integer12"}));
}

// Values past their column's range, however they come, are refused with 8115 and store nothing.
TEST_F(Limites, LoQueExcedeSuColumnaNoSeGuarda) {
    cn.Execute(QStringLiteral("CREATE TABLE DESTINO (C VARCHAR(4), I INT, D DECIMAL(9,2), M MONEY, SM SMALLMONEY, F DATETIME, B BIT, G BIGINT, "
                              "FL FLOAT, RE REAL, CH CHAR(3))"));
    ASSERT_TRUE(prueba::EjecutaEnBase(archivo, QStringLiteral("CREATE TABLE ORIGEN (X); INSERT INTO ORIGEN VALUES (1e400), (-1e400)")));
    for (const char* columna : {"I", "D", "M", "SM", "F", "B", "G", "FL", "RE", "CH"}) {
        SCOPED_TRACE(columna);
        const QString c = QString::fromLatin1(columna);
        EXPECT_EQ(casos::Nativo(cn, QStringLiteral("INSERT INTO DESTINO (C, %1) SELECT 'x', X FROM ORIGEN").arg(c)), 8115);
        EXPECT_EQ(casos::Nativo(cn, QStringLiteral("INSERT INTO DESTINO (C, %1) VALUES ('x', -1e400)").arg(c)), 168);
        cn.Execute(QStringLiteral("INSERT INTO DESTINO (C) VALUES ('u')"));
        EXPECT_EQ(casos::Nativo(cn, QStringLiteral("UPDATE DESTINO SET %1 = (SELECT MIN(X) FROM ORIGEN)").arg(c)), 8115);
        EXPECT_EQ(Consulta(QStringLiteral("SELECT C || ':' || quote(%1) FROM DESTINO").arg(c)), QStringList{"u:NULL"});
        cn.Execute(QStringLiteral("DELETE FROM DESTINO"));
    }
    // SMALLMONEY's range for every form, not only for the literals.
    cn.Execute(QStringLiteral("INSERT INTO DESTINO (C, SM) VALUES ('s', 1)"));
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("INSERT INTO DESTINO (C, SM) SELECT 't', M * 1000 FROM N WHERE C = 'max'")), 8115);
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("UPDATE DESTINO SET SM = 300000 * 1")), 8115);
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("UPDATE DESTINO SET SM = SM * 1000000")), 8115);
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("UPDATE DESTINO SET SM = SM * 1000")), 0);
    EXPECT_EQ(Consulta(QStringLiteral("SELECT C || ':' || SM FROM DESTINO")), QStringList{"s:1000"});
    // BIGINT's 2^63 (no double stands for its largest value) from another column.
    ASSERT_TRUE(prueba::EjecutaEnBase(archivo, QStringLiteral("DELETE FROM ORIGEN; INSERT INTO ORIGEN VALUES (9223372036854775808)")));
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("INSERT INTO DESTINO (C, G) SELECT 'g', X FROM ORIGEN")), 8115);
    EXPECT_EQ(Consulta(QStringLiteral("SELECT COUNT(*) FROM DESTINO WHERE C = 'g'")), QStringList{"0"});
}

// Statements as users' scripts write them, each with SQL Server's answer: dates plus and minus
// days, kept to 1/300 s; values read back exactly as stored; conversions and functions with
// SQL Server's results, or its refusal with its number where the engine cannot give them.
// clang-format off
const std::vector<Respuesta> kComoElServidor = {
    // A date plus or minus days, or minus a date.
    {"SELECT dt + 1 FROM V",                                            "2024-03-16 10:30:00"},
    {"SELECT dt - 1.5 FROM V",                                          "2024-03-13 22:30:00"},
    {"SELECT 1 + dt FROM V",                                            "2024-03-16 10:30:00"},
    {"SELECT CAST('2024-03-15' AS datetime) - 1",                       "2024-03-14 00:00:00"},
    {"SELECT CAST('2024-03-16 12:00' AS datetime) - CAST('2024-03-15' AS datetime)", "1900-01-02 12:00:00"},
    {"SELECT dt - dt FROM V",                                           "1900-01-01 00:00:00"},
    {"SELECT COUNT(*) FROM V WHERE dt > GETDATE() - 30",                "0"},
    {"SELECT COUNT(*) FROM V WHERE dt > CAST('2024-03-14' AS datetime) + 1", "1"},
    {"SELECT dt + 3000000 FROM V",                                      "error 8115"},
    {"SELECT dt - 100000 FROM V",                                       "error 8115"},
    {"SELECT dt + 'abc' FROM V",                                        "error 241"},
    {"SELECT dd + 1 FROM V",                                            "error 206"},
    {"SELECT dd - dd FROM V",                                           "error 8117"},
    // Thousandths kept to DATETIME's 1/300 s.
    {"SELECT ms FROM V",                                                "2024-03-15 10:00:00.997"},
    {"SELECT DATEADD(ms, 500, dt) FROM V",                              "2024-03-15 10:30:00.500"},
    {"SELECT DATEADD(ms, 2, dt) FROM V",                                "2024-03-15 10:30:00.003"},
    {"SELECT DATEDIFF(ms, dt, DATEADD(second, 2, dt)) FROM V",          "2000"},
    {"SELECT DATEDIFF(ms, '2000-01-01', '2024-01-01')",                 "error 535"},
    {"SELECT DATEDIFF(second, '2024-01-01 10:00:00.900', '2024-01-01 10:00:01.100')", "1"},
    {"SELECT DATEPART(ms, ms) FROM V",                                  "997"},
    {"SELECT DATEPART(iso_week, '2021-01-03')",                         "53"},
    {"SELECT DATEPART(isowk, '2024-03-15')",                            "11"},
    // Values read back as stored.
    {"SELECT m FROM V",                                                 "123456789.1234"},
    {"SELECT nu FROM V",                                                "123456789012345678"},
    {"SELECT d2 - 1000000000000000 FROM V",                             "0.25"},
    {"SELECT LEN(ch) FROM V",                                           "2"},
    {"SELECT ch + '|' FROM V",                                          "ab |"},
    {"SELECT MAX(f) FROM V",                                            "1.5"},
    // Conversions.
    {"SELECT CAST(2147483648 AS int)",                                  "error 8115"},
    {"SELECT CAST(2147483647.9 AS int)",                                "2147483647"},
    {"SELECT CAST(256 AS tinyint)",                                     "error 220"},
    {"SELECT CAST(-1 AS smallint)",                                     "-1"},
    {"SELECT CAST(1e19 AS bigint)",                                     "error 8115"},
    {"SELECT CAST(12345678901234.5678 AS money)",                       "error 8115"},
    {"SELECT CAST(1234567.5678 AS money)",                              "1234567.5678"},
    {"SELECT CAST(999.995 AS decimal(5,2))",                            "error 8115"},
    {"SELECT CAST(999.994 AS decimal(5,2))",                            "999.99"},
    {"SELECT CAST('true' AS bit)",                                      "1"},
    {"SELECT CAST(5 AS bit)",                                           "1"},
    {"SELECT CAST('x' AS bit)",                                         "error 245"},
    {"SELECT CAST(123 AS varchar(2))",                                  "*"},
    {"SELECT CAST(123 AS varchar(3))",                                  "123"},
    {"SELECT CONVERT(varchar(30), dt, 0) FROM V",                       "Mar 15 2024 10:30AM"},
    {"SELECT CONVERT(varchar(30), dt, 100) FROM V",                     "Mar 15 2024 10:30AM"},
    {"SELECT CONVERT(varchar(30), ms, 113) FROM V",                     "15 Mar 2024 10:00:00:997"},
    {"SELECT CONVERT(varchar(30), CAST('2024-01-05 21:07' AS datetime), 100)", "Ene  5 2024  9:07PM"},
    {"SELECT CAST(dt AS varchar(30)) FROM V",                           "Mar 15 2024 10:30AM"},
    // Functions.
    {"SELECT ROUND(LOG(100), 6)",                                       "4.60517"},
    {"SELECT LOG(100, 10)",                                             "2"},
    {"SELECT LOG(0)",                                                   "error 3623"},
    {"SELECT POWER(2, 10)",                                             "1024"},
    {"SELECT POWER(2, 31)",                                             "error 8115"},
    {"SELECT POWER(2.0, 31)",                                           "2147483648"},
    {"SELECT POWER(2, 0.5)",                                            "1"},
    {"SELECT ABS(-I - 1) FROM N WHERE C = 'max'",                       "error 8115"},
    {"SELECT ~b FROM V",                                                "0"},
    {"SELECT AVG(x) FROM (SELECT id AS x FROM V UNION ALL SELECT 2) t", "1"},
    {"SELECT SUM(x) FROM (SELECT I AS x FROM N) t",                     "error 8115"},
    {"SELECT SUM(t.x) FROM (SELECT I AS x FROM N WHERE C <> 'max') AS t", "1"},
    {"SELECT FORMAT(5, '000')",                                         "005"},
    {"SELECT FORMAT(1234.5, '#,##0.00', 'en-US')",                      "1,234.50"},
    {"SELECT FORMAT(0.5, '#.##')",                                      ",5"},
    {"SELECT 1.0 / 3",                                                  "0.333333"},
    {"SELECT CASE WHEN 0.1 + 0.2 = 0.3 THEN 1 ELSE 0 END",              "1"},
    {"SELECT (0.1 + 0.2) * 10 - 3",                                     "0"},
    {"SELECT 10 / 4",                                                   "2"},
    {"SELECT 1e0 / 3",                                                  "0.333333333333333"},
    {"SELECT LEN(REPLICATE('x', 9000))",                                "8000"},
    {"SELECT LEN(REPLICATE('ab', 4001))",                               "8000"},
    // A text compared with a whole number is read as a number; a subquery compared, one row.
    {"SELECT COUNT(*) FROM V WHERE vc = 1",                             "1"},
    {"SELECT COUNT(*) FROM V WHERE 1 = V.vc",                           "1"},
    {"SELECT COUNT(*) FROM N WHERE C = 1",                              "error 245"},
    {"SELECT COUNT(*) FROM N WHERE I = (SELECT I FROM N)",              "error 512"},
    {"SELECT COUNT(*) FROM N WHERE I = (SELECT MAX(I) FROM N)",         "1"},
    {"SELECT COUNT(*) FROM N WHERE I = (SELECT TOP 1 I FROM N ORDER BY I)", "1"},
    {"SELECT COUNT(*) FROM N WHERE I = (SELECT I FROM N WHERE C = 'uno')", "1"},
    {"SELECT COUNT(*) FROM N WHERE I IN (SELECT I FROM N)",             "3"},
};
// clang-format on

TEST_F(Limites, ComoElServidorOConSuNumero) {
    cn.Execute(QStringLiteral("CREATE TABLE V (id INT, dt DATETIME, ms DATETIME, m MONEY, nu NUMERIC(18,0), d2 DECIMAL(18,2), "
                              "ch CHAR(3), f FLOAT, b BIT, vc VARCHAR(10), dd DATE)"));
    cn.Execute(QStringLiteral("INSERT INTO V VALUES (1, '15/03/2024 10:30', '2024-03-15 10:00:00.997', 123456789.1234, "
                              "123456789012345678, 1000000000000000.25, 'ab', 1.5, 1, '01', '15/03/2024')"));
    Compara(kComoElServidor);
    // A date moved by days where it is stored, with its thousandths.
    cn.Execute(QStringLiteral("UPDATE V SET dt = dt + 1, ms = DATEADD(ms, 2, ms)"));
    EXPECT_EQ(Consulta(QStringLiteral("SELECT dt || '|' || ms FROM V")), QStringList{"2024-03-16 10:30:00|2024-03-15 10:00:01"});
    // Float and real columns refuse what is no number, and what is past their range, from any source.
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("UPDATE V SET f = 'abc'")), 8114);
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("UPDATE V SET f = f * 1e308 * 10")), 8115);
    EXPECT_EQ(Consulta(QStringLiteral("SELECT f FROM V")), QStringList{"1.5"});
}

// Text sorts as SQL Server's collation sorts it, whether it comes from a column or an
// expression: case ignored, Ñ between N and O, an accent only between words otherwise equal.
TEST_F(Limites, ElTextoSeOrdenaComoEnElServidor) {
    cn.Execute(QStringLiteral("CREATE TABLE P (n VARCHAR(10))"));
    cn.Execute(QStringLiteral("INSERT INTO P VALUES ('Oso'), ('Ñandú'), ('nube'), ('Zorro'), ('árbol'), ('Abeja'), ('arbol')"));
    const QStringList orden = {"Abeja", "arbol", "árbol", "nube", "Ñandú", "Oso", "Zorro"};
    const auto lee = [&](const QString& sql) {
        auto rs = cn.Execute(sql);
        QStringList r;
        for (; !rs->EOF_(); rs->MoveNext()) r << casos::Texto(rs->Fields(0).Value());
        return r;
    };
    EXPECT_EQ(lee(QStringLiteral("SELECT n FROM P ORDER BY n")), orden);
    EXPECT_EQ(lee(QStringLiteral("SELECT n FROM P ORDER BY LTRIM(n)")), orden);
    EXPECT_EQ(lee(QStringLiteral("SELECT n FROM P ORDER BY n + '', 1")), orden);
    EXPECT_EQ(lee(QStringLiteral("SELECT n FROM P ORDER BY CASE WHEN n = 'x' THEN '' ELSE n END DESC")),
              QStringList(orden.rbegin(), orden.rend()));
    EXPECT_EQ(lee(QStringLiteral("SELECT n FROM (SELECT n FROM P UNION ALL SELECT 'Ñu') x ORDER BY UPPER(n)")).indexOf(QStringLiteral("Ñu")), 5);
}

// A company whose name holds a quote keeps its columns' checks when another company's
// statement reaches it, as when connected to it.
TEST_F(Limites, LaEmpresaConComillaGuardaSusControles) {
    const QString otra = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("A'B"));
    ASSERT_TRUE(prueba::EjecutaEnBase(otra, QStringLiteral("CREATE TABLE TM (C VARCHAR(2), D VARCHAR(30), I INT)")));
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("INSERT INTO [A'B].dbo.TM VALUES ('abc', REPLICATE('x', 500), 1)")), 8152);
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("INSERT INTO [A'B].dbo.TM (C, D) SELECT 'ab', REPLICATE('x', 31)")), 8152);
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("INSERT INTO [A'B].dbo.TM (C, I) VALUES ('ab', 'abc')")), 245);
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("INSERT INTO [A'B].dbo.TM VALUES ('ab', 'cd', 1)")), 0);
    EXPECT_EQ(prueba::ConsultaEnBase(otra, QStringLiteral("SELECT C || D || I FROM TM")), QStringList{"abcd1"});
}

// A database name reaches only a file of the data folder, and is one name however it is written.
TEST_F(Limites, LosNombresDeBaseNoSalenDeLaCarpetaNiCortanLaSentencia) {
    const QDir datos(carpeta.ruta());
    ASSERT_TRUE(datos.mkpath(QStringLiteral("../otra")));
    const QString afuera = prueba::CreaBaseVacia(datos.absoluteFilePath(QStringLiteral("../otra")), QStringLiteral("OTRA"));
    ASSERT_TRUE(prueba::EjecutaEnBase(afuera, QStringLiteral("CREATE TABLE Z (A); INSERT INTO Z VALUES (1)")));
    const QString relativa = QStringLiteral("../otra/OTRA");
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("SELECT COUNT(*) FROM [%1].dbo.Z").arg(relativa)), 208);
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("SELECT COUNT(*) FROM [%1].dbo.Z").arg(QDir::cleanPath(afuera).chopped(7))), 208);
    Connection otra;
    EXPECT_THROW(otra.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database=%1;UId=x;Pwd=x;").arg(relativa)), ErrorVB);
    EXPECT_EQ(otra.Errors().Count() > 0 ? otra.Errors().Item(0).NativeError : 0, 4060);
    QDir(datos.absoluteFilePath(QStringLiteral("../otra"))).removeRecursively();
#ifndef _WIN32  // a file name of Windows holds no '"'
    cn.Execute(QStringLiteral("CREATE TABLE MONEDAS (K INT)"));
    cn.Execute(QStringLiteral("INSERT INTO MONEDAS VALUES (1)"));
    const QString rara = QStringLiteral("X\"; DELETE FROM MONEDAS; --");
    const QString suya = prueba::CreaBaseVacia(carpeta.ruta(), rara);
    ASSERT_TRUE(prueba::EjecutaEnBase(suya, QStringLiteral("CREATE TABLE Z (A); INSERT INTO Z VALUES (1), (2)")));
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM [%1].dbo.Z").arg(rara)), QStringLiteral("2"));
    EXPECT_EQ(Consulta(QStringLiteral("SELECT COUNT(*) FROM MONEDAS")), QStringList{"1"});
#endif
}

// The refusals of SQLite's parser and of its files carry SQL Server's numbers, never 0.
TEST_F(Limites, LosRechazosDelMotorLlevanElNumeroDelServidor) {
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("SELECT 'abc")), 105);
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("SELECT 1 +")), 102);
    EXPECT_EQ(casos::Nativo(cn, QStringLiteral("SELECT 1 ?? 2")), 102);
    // A read-only file and a full disk, from a handle opened on the file as they leave it.
    const auto nativo = [&](int banderas, const char* preparacion, const char* escritura) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(archivo.toUtf8().constData(), &db, banderas, nullptr), SQLITE_OK);
        if (preparacion) sqlite3_exec(db, preparacion, nullptr, nullptr, nullptr);
        const int rc = sqlite3_exec(db, escritura, nullptr, nullptr, nullptr);
        Errors errores;
        sqlite::AgregaErrorSQLite(db, rc, QString::fromLatin1(escritura), errores);
        sqlite3_close(db);
        return errores.Count() > 0 ? errores.Item(0).NativeError : 0;
    };
    cn.Close();
    EXPECT_EQ(nativo(SQLITE_OPEN_READONLY, nullptr, "INSERT INTO N (C) VALUES ('z')"), 3906);
    EXPECT_EQ(nativo(SQLITE_OPEN_READWRITE, "PRAGMA max_page_count = 1",
                     "CREATE TABLE LLENA (X); INSERT INTO LLENA VALUES (zeroblob(1000000))"),
              1105);
}

}  // namespace
}  // namespace kv::ado
