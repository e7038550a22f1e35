// SQL Server batches as users write them (the statement-list runner, configured queries,
// support scripts) on the embedded engine: each form gives SQL Server's result, or fails
// with SQL Server's error number and nothing of the batch runs. Grouped by the point of
// the dialect each case pins.
#include "casos_dialecto.h"
#include "empresa_dialecto.h"

#include "comun/base_demo.h"
#include "comun/reloj_cpu.h"
#include "platform/basic/error_vb.h"

#include <QDir>
#include <QElapsedTimer>

namespace kv::ado {
namespace {

using casos::Caso;

// A batch that fails: SQL Server's native number, and what is read afterwards when nothing
// of the batch may have run.
struct Falla {
    const char* sql;
    qint64 nativo;
    const char* lectura = nullptr;
    QStringList esperado = {};
};

class DialectoServidor : public EmpresaDialecto {
protected:
    QString Archivo() const { return QDir(carpeta.ruta()).filePath(QStringLiteral("DEMO.sqlite")); }

    qint64 Nativo(const QString& sql) { return casos::Nativo(cn, sql); }
    QStringList Filas(const QString& sql, int cuantos = 1) {
        auto rs = cn.Execute(sql);
        return casos::Filas(*rs, {}, cuantos);
    }
    void CorreFallas(const std::vector<Falla>& fallas) {
        for (const Falla& f : fallas) {
            SCOPED_TRACE(f.sql);
            EXPECT_EQ(Nativo(QString::fromUtf8(f.sql)), f.nativo);
            if (f.lectura) {
                EXPECT_EQ(Filas(QString::fromUtf8(f.lectura)), f.esperado);
            }
        }
    }
};

// 1. A statement after SET ... ON runs; options that would change results are refused.
TEST_F(DialectoServidor, OpcionesSetYLaSentenciaQueSigue) {
    casos::CorreCasos(cn, {
        {"SET ON then DELETE", {"SET NOCOUNT ON\r\nDELETE FROM TA_CONFIGURACION WHERE CLAVE = 'TIMEOUT'"},
         "SELECT CLAVE FROM TA_CONFIGURACION", {"IVADFCONSF"}},
        {"several options", {"SET ANSI_NULLS ON SET QUOTED_IDENTIFIER, ANSI_WARNINGS ON\nSET DATEFORMAT dmy "
                             "SET TRANSACTION ISOLATION LEVEL READ COMMITTED INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) "
                             "VALUES ('K1', 'a') SET NOCOUNT OFF UPDATE TA_CONFIGURACION SET VALOR = 'b' WHERE CLAVE = 'K1'"},
         "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'K1'", {"b"}},
        {"SET inside a block", {"IF 1 = 1 BEGIN SET NOCOUNT ON UPDATE TA_CONFIGURACION SET VALOR = 'c' WHERE CLAVE = 'K1' END"},
         "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'K1'", {"c"}},
    });
    CorreFallas({
        {"SET DATEFORMAT mdy\r\nDELETE FROM TA_CONFIGURACION", 40517, "SELECT COUNT(*) FROM TA_CONFIGURACION", {"2"}},
        {"DELETE FROM TA_CONFIGURACION SET ROWCOUNT 1", 40517, "SELECT COUNT(*) FROM TA_CONFIGURACION", {"2"}},
        {"SET LANGUAGE us_english", 40517},
        {"SET ANSI_NULLS OFF", 40517},
    });
    // XACT_ABORT ON: the failing statement takes its transaction back with it.
    EXPECT_EQ(Nativo("SET XACT_ABORT ON BEGIN TRANSACTION INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('X1', 'a') "
                     "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('X1', 'b') COMMIT TRANSACTION"),
              2627);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'X1'"), QStringList{"0"});
    EXPECT_EQ(Filas("SELECT @@TRANCOUNT"), QStringList{"0"});
}

// 2. #tables live and die with the connection, however they are made.
TEST_F(DialectoServidor, TablasTemporalesDeLaConexion) {
    const QString script = QStringLiteral(
        "CREATE TABLE #T (A INT, B VARCHAR(3), M MONEY)\r\nINSERT INTO #T VALUES (1, 'x', 2.5)\r\n"
        "CREATE TABLE ##G (A INT)\r\nSELECT CODIGO INTO #C FROM MA_CUENTAS WHERE CODIGO LIKE '11%'");
    cn.Execute(script);
    EXPECT_EQ(Filas("SELECT A, B, M + M FROM #T", 3), QStringList{"1\tx\t5"});
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM #C"), QStringList{"4"});
    EXPECT_EQ(Nativo("INSERT INTO #T (B) VALUES ('abcd')"), 8152);  // its VARCHAR(3) holds
    EXPECT_EQ(Nativo("CREATE TABLE #T (A INT)"), 2714);
    // Nothing of them is in the company's file, and another connection does not see them.
    EXPECT_EQ(prueba::ConsultaEnBase(Archivo(), QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE name LIKE '#%'")),
              QStringList{"0"});
    Connection otra;
    otra.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;"));
    try {
        otra.Execute(QStringLiteral("SELECT * FROM #T"));
        ADD_FAILURE() << "#T seen from another connection";
    } catch (const ErrorVB&) {
        EXPECT_EQ(otra.Errors().Item(0).NativeError, 208);
    }
    // The same script runs again on a new connection, and DROP TABLE removes them.
    otra.Execute(script);
    otra.Execute(QStringLiteral("DROP TABLE #T DROP TABLE IF EXISTS ##G DROP TABLE tempdb..#C"));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM #T"), QStringList{"1"});
}

// 3. Money is kept at four decimals, stored or computed; DECIMAL at its scale.
TEST_F(DialectoServidor, DineroACuatroDecimales) {
    casos::CorreCasos(cn, {
        {"stored", {"UPDATE V_MV_CPTE SET IMPORTE = 1 / 0.21, PorcDescuento1 = 10.123456 WHERE TC = 'TK'"},
         "SELECT IMPORTE, PorcDescuento1, COUNT(*) FROM V_MV_CPTE WHERE IMPORTE = 4.7619 AND PorcDescuento1 = 10.1235 "
         "GROUP BY IMPORTE, PorcDescuento1", {"4.7619\t10.1235\t1"}},
        {"inserted, half away from zero", {"INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, SECUENCIA, IDARTICULO, CANTIDAD, COSTO) "
                                           "VALUES ('Z', '1', 1, 'A', 1, 2.00005), ('Z', '1', 2, 'A', 1, -2.00005)"},
         "SELECT COSTO FROM V_MV_CpteInsumos WHERE TC = 'Z' AND COSTO IN (2.0001, -2.0001)", {"2.0001", "-2.0001"}},
        {"computed", {"SELECT CAST(10 AS money) / 3, CAST(10 AS money) / 3 * 3, CONVERT(MONEY, 1) / 8, IMPORTE / 3 * 3, "
                      "CAST(2.675 AS money) FROM V_MV_CPTE WHERE TC = 'FC' AND IMPORTE = 121"},
         nullptr, {"3.3333\t9.9999\t0.125\t120.9999\t2.675"}},
    });
    auto rs = cn.Execute(QStringLiteral("SELECT CAST(10 AS money) / 3 AS Q"));
    EXPECT_EQ(rs->Fields(0).Type(), tipo::Moneda);
    EXPECT_EQ(Nativo("SELECT CAST('diez' AS money)"), 235);
    // A text that is no amount is refused where it is stored, as the server refuses it.
    EXPECT_EQ(Nativo("UPDATE V_MV_CPTE SET IMPORTE = 'diez' WHERE TC = 'TK'"), 235);
    EXPECT_EQ(Nativo("UPDATE V_MV_CPTE SET PorcDescuento1 = 'diez' WHERE TC = 'TK'"), 8114);
    EXPECT_EQ(Filas("SELECT IMPORTE FROM V_MV_CPTE WHERE TC = 'TK'"), QStringList{"4.7619"});
}

// 4. Each statement of a batch is translated against the catalogue as it stands when it runs.
TEST_F(DialectoServidor, CadaSentenciaConElCatalogoDeSuMomento) {
    auto rs = cn.Execute(QStringLiteral(
        "CREATE TABLE NUEVA (A VARCHAR(10), B VARCHAR(10), M MONEY)\r\nINSERT INTO NUEVA VALUES ('1', '2', 2.5)\r\n"
        "INSERT INTO NUEVA SELECT A + B, B, M / 3 FROM NUEVA\r\nALTER TABLE NUEVA ADD C VARCHAR(5)\r\n"
        "UPDATE NUEVA SET C = B + A\r\nSELECT SUM(M) AS S, MAX(A + C) AS X FROM NUEVA"));
    EXPECT_EQ(rs->Fields(0).Type(), tipo::Moneda);
    EXPECT_EQ(casos::Texto(rs->Fields(0).Value()), QStringLiteral("3.3333"));
    EXPECT_EQ(casos::Texto(rs->Fields(1).Value()), QStringLiteral("12212"));  // joined, compared as texts
    EXPECT_EQ(Filas("SELECT A, M, C FROM NUEVA ORDER BY A", 3), (QStringList{"1\t2.5\t21", "12\t0.8333\t212"}));
}

// 5. Text columns of created tables compare as the server's default collation does.
TEST_F(DialectoServidor, TablasCreadasSinDistinguirMayusculasNiBlancos) {
    cn.Execute(QStringLiteral("CREATE TABLE C5 (K VARCHAR(10) PRIMARY KEY, V NVARCHAR(10), W VARCHAR(5) COLLATE Modern_Spanish_CI_AS)\r\n"
                              "INSERT INTO C5 VALUES ('abc', 'x', 'a'), ('b', 'X', 'A '), ('c', 'x  ', 'b')"));
    EXPECT_EQ(Nativo("INSERT INTO C5 (K) VALUES ('ABC  ')"), 2627);
    casos::CorreCasos(cn, {
        {"DISTINCT, GROUP BY", {"SELECT COUNT(DISTINCT V), COUNT(DISTINCT W) FROM C5"}, nullptr, {"1\t2"}},
        {"IN, join", {"SELECT COUNT(*) FROM C5 A JOIN C5 B ON A.V = B.V WHERE A.K IN ('ABC', 'B ')"}, nullptr, {"6"}},
        {"ORDER BY", {"SELECT K FROM C5 ORDER BY W DESC, K"}, nullptr, {"c", "abc", "b"}},
        {"UNION", {"SELECT COUNT(*) FROM (SELECT V FROM C5 UNION SELECT W FROM C5) U"}, nullptr, {"3"}},
        {"SELECT INTO", {"SELECT V, W INTO C5COPIA FROM C5", "SELECT COUNT(DISTINCT V), COUNT(DISTINCT W) FROM C5COPIA"},
         nullptr, {"1\t2"}},
    });
}

// 6. IF with a single statement or a block, and ELSE.
TEST_F(DialectoServidor, SiYSinoConSentenciasYBloques) {
    const char* kLee = "SELECT CLAVE, VALOR FROM TA_CONFIGURACION WHERE CLAVE LIKE 'R%'";
    casos::CorreCasos(cn, {
        {"false: ELSE only", {"IF 1 = 0 INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('R1', 'si') "
                              "ELSE INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('R1', 'no')"}, kLee, {"R1\tno"}},
        {"true: IF only", {"IF EXISTS (SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'R1') UPDATE TA_CONFIGURACION SET VALOR = 'a' "
                           "WHERE CLAVE = 'R1' ELSE DELETE FROM TA_CONFIGURACION"}, kLee, {"R1\ta"}},
        {"unknown is not true", {"IF NULL = NULL UPDATE TA_CONFIGURACION SET VALOR = 'b' WHERE CLAVE = 'R1' ELSE "
                                 "UPDATE TA_CONFIGURACION SET VALOR = 'c' WHERE CLAVE = 'R1'"}, kLee, {"R1\tc"}},
        {"blocks, ELSE IF", {"IF (SELECT COUNT(*) FROM MA_CUENTAS) > 100 BEGIN DELETE FROM TA_CONFIGURACION END\r\n"
                             "ELSE IF NOT EXISTS (SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'R1')\r\nBEGIN\r\n"
                             "  DELETE FROM TA_CONFIGURACION\r\nEND\r\nELSE\r\nBEGIN\r\n"
                             "  UPDATE TA_CONFIGURACION SET VALOR = 'd' WHERE CLAVE = 'R1'\r\n"
                             "  IF 2 > 1 BEGIN INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('R2', 'e') END\r\n"
                             "  ELSE INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('R3', 'f')\r\nEND\r\n"
                             "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('R4', 'g')"},
         kLee, {"R1\td", "R2\te", "R4\tg"}},
        {"@@TRANCOUNT", {"BEGIN TRANSACTION\r\nUPDATE TA_CONFIGURACION SET VALOR = 'h' WHERE CLAVE = 'R4'\r\n"
                         "IF @@ROWCOUNT = 1 AND @@TRANCOUNT > 0 COMMIT TRANSACTION ELSE ROLLBACK TRANSACTION"},
         "SELECT VALOR, @@TRANCOUNT FROM TA_CONFIGURACION WHERE CLAVE = 'R4'", {"h\t0"}},
    });
    // What SQL Server would not compile runs no part of the batch.
    CorreFallas({
        {"DELETE FROM TA_CONFIGURACION ELSE DELETE FROM MA_CUENTAS", 156, "SELECT COUNT(*) FROM TA_CONFIGURACION", {"5"}},
        {"DELETE FROM TA_CONFIGURACION END", 156, "SELECT COUNT(*) FROM TA_CONFIGURACION", {"5"}},
        {"DELETE FROM TA_CONFIGURACION IF 1 = 1 BEGIN DELETE FROM MA_CUENTAS", 102, "SELECT COUNT(*) FROM TA_CONFIGURACION", {"5"}},
        {"DELETE FROM TA_CONFIGURACION BEGIN TRY SELECT 1 END TRY BEGIN CATCH SELECT 2 END CATCH", 40517,
         "SELECT COUNT(*) FROM TA_CONFIGURACION", {"5"}},
        {"DECLARE @N INT", 40517},
        {"DELETE FROM TA_CONFIGURACION WHERE CLAVE = @CLAVE", 137, "SELECT COUNT(*) FROM TA_CONFIGURACION", {"5"}},
        {"WHILE 1 = 0 DELETE FROM TA_CONFIGURACION", 40517},
    });
}

// 7. SQL Server's language-neutral date literals compare and store as dates.
TEST_F(DialectoServidor, FechasNeutras) {
    casos::CorreCasos(cn, {
        {"yyyymmdd", {"SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA = '20240315'"}, nullptr, {"3"}},
        {"ISO with T", {"SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA BETWEEN '2024-03-15T00:00:00' AND '20240318 23:59'"},
         nullptr, {"6"}},
        {"IN", {"SELECT COUNT(*) FROM V_MV_CPTE WHERE FECHA IN ('20240315', '18/03/2024')"}, nullptr, {"2"}},
        {"stored", {"UPDATE MV_ASIENTOS SET FECHA = '20240319' WHERE TC = 'TK'",
                    "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('F1', '20240102')"},
         "SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA = '19/03/2024'", {"2"}},
        {"beside dates", {"UPDATE MV_ASIENTOS SET FECHASUBDIARIO = CASE WHEN SECUENCIA = 1 THEN '21/03/2024' ELSE FECHA END "
                          "WHERE TC = 'TK'"},
         "SELECT FECHASUBDIARIO FROM MV_ASIENTOS WHERE TC = 'TK'", {"2024-03-21 00:00:00", "2024-03-19 00:00:00"}},
        {"COALESCE", {"SELECT COUNT(*) FROM MV_ASIENTOS WHERE COALESCE(FECHAHORA_GRABACION, '18/03/2024') = FECHA"}, nullptr, {"3"}},
        // Into or against a text it stays the text it is.
        {"a text", {"SELECT VALOR FROM TA_CONFIGURACION WHERE VALOR = '20240102'"}, nullptr, {"20240102"}},
    });
}

// 8. LIKE: sets and ranges in brackets, escaped wildcards, case, and the value's trailing blanks.
TEST_F(DialectoServidor, ComoConConjuntosRangosYEscapes) {
    cn.Execute(QStringLiteral("CREATE TABLE #L (V VARCHAR(20))\r\nINSERT INTO #L VALUES ('L1'), ('L2'), ('LA'), ('50%'), "
                              "('50x'), ('a_b'), ('axb'), ('abc   '), ('PEÑA'), ('Bravo')"));
    const std::vector<std::pair<const char*, QStringList>> casos = {
        {"V LIKE 'L[12]'", {"L1", "L2"}},
        {"V LIKE 'L[^1]%'", {"L2", "LA"}},
        {"V LIKE '[a-c]%' AND V NOT LIKE 'a%'", {"Bravo"}},
        {"V LIKE '50[%]'", {"50%"}},
        {"V LIKE '50!%' ESCAPE '!'", {"50%"}},
        {"V LIKE 'a[_]b'", {"a_b"}},
        {"V LIKE 'a_b'", {"a_b", "axb"}},
        {"V LIKE 'abc'", {"abc   "}},
        {"V LIKE 'abc  _'", {"abc   "}},
        {"V LIKE 'peña'", {"PEÑA"}},
        {"V LIKE 'L%' AND V NOT LIKE '%[0-9]'", {"LA"}},
    };
    for (const auto& [condicion, esperado] : casos) {
        SCOPED_TRACE(condicion);
        QStringList filas = Filas(QStringLiteral("SELECT V FROM #L WHERE ") + QString::fromUtf8(condicion));
        filas.sort();
        QStringList e = esperado;
        e.sort();
        EXPECT_EQ(filas, e);
    }
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM #L WHERE 'abc' LIKE 'abc '"), QStringList{"0"});  // the pattern's blanks count
    EXPECT_EQ(Nativo("SELECT * FROM #L WHERE V LIKE 'a' ESCAPE '!!'"), 506);
}

// 9. Errors SQL Server raises where SQLite would give a value.
TEST_F(DialectoServidor, ErroresQueNoSonValores) {
    CorreFallas({
        {"SELECT 1/0", 8134},
        {"SELECT 5 % 0", 8134},
        {"SELECT IMPORTE / (ANULADA - ANULADA) FROM V_MV_CPTE", 8134},
        {"UPDATE V_MV_CPTE SET IMPORTE = IMPORTE / ANULADA", 8134, "SELECT SUM(IMPORTE) FROM V_MV_CPTE", {"191.5"}},
        {"SELECT CAST('abc' AS int)", 245},
        {"SELECT CONVERT(INT, '12.5')", 245},
        {"SELECT 'abc' + 5", 245},
        {"SELECT CONVERT(INT, '99999999999')", 248},
        {"SELECT CAST('x1' AS float)", 8114},
        {"SELECT CAST('' AS decimal(10, 2))", 8114},
        {"SELECT CAST('31/02/2024' AS datetime)", 241},
        {"SELECT 'a' - 'b'", 8117},
        {"SELECT OBJECT_ID('T')", 195},
    });
    casos::CorreCasos(cn, {
        {"what converts", {"SELECT CAST(' 12 ' AS int), CAST('' AS int), CONVERT(FLOAT, '1e3'), CAST('-7' AS bigint), "
                           "IMPORTE / 2, CAST('' AS money), CAST(' ' AS float), CAST('1.25' AS decimal(5, 1)) "
                           "FROM V_MV_CPTE WHERE TC = 'TK'"}, nullptr, {"12\t0\t1000\t-7\t5\t0\t0\t1.3"}},
    });
}

// 10. A text stays a text: CONVERT to VARCHAR of a date, and a date-like literal in a select list.
TEST_F(DialectoServidor, TiposDeLosResultados) {
    auto rs = cn.Execute(QStringLiteral("SELECT CONVERT(varchar(19), FECHA, 120) AS F, '15/03/2024' AS T, LEN('15/03/2024') AS L, "
                                        "CONVERT(DATETIME, '15/03/2024') AS D FROM MV_ASIENTOS WHERE TC = 'TK' AND SECUENCIA = 1"));
    EXPECT_EQ(rs->Fields(QStringLiteral("F")).Type(), tipo::Texto);
    EXPECT_EQ(rs->Fields(QStringLiteral("F")).Value(), Valor(QStringLiteral("2024-03-20 00:00:00")));
    EXPECT_EQ(rs->Fields(QStringLiteral("T")).Value(), Valor(QStringLiteral("15/03/2024")));
    EXPECT_EQ(rs->Fields(QStringLiteral("L")).Value(), Valor(qint64{10}));
    EXPECT_EQ(rs->Fields(QStringLiteral("D")).Type(), tipo::FechaHora);
}

// 11. Numbers: AVG of whole numbers, ROUND to the left of the point, REPLACE without case,
// TOP n PERCENT, ISNULL of the first argument's type and length, '10' + 5.
TEST_F(DialectoServidor, NumerosComoElServidor) {
    cn.Execute(QStringLiteral("CREATE TABLE #N (I INT, V VARCHAR(3), M MONEY)\r\nINSERT INTO #N VALUES (NULL, NULL, NULL)"));
    casos::CorreCasos(cn, {
        {"AVG", {"SELECT AVG(SECUENCIA), AVG(IMPORTE) FROM MV_ASIENTOS WHERE SECUENCIA < 3 OR TC = 'FC'"}, nullptr,
         {"1\t112.8929"}},
        {"ROUND", {"SELECT ROUND(125, -1), ROUND(-125, -1), ROUND(748.58, -2), ROUND(748.58, -4), ROUND(1234.5678, 2, 1), "
                   "ROUND(2.5, 0), ROUND(1.005, 2)"}, nullptr, {"130\t-130\t700\t0\t1234.56\t3\t1.01"}},
        {"REPLACE", {"SELECT REPLACE('Hola MUNDO mundo', 'mundo', 'x')"}, nullptr, {"Hola x x"}},
        {"TOP PERCENT", {"SELECT TOP 50 PERCENT CODIGO FROM MA_CUENTAS ORDER BY CODIGO"}, nullptr,
         {"1101", "1103010001", "1103019999", "110501", "2101010001"}},
        {"TOP (n) PERCENT, a fraction of a row", {"SELECT TOP (1) PERCENT CODIGO FROM MA_CUENTAS ORDER BY CODIGO DESC"}, nullptr,
         {"5301"}},
        {"ISNULL", {"SELECT ISNULL(I, 2.7), ISNULL(V, 'abcdef'), ISNULL(M, 1.23456), ISNULL(V, 12345) FROM #N"}, nullptr,
         {"2\tabc\t1.2346\t*"}},
        {"text and number", {"SELECT '10' + 5, 5 + '10', '1' + '0', '3' * 2, CODIGO + 1 FROM MA_CUENTAS WHERE CODIGO = '4101'"},
         nullptr, {"15\t15\t10\t6\t4102"}},
    });
    auto rs = cn.Execute(QStringLiteral("SELECT AVG(SECUENCIA) AS A, ISNULL(I, 2.7) AS N FROM MV_ASIENTOS, #N"));
    EXPECT_EQ(rs->Fields(QStringLiteral("A")).Type(), tipo::Entero);
    EXPECT_EQ(rs->Fields(QStringLiteral("N")).Type(), tipo::Entero);
    EXPECT_EQ(Nativo("SELECT TOP 101 PERCENT * FROM MA_CUENTAS"), 1031);
}

// Statements nested deeper than SQL Server compiles are refused at once, with its error; up
// to the limits the work stays linear in the statement's length.
TEST_F(DialectoServidor, AnidamientoLimitadoYTrabajoLineal) {
    prueba::RelojCpu reloj;
    const qint64 limite = 3000 * prueba::FactorSanitizador;
    EXPECT_EQ(Nativo(QStringLiteral("SELECT ") + QString(35000, '(') + "1" + QString(35000, ')')), 191);
    QString convert = QStringLiteral("1");
    for (int i = 0; i < 3000; ++i) convert = QStringLiteral("CONVERT(INT, ISNULL(") + convert + QStringLiteral(", 0))");
    EXPECT_EQ(Nativo(QStringLiteral("SELECT ") + convert), 191);
    QString caso = QStringLiteral("1");
    for (int i = 0; i < 11; ++i) caso = QStringLiteral("CASE WHEN 1 = 1 THEN ") + caso + QStringLiteral(" END");
    EXPECT_EQ(Nativo(QStringLiteral("SELECT ") + caso), 125);
    QString si = QStringLiteral("SELECT 1");
    for (int i = 0; i < 40; ++i) si = QStringLiteral("IF 1 = 1 ") + si;
    EXPECT_EQ(Nativo(si), 191);
    EXPECT_EQ(Nativo(QStringLiteral("SELECT ") + QStringLiteral("- ").repeated(35000) + "1"), 191);  // SQLite's own limit
    EXPECT_LT(reloj.Transcurrido(), limite);

    // At the limits: the nesting runs, and a long statement of many conversions runs quickly.
    convert = QStringLiteral("IMPORTE");
    for (int i = 0; i < 12; ++i) convert = QStringLiteral("CONVERT(MONEY, ISNULL(") + convert + QStringLiteral(", 0))");
    EXPECT_EQ(Filas(QStringLiteral("SELECT ") + convert + QStringLiteral(" FROM V_MV_CPTE WHERE TC = 'TK'")), QStringList{"10"});
    QStringList muchas;
    for (int i = 0; i < 1500; ++i) muchas << QStringLiteral("CONVERT(INT, ISNULL(SECUENCIA, %1)) + CAST('%1' AS INT)").arg(i);
    reloj.Reinicia();
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE 0 IN (") + muchas.join(QLatin1String(", ")) + ")"),
              QStringList{"0"});
    QStringList subconsultas;
    for (int i = 0; i < 3000; ++i) subconsultas << QStringLiteral("(SELECT TOP 1 N = 'k%1' FROM MA_CUENTAS)").arg(i);
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE CODIGO IN (") + subconsultas.join(QLatin1String(", ")) + ")"),
              QStringList{"0"});
    EXPECT_LT(reloj.Transcurrido(), limite);
}

}  // namespace
}  // namespace kv::ado
