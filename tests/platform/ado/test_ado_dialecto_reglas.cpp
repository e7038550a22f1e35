// Rules of the SQL Server dialect beyond the forms the program sends today, which the later
// checks and any statement typed into kv_sql may send: LEFT/RIGHT and the string functions,
// STR, ROUND, CAST and CONVERT, ISDATE, IIF and CASE, dates as users type them, UPDATE and
// DELETE over joins, SELECT ... INTO, and the types of computed columns (SUM of money).
#include "casos_dialecto.h"
#include "empresa_dialecto.h"

#include "comun/base_demo.h"

namespace kv::ado {
namespace {

using casos::Caso;

class ReglasDelDialecto : public EmpresaDialecto {};

TEST_F(ReglasDelDialecto, FuncionesYFormasDeSentencia) {
    const QStringList kSinFilas;
    const std::vector<Caso> casos = {
        {"LEFT, RIGHT", {"SELECT LEFT(IDCOMPROBANTE, 4), RIGHT(IDCOMPROBANTE, 1) + '-', LEFT('ab', 5), RIGHT(NULL, 1) "
                         "FROM V_MV_CPTE WHERE TC = 'TK'"}, nullptr, {"0002\tB-\tab\tNULL"}},
        {"LEFT JOIN", {"SELECT COUNT(*) FROM V_MV_CPTE V LEFT JOIN V_MV_CpteInsumos I ON I.TC = V.TC AND "
                       "I.IDCOMPROBANTE = V.IDCOMPROBANTE"}, nullptr, {"3"}},
        {"texts", {"SELECT SUBSTRING('ABCDEF', 2, 3), STUFF('abcdef', 2, 3, 'X'), REPLACE('a-b-c', '-', '+'), UPPER('peña'), "
                   "LEN('ab  '), CHARINDEX('b', 'abcb', 3), LTRIM(RTRIM('  x  ')) + '|', SPACE(2) + REPLICATE('0', 3)"}, nullptr,
         {"BCD\taXef\ta+b+c\tPEÑA\t2\t4\tx|\t  000"}},
        {"STR", {"SELECT STR(12.5), STR(-3.14159, 8, 3), STR(1234567, 5), STR(IMPORTE, 10, 2) FROM V_MV_CPTE WHERE TC = 'TK'"},
         nullptr, {"        13\t  -3.142\t*****\t     10.00"}},
        {"ROUND", {"SELECT ROUND(2.5, 0), ROUND(-2.5, 0), ROUND(1.005, 2), ROUND(IMPORTE / 3, 2) FROM V_MV_CPTE WHERE TC = 'TK'"},
         nullptr, {"3\t-3\t1.01\t3.33"}},
        {"CAST, CONVERT", {"SELECT CAST('12' AS INT) + 1, CAST(12.7 AS INT), CONVERT(INT, '7'), CONVERT(VARCHAR(3), 'abcdef'), "
                           "CONVERT(NVARCHAR, FECHA, 103), CONVERT(VARCHAR(10), FECHA, 112), CONVERT(DATETIME, '20/03/2024 10:15', 103), "
                           "CONVERT(MONEY, '12.34567'), CONVERT(DECIMAL(10,2), 1.005), CONVERT(FLOAT, NUMERO) FROM MV_ASIENTOS "
                           "WHERE TC = 'TK' AND SECUENCIA = 1"}, nullptr,
         {"13\t12\t7\tabc\t20/03/2024\t20240320\t2024-03-20 10:15:00\t12.3457\t1.01\t1"}},
        {"ISDATE, IIF, CASE", {"SELECT ISDATE('31/02/2024'), ISDATE('29/02/2024 10:00'), ISDATE('abc'), IIF(IMPORTE > 5, 'G', 'C'), "
                               "CASE WHEN IMPORTE > 100 THEN 'alto' ELSE 'bajo' END, CASE TC WHEN 'tk' THEN 'ticket' ELSE 'otro' END "
                               "FROM V_MV_CPTE WHERE TC = 'TK'"}, nullptr, {"0\t1\t0\tG\tbajo\tticket"}},
        {"GROUP BY, HAVING", {"SELECT CUENTA, COUNT(*) AS N, SUM(IMPORTE) FROM MV_ASIENTOS GROUP BY CUENTA HAVING COUNT(*) > 2 "
                              "ORDER BY CUENTA"}, nullptr, {"2101010001\t3\t600", "4101\t3\t159.5", "5101\t3\t600"}},
        // Dates as users type them; a date turned into a text compares as that text.
        {"dates", {"SELECT COUNT(*) FROM MV_ASIENTOS WHERE FECHA BETWEEN '15/3/2024' AND '18.03.2024'"}, nullptr, {"6"}},
        {"date text", {"SELECT COUNT(*) FROM MV_ASIENTOS WHERE CONVERT(VARCHAR(10), FECHA, 103) = '20/03/2024'"}, nullptr, {"2"}},
        {"date parts", {"SELECT DATEADD(day, 1, FECHA), DATEDIFF(month, '15/01/2024', FECHA), DATEPART(month, FECHA), DAY(FECHA) "
                        "FROM MV_ASIENTOS WHERE TC = 'TK' AND SECUENCIA = 1"}, nullptr, {"2024-03-21 00:00:00\t2\t3\t20"}},
        {"text column", {"INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('FECHA1', '01/02/2024', 'DATOS')"},
         "SELECT CLAVE, VALOR FROM TA_CONFIGURACION WHERE VALOR = '01/02/2024' AND VALOR LIKE '01/02/2024' AND Grupo = 'datos'",
         {"FECHA1\t01/02/2024"}},
        // UPDATE over a join: by the target's alias, with the LEFT JOIN's rows kept.
        {"UPDATE alias FROM", {"UPDATE V SET V.IMPORTE_S_IVA = V.IMPORTE - A.LIVA_IMPIVA FROM V_MV_CPTE V INNER JOIN MV_ASIENTOS A "
                               "ON A.TC = V.TC AND A.SUCURSAL + A.NUMERO + A.LETRA = V.IDCOMPROBANTE AND A.SECUENCIA = 1 "
                               "WHERE V.TC = 'FC'"},
         "SELECT IDCOMPROBANTE, IMPORTE_S_IVA FROM V_MV_CPTE", {"000100000001A\t100", "000100000003A\t52", "000200000001B\t8.26"}},
        {"UPDATE LEFT JOIN", {"UPDATE V_MV_CPTE SET IDVENDEDOR = ISNULL(I.IDUNIDAD, 'SIN') FROM V_MV_CPTE LEFT JOIN V_MV_CpteInsumos I "
                              "ON I.TC = V_MV_CPTE.TC AND I.IDCOMPROBANTE = V_MV_CPTE.IDCOMPROBANTE"},
         "SELECT IDCOMPROBANTE, IDVENDEDOR FROM V_MV_CPTE", {"000100000001A\tUN", "000100000003A\tSIN", "000200000001B\tSIN"}},
        {"UPDATE FROM other", {"UPDATE MV_ASIENTOS SET CONCEPTO = C.NOMBRE FROM V_MV_CPTE C WHERE C.TC = MV_ASIENTOS.TC AND "
                               "C.IDCOMPROBANTE = MV_ASIENTOS.SUCURSAL + MV_ASIENTOS.NUMERO + MV_ASIENTOS.LETRA AND MV_ASIENTOS.SECUENCIA = 1"},
         "SELECT NUMERO, CONCEPTO FROM MV_ASIENTOS WHERE SECUENCIA = 1 AND TIPO_REG = 'V'",
         {"00000001\tCLIENTE UNO S.A.", "00000003\tCLIENTE UNO S.A.", "00000001\tCONSUMIDOR FINAL"}},
        {"DELETE alias FROM", {"DELETE A FROM V_MV_CPTEACCIONES A INNER JOIN V_MV_CPTE V ON V.TC = A.TC AND "
                               "V.IDCOMPROBANTE = A.IdComprobante WHERE V.USUARIO = 'ana'"},
         "SELECT COUNT(*) FROM V_MV_CPTEACCIONES", {"0"}},
        {"DELETE FROM FROM", {"DELETE FROM TA_TAREAS FROM TA_TAREAS T INNER JOIN TA_USUARIOS U ON U.NOMBRE = T.USUARIO "
                              "WHERE U.Administrador = 0"}, "SELECT COUNT(*) FROM TA_TAREAS", {"0"}},
        {"DELETE without FROM", {"DELETE TA_MENU WHERE Clave = 'cont01'"}, "SELECT COUNT(*) FROM TA_MENU", {"0"}},
        {"SELECT INTO #", {"SELECT TC, IDCOMPROBANTE, IMPORTE INTO #CPTES FROM V_MV_CPTE WHERE ANULADA = 0",
                           "SELECT COUNT(*), SUM(IMPORTE) FROM #CPTES"}, nullptr, {"2\t181.5"}},
        {"SELECT INTO", {"SELECT * INTO COPIA_CUENTAS FROM MA_CUENTAS WHERE CONFIDENCIAL = 1"},
         "SELECT CODIGO FROM COPIA_CUENTAS", {"5301"}},
    };
    casos::CorreCasos(cn, casos);
}

// SQL Server gives money for a sum of money, for money plus or minus money and for money
// times or over a whole number: exact values of type 6, never 0.30000000000000004.
TEST_F(ReglasDelDialecto, ColumnasCalculadasConElTipoDeSQLServer) {
    cn.Execute(QStringLiteral("INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, SECUENCIA, IDARTICULO, CANTIDAD, COSTO) "
                              "VALUES ('X', '1', 1, 'A', 1, 0.1), ('X', '1', 2, 'A', 1, 0.2)"));
    auto rs = cn.Execute(QStringLiteral(
        "SELECT SUM(COSTO), SUM(COSTO) * 2 AS DOBLE, COSTO * 1.5 AS FACTOR, COUNT(*) AS N, SUM(SECUENCIA) AS S, "
        "CASE WHEN COSTO > 0 THEN COSTO ELSE 0 END AS C FROM V_MV_CpteInsumos WHERE TC = 'X'"));
    EXPECT_EQ(rs->Fields(0).Name(), QString());  // an expression without alias has no name
    EXPECT_EQ(rs->Fields(0).Type(), tipo::Moneda);
    EXPECT_EQ(rs->Fields(0).Value(), Valor(Moneda::DesdeDiezmilesimos(3000)));
    EXPECT_EQ(rs->Fields(QStringLiteral("DOBLE")).Type(), tipo::Moneda);
    EXPECT_EQ(rs->Fields(QStringLiteral("DOBLE")).Value(), Valor(Moneda::DesdeDiezmilesimos(6000)));
    EXPECT_EQ(rs->Fields(QStringLiteral("FACTOR")).Type(), tipo::Doble);  // money times a decimal: a number
    EXPECT_EQ(rs->Fields(QStringLiteral("N")).Type(), tipo::Entero);
    EXPECT_EQ(rs->Fields(QStringLiteral("S")).Type(), tipo::Entero);
    EXPECT_EQ(rs->Fields(QStringLiteral("C")).Type(), tipo::Moneda);

    // Ten thousand cents add up to exactly one hundred.
    cn.Execute(QStringLiteral("WITH n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 10002) "
                              "INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, SECUENCIA, IDARTICULO, CANTIDAD, COSTO) "
                              "SELECT 'Y', '1', i, 'A', 1, 0.01 FROM n"));
    rs = cn.Execute(QStringLiteral("SELECT SUM(COSTO) AS TOTAL FROM V_MV_CpteInsumos WHERE TC = 'Y'"));
    EXPECT_EQ(rs->Fields(QStringLiteral("TOTAL")).Value(), Valor(Moneda::DesdeDiezmilesimos(1000000)));

    // A view's computed money column (the entries' imbalance), alone and summed.
    rs = cn.Execute(QStringLiteral("SELECT * FROM VT_ASIENTOS_SALDO WHERE TC = 'TK'"));
    EXPECT_EQ(rs->Fields(QStringLiteral("SALDO")).Type(), tipo::Moneda);
    EXPECT_EQ(rs->Fields(QStringLiteral("SALDO")).Value(), Valor(Moneda::DesdeDiezmilesimos(5000)));
    rs = cn.Execute(QStringLiteral("SELECT SUM(SALDO) AS SALDO, MAX(ABS(SALDO)) FROM dbo.VT_ASIENTOS_SALDO"));
    EXPECT_EQ(rs->Fields(0).Type(), tipo::Moneda);
    EXPECT_EQ(rs->Fields(0).Value(), Valor(Moneda::DesdeDiezmilesimos(25000)));
    EXPECT_EQ(rs->Fields(1).Type(), tipo::Moneda);

    // A view's column keeps its name as written, letters beyond ASCII included.
    rs = cn.Execute(QStringLiteral("SELECT VT_DETALLExLIBROIVA.Año, mes FROM VT_DETALLExLIBROIVA"));
    EXPECT_EQ(rs->Fields(0).Name(), QStringLiteral("Año"));
    EXPECT_EQ(rs->Fields(QStringLiteral("año")).Value(), Valor(qint64{2024}));
}

}  // namespace
}  // namespace kv::ado
