// Statements users write themselves (kv_sql, the configured queries, the script runner) on
// the embedded engine, beyond what the program sends: IDENTITY columns, TOP n PERCENT where a
// SELECT feeds an INSERT, common table expressions and SQL Server's text and date functions.
// Each case gives SQL Server's answer, or its error and nothing stored.
#include "casos_dialecto.h"
#include "empresa_dialecto.h"

#include "platform/basic/error_vb.h"


namespace kv::ado {
namespace {

class DialectoUsuarios : public EmpresaDialecto {
protected:
    qint64 Nativo(const QString& sql) { return casos::Nativo(cn, sql); }
    QStringList Filas(const QString& sql, int cuantos = 1) {
        auto rs = cn.Execute(sql);
        return casos::Filas(*rs, {}, cuantos);
    }
    QString Mensaje() const { return cn.Errors().Count() > 0 ? cn.Errors().Item(0).Description : QString(); }
};

// IDENTITY(seed, increment): each row an INSERT adds is numbered, in the order the rows come
// (a SELECT's ORDER BY included); SCOPE_IDENTITY() and @@IDENTITY give the last number.
TEST_F(DialectoUsuarios, IdentidadNumeradaComoElServidor) {
    EXPECT_EQ(Filas("SELECT SCOPE_IDENTITY(), @@IDENTITY", 2), QStringList{"NULL\tNULL"});
    cn.Execute(QStringLiteral("CREATE TABLE T (ID int IDENTITY(1,1) NOT NULL, N varchar(10))\r\n"
                              "CREATE TABLE T2 (ID int NOT NULL IDENTITY (100, 10) PRIMARY KEY, N varchar(3))\r\n"
                              "CREATE TABLE T3 (ID bigint IDENTITY(-1,-1), N int)\r\n"
                              "CREATE TABLE T4 (ID int IDENTITY, F varchar(5) DEFAULT 'z')"));
    casos::CorreCasos(cn, {
        {"one row into an empty table numbered from the seed", {"INSERT INTO T (N) VALUES ('a')"}, "SELECT ID, N FROM T", {"1\ta"}},
        {"several rows, then without a column list",
         {"INSERT INTO T (N) VALUES ('b'), ('c')", "INSERT INTO T VALUES ('d')"}, "SELECT ID, N FROM T",
         {"1\ta", "2\tb", "3\tc", "4\td"}},
        {"INSERT ... SELECT in its ORDER BY's order",
         {"INSERT INTO T (N) SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO IN ('1101', '4101', '5301') ORDER BY CODIGO DESC"},
         "SELECT ID, N FROM T WHERE ID > 4", {"5\t5301", "6\t4101", "7\t1101"}},
        {"seed and increment", {"INSERT INTO T2 (N) VALUES ('x')", "INSERT INTO dbo.T2 (N) SELECT 'y'"},
         "SELECT ID, N FROM T2", {"100\tx", "110\ty"}},
        {"SCOPE_IDENTITY after the last insert", {"SELECT SCOPE_IDENTITY(), @@IDENTITY"}, nullptr, {"110\t110"}},
        {"counting down", {"INSERT INTO T3 (N) VALUES (1)", "INSERT INTO T3 (N) VALUES (2)"}, "SELECT ID, N FROM T3",
         {"-1\t1", "-2\t2"}},
        {"DEFAULT VALUES", {"INSERT INTO T4 DEFAULT VALUES"}, "SELECT ID, F FROM T4", {"1\tz"}},
        {"fed by a common table expression", {"WITH S AS (SELECT 'y' AS F UNION ALL SELECT 'w') INSERT INTO T4 (F) SELECT F FROM S"},
         "SELECT ID, F FROM T4", {"1\tz", "2\ty", "3\tw"}},
        // A number is never given twice: not after the highest row is deleted, nor after an
        // insert that failed (SQL Server spends the number too).
        {"after a delete", {"DELETE FROM T2 WHERE ID = 110", "INSERT INTO T2 (N) VALUES ('z')"}, "SELECT ID, N FROM T2",
         {"100\tx", "120\tz"}},
    });
    EXPECT_EQ(Nativo("INSERT INTO T2 (N) SELECT 'largo'"), 8152);
    EXPECT_EQ(Filas("SELECT SCOPE_IDENTITY()"), QStringList{"120"});  // the failed insert gave none
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM T2"), QStringList{"2"});
    // An identity added to a table numbers the rows it holds; the next row goes on after them.
    cn.Execute(QStringLiteral("CREATE TABLE A (N int)\r\nINSERT INTO A VALUES (7), (8)\r\n"
                              "ALTER TABLE A ADD ID int IDENTITY(10, 5)\r\nINSERT INTO A (N) VALUES (9)"));
    EXPECT_EQ(Filas("SELECT MIN(ID), MAX(ID), COUNT(DISTINCT ID) FROM A WHERE N < 9", 3), QStringList{"10\t15\t2"});
    EXPECT_EQ(Filas("SELECT ID FROM A WHERE N = 9"), QStringList{"20"});
}

// A value written for the identity is refused unless SET IDENTITY_INSERT is ON for that table,
// with SQL Server's errors; under it the value is kept and numbering goes on past it.
TEST_F(DialectoUsuarios, IdentidadEscritaSoloConIdentityInsert) {
    cn.Execute(QStringLiteral("CREATE TABLE T (ID int IDENTITY(1,1) NOT NULL, N varchar(10))\r\n"
                              "CREATE TABLE U (ID int IDENTITY(1,1), N int)\r\nCREATE TABLE SINID (A int)\r\n"
                              "INSERT INTO T (N) VALUES ('a')"));
    struct Falla {
        const char* sql;
        qint64 nativo;
        const char* mensaje;
    };
    const Falla fallas[] = {
        {"INSERT INTO T (ID, N) VALUES (50, 'x')", 544,
         "Cannot insert explicit value for identity column in table 'T' when IDENTITY_INSERT is set to OFF."},
        {"INSERT INTO T (ID, N) SELECT 7, 'z'", 544, nullptr},
        {"UPDATE T SET N = 'b', ID = 9 WHERE N = 'a'", 8102, "Cannot update identity column 'ID'."},
        {"SET IDENTITY_INSERT T ON INSERT INTO T VALUES (50, 'x')", 8101,
         "An explicit value for the identity column in table 'T' can only be specified when a column list is used and "
         "IDENTITY_INSERT is ON."},
        {"SET IDENTITY_INSERT T ON INSERT INTO T (N) VALUES ('x')", 545, nullptr},
        {"SET IDENTITY_INSERT SINID ON", 8106,
         "Table 'SINID' does not have the identity property. Cannot perform SET operation."},
        {"SET IDENTITY_INSERT NOHAY ON", 1088, nullptr},
        {"SET IDENTITY_INSERT T ON SET IDENTITY_INSERT U ON", 8107, nullptr},
    };
    for (const Falla& f : fallas) {
        SCOPED_TRACE(f.sql);
        EXPECT_EQ(Nativo(QString::fromUtf8(f.sql)), f.nativo);
        if (f.mensaje) {
            EXPECT_EQ(Mensaje(), QString::fromUtf8(f.mensaje));
        }
        cn.Execute(QStringLiteral("SET IDENTITY_INSERT T OFF SET IDENTITY_INSERT U OFF"));
        EXPECT_EQ(Filas("SELECT ID, N FROM T", 2), QStringList{"1\ta"});  // nothing stored, nothing changed
    }
    cn.Execute(QStringLiteral("SET IDENTITY_INSERT dbo.T ON\r\nINSERT INTO T (ID, N) VALUES (50, 'x')\r\n"
                              "SET IDENTITY_INSERT dbo.T OFF\r\nINSERT INTO T (N) VALUES ('y')"));
    EXPECT_EQ(Filas("SELECT ID, N FROM T ORDER BY ID", 2), (QStringList{"1\ta", "50\tx", "51\ty"}));
    EXPECT_EQ(Filas("SELECT SCOPE_IDENTITY()"), QStringList{"51"});
    cn.Execute(QStringLiteral("SET IDENTITY_INSERT T ON INSERT INTO T (N, ID) VALUES ('v', 40), ('w', 45)"));
    EXPECT_EQ(Filas("SELECT SCOPE_IDENTITY()"), QStringList{"45"});  // the last value written
    cn.Execute(QStringLiteral("SET IDENTITY_INSERT T OFF"));
    // A tinyint identity past 255 overflows.
    cn.Execute(QStringLiteral("CREATE TABLE P (ID tinyint IDENTITY(255,1), N int)\r\nINSERT INTO P (N) VALUES (1)"));
    EXPECT_EQ(Nativo("INSERT INTO P (N) VALUES (2)"), 8115);
    EXPECT_EQ(Mensaje(), QStringLiteral("Arithmetic overflow error converting IDENTITY to data type tinyint."));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM P"), QStringList{"1"});
    // The identity lives in the file: another connection goes on numbering after the rows it finds.
    Connection otra;
    otra.Open(cn.ConnectionString);
    otra.Execute(QStringLiteral("INSERT INTO T (N) VALUES ('z')"));
    auto rs = otra.Execute(QStringLiteral("SELECT ID FROM T WHERE N = 'z'"));
    EXPECT_EQ(casos::Filas(*rs, {}, 1), QStringList{"52"});  // past 51, not past 45
    EXPECT_EQ(rs->Fields(0).Type(), tipo::Entero);
}

// TOP n [PERCENT] read by one parser wherever a select list begins: a SELECT that feeds an
// INSERT, a subquery, DISTINCT before it.
TEST_F(DialectoUsuarios, TopPorcentajeEnCadaSelect) {
    cn.Execute(QStringLiteral("CREATE TABLE U (X int)\r\nINSERT INTO U VALUES (1), (2), (3), (4), (4)\r\n"
                              "CREATE TABLE V (N int, S varchar(5))\r\n"
                              "CREATE TABLE W (ID int IDENTITY(1,1), N int)"));
    casos::CorreCasos(cn, {
        {"a percentage rounded up, feeding an INSERT", {"INSERT INTO V (N, S) SELECT TOP 50 PERCENT X, 'e' FROM U ORDER BY X"}, "SELECT N, S FROM V",
         {"1\te", "2\te", "3\te"}},
        {"a literal first", {"DELETE FROM V", "INSERT INTO V (S, N) SELECT TOP (40) PERCENT 'f', X FROM U ORDER BY X DESC"},
         "SELECT N, S FROM V", {"4\tf", "4\tf"}},
        {"into an identity", {"INSERT INTO W (N) SELECT TOP 50 PERCENT X FROM U ORDER BY X DESC"}, "SELECT ID, N FROM W",
         {"1\t4", "2\t4", "3\t3"}},
        {"DISTINCT TOP", {"SELECT DISTINCT TOP 2 X FROM U ORDER BY X DESC"}, nullptr, {"4", "3"}},
        {"in a subquery", {"SELECT (SELECT TOP 20 PERCENT X FROM U ORDER BY X) + 1"}, nullptr, {"2"}},
    });
    EXPECT_EQ(Nativo("INSERT INTO V (N, S) SELECT TOP 50 PERCENT WITH TIES X, 'e' FROM U ORDER BY X"), 40517);
    EXPECT_EQ(Nativo("INSERT INTO V (N, S) SELECT TOP 150 PERCENT X, 'e' FROM U"), 1031);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM V"), QStringList{"2"});
}

// WITH name AS (...): the statement's own named expressions are tables to it, alone and after
// other statements ended with ";" or GO; without the ";", SQL Server's 319 and nothing runs.
TEST_F(DialectoUsuarios, ExpresionesComunesDeTabla) {
    cn.Execute(QStringLiteral("CREATE TABLE W (K varchar(3), M money)\r\n"
                              "INSERT INTO W VALUES ('a', 1.5), ('a', -1.5), ('b', 2.25), ('b', 1), ('c', 0.1)"));
    const char* const kSuma = "WITH S AS (SELECT K, SUM(M) AS M FROM W GROUP BY K) SELECT K, M FROM S WHERE M <> 0 ORDER BY K";
    casos::CorreCasos(cn, {
        {"alone, grouping and filtering", {kSuma}, nullptr, {"b\t3.25", "c\t0.1"}},
        {"after ';'", {QStringLiteral("SET NOCOUNT ON;\r\n") + kSuma}, nullptr, {"b\t3.25", "c\t0.1"}},
        {"after GO", {QStringLiteral("DELETE FROM W WHERE K = 'zz'\r\nGO\r\n") + kSuma}, nullptr, {"b\t3.25", "c\t0.1"}},
        {"columns named, two expressions",
         {"WITH A (P, Q) AS (SELECT 1, 2), B AS (SELECT P + Q AS R FROM A) SELECT R * 10 FROM B"}, nullptr, {"30"}},
        {"feeding an INSERT", {"CREATE TABLE Z (K varchar(3), M money)",
                               "WITH S AS (SELECT K, SUM(M) AS M FROM W GROUP BY K) INSERT INTO Z (K, M) SELECT K, M FROM S WHERE K <> 'a'"},
         "SELECT K, M FROM Z", {"b\t3.25", "c\t0.1"}},
        {"in a block", {"IF 1 = 1 BEGIN WITH S AS (SELECT COUNT(*) AS N FROM W) SELECT N FROM S END"}, nullptr, {"5"}},
        {"a hint is no expression", {"SELECT COUNT(*) FROM W WITH (NOLOCK) WHERE K = 'a'"}, nullptr, {"2"}},
    });
    // Read forward as it goes, counted beforehand, as a configured query reads it.
    Recordset rs;
    rs.CursorLocation = adUseServer;
    rs.Open(QString::fromUtf8(kSuma), &cn, adOpenForwardOnly);
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Fields(1).Type(), tipo::Moneda);  // SUM of money, through the expression
    EXPECT_EQ(casos::Filas(rs, {}, 2), (QStringList{"b\t3.25", "c\t0.1"}));
    EXPECT_EQ(Nativo(QStringLiteral("DELETE FROM W WHERE K = 'a'\r\n") + kSuma), 319);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM W"), QStringList{"5"});
}

// SQL Server's text and date functions users' queries call, with its answers (the session's
// language is Spanish, so DATENAME names months and days in Spanish; weeks begin on Monday).
TEST_F(DialectoUsuarios, FuncionesDeTextoYFecha) {
    casos::CorreCasos(cn, {
        {"CONCAT and CONCAT_WS", {"SELECT CONCAT('a', NULL, 1, 'b'), CONCAT_WS('-', 'x', NULL, 'y'), CONCAT(NULL, NULL)"},
         nullptr, {"a1b\tx-y\t"}},
        {"REVERSE, ASCII, NCHAR, UNICODE", {"SELECT REVERSE('abc'), ASCII('A'), ASCII(''), NCHAR(241), UNICODE('ñ'), ASCII('€')"},
         nullptr, {"cba\t65\tNULL\tñ\t241\t128"}},
        {"PATINDEX", {"SELECT PATINDEX('%[0-9]%', 'FC 0001'), PATINDEX('%ab%', 'xxAB'), PATINDEX('a%', 'abc'), "
                      "PATINDEX('%z%', 'abc'), PATINDEX('%c', 'abc')"},
         nullptr, {"4\t3\t1\t0\t3"}},
        // SQLite would count a start below 1 from the end, and its format() is printf.
        {"SUBSTRING from before the first", {"SELECT SUBSTRING('abc', -1, 3), SUBSTRING('abc', 0, 2), SUBSTRING('abc', 5, 1)"},
         nullptr, {"a\ta\t"}},
        {"FORMAT of numbers", {"SELECT FORMAT(1234.5, 'N2'), FORMAT(1234.5, 'N2', 'en-US'), FORMAT(0.256, 'P1'), "
                               "FORMAT(1234.5, '#,##0.00'), FORMAT(42, 'D5'), FORMAT(1234.5, 'C')"},
         nullptr, {"1.234,50\t1,234.50\t25,6 %\t1.234,50\t00042\t1.234,50 €"}},
        {"FORMAT of dates", {"CREATE TABLE F (D datetime)", "INSERT INTO F VALUES ('13/03/2024 14:05:09')",
                             "SELECT FORMAT(D, 'dd/MM/yyyy HH:mm'), FORMAT(D, 'MMMM yyyy'), FORMAT(D, 'd', 'en-US') FROM F"},
         nullptr, {"13/03/2024 14:05\tmarzo 2024\t13/03/2024"}},
        {"SOUNDEX and DIFFERENCE", {"SELECT SOUNDEX('Smith'), DIFFERENCE('Green', 'Greene'), DIFFERENCE('Blotchet-Halls', 'Greene')"}, nullptr,
         {"S530\t4\t0"}},
        {"QUOTENAME, TRANSLATE", {"SELECT QUOTENAME('a]b'), QUOTENAME('x', ''''), TRANSLATE('2*[3+4]', '[]', '()')"},
         nullptr, {"[a]]b]\t'x'\t2*(3+4)"}},
        {"EOMONTH", {"SELECT EOMONTH('15/02/2024'), EOMONTH('2023-01-31', 1), EOMONTH('31/12/2024', -2)"}, nullptr,
         {"2024-02-29 00:00:00\t2023-02-28 00:00:00\t2024-10-31 00:00:00"}},
        {"from parts", {"SELECT DATEFROMPARTS(2024, 2, 29), DATETIMEFROMPARTS(2024, 12, 31, 23, 59, 58, 0), DATEFROMPARTS(2024, NULL, 1)"},
         nullptr, {"2024-02-29 00:00:00\t2024-12-31 23:59:58\tNULL"}},
        {"DATENAME", {"SELECT DATENAME(month, '13/03/2024'), DATENAME(weekday, '13/03/2024'), DATENAME(year, '13/03/2024'), "
                      "DATENAME(quarter, '13/03/2024')"},
         nullptr, {"Marzo\tMiércoles\t2024\t1"}},
        {"DATEPART", {"SELECT DATEPART(dayofyear, '01/03/2024'), DATEPART(quarter, '01/10/2024'), DATEPART(weekday, '13/03/2024'), "
                      "DATEPART(week, '07/01/2024'), DATEPART(week, '08/01/2024')"},
         nullptr, {"61\t4\t3\t1\t2"}},
        {"a text joined with '+'", {"SELECT CONCAT('a', 'b') + 'c', DATENAME(month, '01/01/2024') + '!'"}, nullptr,
         {"abc\tEnero!"}},
    });
    EXPECT_EQ(Nativo("SELECT SUBSTRING('abc', 1, -1)"), 537);
    EXPECT_EQ(Nativo("SELECT FORMAT(1, 'N2', 'xx-YY')"), 9818);
    EXPECT_EQ(Nativo("SELECT FORMAT('abc', 'N2')"), 8116);
    EXPECT_EQ(Nativo("SELECT CONCAT('a')"), 189);
    EXPECT_EQ(Nativo("SELECT DATEFROMPARTS(2023, 2, 29)"), 289);
    EXPECT_EQ(Nativo("SELECT TRANSLATE('a', 'ab', 'c')"), 9828);
    EXPECT_EQ(Nativo("SELECT DATENAME(nada, '01/01/2024')"), 155);
    // The clocks read within the same second or the next (a boundary may fall between two calls).
    const QStringList ahora = Filas("SELECT CASE WHEN ABS(DATEDIFF(second, GETUTCDATE(), SYSUTCDATETIME())) <= 1 THEN 1 END, "
                                    "CASE WHEN ABS(DATEDIFF(second, GETDATE(), SYSDATETIME())) <= 1 THEN 1 END, "
                                    "CASE WHEN ABS(DATEDIFF(second, GETDATE(), CURRENT_TIMESTAMP)) <= 1 THEN 1 END", 3);
    EXPECT_EQ(ahora, QStringList{"1\t1\t1"});
}

// A batch is read and compiled whole before any of it runs; what SQL Server would not compile, or
// the engine cannot answer as SQL Server does, is refused with SQL Server's number and words, and
// V keeps its rows. Each case: the statement, and SQL Server's first field or "error N".
TEST_F(DialectoUsuarios, LoteCompiladoAntesDeCorrerYRechazosDelServidor) {
    cn.Execute(QStringLiteral("CREATE TABLE V (ID int, VC varchar(10), M money)\r\n"
                              "INSERT INTO V VALUES (1, 'a', 1.5), (2, 'b', 2.25), (3, 'c', -1)\r\n"
                              "CREATE TABLE V2 (ID int, VC varchar(10), M money)\r\nINSERT INTO V2 VALUES (9, 'z', 0)"));
    struct Respuesta {
        const char* sql;
        const char* esperado;
    };
    // clang-format off
    const Respuesta casos[] = {
        // A syntax error anywhere stops the batch before its first statement.
        {"DELETE FROM V WHERE ID = 1; SELECT * FROM",                      "error 102"},
        {"UPDATE V SET VC = 'x'\r\nSELECT 'abc",                            "error 105"},
        {"UPDATE V SET VC = 'x'\r\nSELECT [abc",                            "error 105"},
        {"DELETE FROM V /* never closed",                                  "error 113"},
        {"IF 1 = 1 DELETE FROM V ELSE SELECT 1 +",                         "error 102"},
        {"DELETE FROM V\r\nINSERT INTO V VALUES (1)",                       "error 213"},
        {"UPDATE V SET VC = 'y'\r\nSELECT NOHAY('a')",                      "error 195"},
        {"DELETE FROM V\r\nSELECT NOCOLUMNA FROM V",                        "error 207"},
        // Block comments nest: the DELETE inside is a comment.
        {"SELECT 1 /* a /* nested */ ; DELETE FROM V; */",                 "1"},
        {"SELECT 2 -- DELETE FROM V\r\n/* */ /**/",                         "2"},
        // SQLite's parameter markers are no T-SQL; "$5" is money; "name" and #name are names.
        {"UPDATE V SET VC = :nuevo",                                       "error 102"},
        {"UPDATE V SET VC = ?",                                            "error 102"},
        {"UPDATE V SET VC = $a",                                           "error 102"},
        {"SELECT $5",                                                      "5"},
        {"SELECT $5.25 * 2",                                               "10.5"},
        {"SELECT \"nocolumna\" FROM V",                                    "error 207"},
        {"SELECT \"VC\" FROM V WHERE ID = 2",                              "b"},
        {"SELECT #x",                                                      "error 207"},
        // Forms SQLite reads otherwise.
        {"CREATE TABLE T1 (ID int(IDENTITY(1,1)))",                        "error 102"},
        {"ALTER TABLE V ADD ID2 int(IDENTITY(1,1))",                       "error 102"},
        {"SELECT DATEADD(day, 2147483647, '2024-01-01')",                  "error 517"},
        {"SELECT DATEADD(month, -30000, '2024-01-01')",                    "error 517"},
        {"WITH A AS (SELECT 1 AS X), A AS (SELECT 2 AS X) SELECT X FROM A", "error 239"},
        {"WITH A AS (SELECT X FROM A) SELECT X FROM A",                    "error 252"},
        {"WITH A AS (SELECT X FROM B), B AS (SELECT X FROM A) SELECT X FROM A", "error 208"},
        {"INSERT INTO V SELECT * FROM V2, V",                              "error 213"},
        {"INSERT INTO V (ID, VC) VALUES (1)",                              "error 109"},
        {"SELECT ID FROM V, V2",                                           "error 209"},
        // Forms the engine does not have, refused as the README lists them.
        {"MERGE INTO V USING V2 ON V.ID = V2.ID WHEN MATCHED THEN DELETE;", "error 40517"},
        {"DELETE FROM V OUTPUT deleted.ID WHERE ID = 1",                   "error 102"},
        {"SELECT V.ID FROM V CROSS APPLY (SELECT 1 AS X) B",               "error 102"},
        {"SELECT ID FROM V ORDER BY ID OFFSET 1 ROWS FETCH NEXT 1 ROWS ONLY", "error 102"},
        {"DELETE FROM V\r\nSELECT STRING_AGG(VC, ',') FROM V",              "error 195"},
        {"DELETE FROM V\r\nSELECT TRY_CONVERT(int, VC) FROM V",             "error 195"},
        {"DELETE FROM V\r\nSELECT TRY_CAST(VC AS int) FROM V",              "error 195"},
        // A window over money sums exactly, as SUM does.
        {"SELECT S FROM (SELECT ID, SUM(M) OVER (ORDER BY ID ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) AS S FROM V) X "
         "WHERE ID = 3",                                                   "1.25"},
        {"SELECT TOP 1 SUM(ID) OVER () FROM V",                            "6"},
        {"SELECT LEN(VC) OVER () FROM V",                                  "error 4113"},
    };
    // clang-format on
    for (const Respuesta& c : casos) {
        SCOPED_TRACE(c.sql);
        QString respuesta;
        try {
            auto rs = cn.Execute(QString::fromUtf8(c.sql));
            respuesta = rs->State() == adStateOpen && !rs->EOF_() ? casos::Texto(rs->Fields(0).Value()) : QString();
        } catch (const ErrorVB&) {
            respuesta = QStringLiteral("error %1").arg(cn.Errors().Count() > 0 ? cn.Errors().Item(0).NativeError : -1);
        }
        EXPECT_EQ(respuesta.toStdString(), c.esperado);
        EXPECT_EQ(Filas("SELECT ID, VC, M FROM V ORDER BY ID", 3), (QStringList{"1\ta\t1.5", "2\tb\t2.25", "3\tc\t-1"}));
    }
    Recordset rs;
    rs.Open(QStringLiteral("SELECT $5"), &cn);
    EXPECT_EQ(rs.Fields(0).Type(), tipo::Moneda);
}

}  // namespace
}  // namespace kv::ado
