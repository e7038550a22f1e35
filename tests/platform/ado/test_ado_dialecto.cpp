// The SQL Server dialect on the embedded engine: each case is a form of statement the
// program sends, run on the demo schema, with the rows SQL Server would give. Statements
// that change data are checked by reading the rows back. The other forms of the
// program are in test_ado_dialecto_programa.cpp, further rules of the dialect
// (functions, UPDATE and DELETE over joins, SELECT INTO, typed sums) in test_ado_dialecto_reglas.cpp.
#include "casos_dialecto.h"
#include "comun/base_demo.h"
#include "comun/comun.h"
#include "platform/ado/ado.h"
#include "platform/ado/sqlite/dialecto.h"

namespace kv::ado {
namespace {

using casos::Texto;

// Each test gets a fresh folder with two empty bases: DEMO, which the connection opens, and
// VQ_ESTADISTICAS, which the cases reach only through three- and four-part names.
class Dialecto : public prueba::ConCarpeta {
protected:
    // Every row is written straight into the files through the prueba helpers before the
    // connection opens at the end, so the connection sees the finished data from its first
    // statement.
    void SetUp() override {
        archivo = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO"));
        // This base holds TimeOut = 45, while DEMO's own table gets TIMEOUT = 90 below. A case
        // that reads 45 therefore proves the name reached the other base and not the open one.
        const QString est = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("VQ_ESTADISTICAS"));
        prueba::EjecutaEnBase(est, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('TimeOut', '45')"));
        // The first voucher keeps the struct's default date and number, which the cases read back
        // as 2024-03-15 and 00000001. Its three lines balance: 121 on the first line against 100 +
        // 21 marked H.
        prueba::LineaAsiento l;
        // Only lines with livaTipo set land in LIBROIVAVENTAS. That gives one sales-book row per
        // voucher: 121, 50 and 10.
        l.livaTipo = QStringLiteral("VENTAS");
        l.cuenta = QStringLiteral("1101");
        l.importe = 121;
        l.netoGravado = 100;
        l.iva = 21;
        l.total = 121;
        prueba::InsertaLineaAsiento(archivo, l);
        // Clearing livaTipo keeps the next lines out of the sales book. The other fields stay, so
        // those lines still belong to the same voucher.
        l.livaTipo.clear();
        // The comma operator chains several assignments into one statement. Fields not named here
        // keep their values from the line before.
        l.secuencia = 2, l.cuenta = QStringLiteral("4101"), l.importe = 100, l.debeHaber = QStringLiteral("H");
        prueba::InsertaLineaAsiento(archivo, l);
        l.secuencia = 3, l.cuenta = QStringLiteral("2101"), l.importe = 21;
        prueba::InsertaLineaAsiento(archivo, l);
        // A second voucher, later, unbalanced, numbered without padding.
        l = {};
        // Number "10" has no padding, so text order and numeric order differ. ORDER BY NUMERO
        // gives 00000001, 10, 9, while ORDER BY CONVERT(FLOAT,NUMERO) gives 00000001, 9, 10.
        l.fecha = QStringLiteral("2024-03-20 00:00:00"), l.numero = QStringLiteral("10"), l.asiento = 2;
        // Its second line credits only 40 against 50, so this voucher does not balance.
        l.livaTipo = QStringLiteral("VENTAS"), l.cuenta = QStringLiteral("1101"), l.importe = 50, l.netoGravado = 40;
        prueba::InsertaLineaAsiento(archivo, l);
        l.livaTipo.clear();
        l.secuencia = 2, l.cuenta = QStringLiteral("4101"), l.importe = 40, l.debeHaber = QStringLiteral("H");
        prueba::InsertaLineaAsiento(archivo, l);
        // The reset drops every field back to its default, including secuencia, debeHaber and the
        // amounts left over from the second voucher.
        l = {};
        // The third voucher has a single line, dated between the other two, so date filters can
        // split the sales book 1 to 2.
        l.fecha = QStringLiteral("2024-03-18 00:00:00"), l.numero = QStringLiteral("9"), l.asiento = 3;
        l.livaTipo = QStringLiteral("VENTAS"), l.cuenta = QStringLiteral("1101"), l.importe = 10;
        prueba::InsertaLineaAsiento(archivo, l);
        // MONEDA ' 1 ' matches only after trimming. The stock row feeds kStock: 50*2 + 1 -
        // 50*10/100*2 - 0 (PorcDescuento2 is Null, so ISNULL makes it 0) - 50*5/100*2 = 101 - 10 -
        // 5 = 86.
        prueba::EjecutaEnBase(archivo, QStringLiteral(
            "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, MONEDA) VALUES "
            "('1101', 'Caja', 'EF', ' 1 '), ('1102', 'Caja chica', 'EF', '2'), ('4101', 'Ventas', NULL, '1');"
            "INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA) VALUES ('DEMO', 'KV');"
            "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('TIMEOUT', '90');"
            "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, NOMBRE, IMPORTE, IMPORTE_S_IVA, USUARIO, ANULADA, "
            "PorcDescuento1) VALUES ('FC', '000100000001A', '2024-03-15 00:00:00', '1101', 'Cliente', 121, 100, 'ANA', 0, 10),"
            "('NC', '000100000002A', '2024-03-16 00:00:00', '1101', 'Cliente', 50, 40, 'ANA', 1, NULL);"
            "INSERT INTO V_TA_Rubros VALUES ('R1', 'Rubro uno');"
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO) VALUES ('A1', 'Articulo', 'R1');"
            "INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, SECUENCIA, FECHA, IDArticulo, Cantidad, CantidadUD, "
            "IMPORTE_S_IVA, IMPUESTOS, DtoItem) VALUES ('FC', '000100000001A', 1, '2024-03-15 00:00:00', 'A1', 2, 2, 50, 1, 5)"));
        // The space before '=' in "Database =" is part of the connection string the open must
        // accept. The cases that use one-part names rely on it reaching DEMO.
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;"));
    }
    // Path of the DEMO file returned by CreaBaseVacia; the helpers in SetUp write rows through it.
    QString archivo;
    Connection cn;
};

// One statement to run and the rows it must give.
struct Caso {
    const char* sql;         // as the program sends it
    // When set, the rows of the statement itself are dropped and this query is run and compared
    // instead. That is how changes to data are checked.
    const char* lectura;     // read back afterwards (null: the statement's own rows)
    // The tab count of the first row sets how many columns are compared. With "DEMO", a SELECT *
    // on TA_USUARIOS is checked on its first column only.
    QStringList esperado;    // rows, fields separated by tabs
};

// Sent as one long statement, with CRLF breaks, N'..' literals, dbo.-qualified column names and a
// nested GROUP BY, because a C string in the table cannot hold it conveniently. An empty sql in a
// Caso selects it.
const QString kStock = QStringLiteral(
    "SELECT FECHA,TC, IDCOMPROBANTE, SUM(VALORVENTA) AS VALORVENTA FROM ( "
    "SELECT     ISNULL(dbo.V_MV_Cpte.FECHA, dbo.V_MV_Stock.FECHA) AS Fecha, dbo.V_MV_Stock.IDArticulo, dbo.V_MA_ARTICULOS.DESCRIPCION AS DescArticulo,\r\n"
    "                      dbo.V_MA_ARTICULOS.IDRUBRO, dbo.V_TA_Rubros.Descripcion AS DescRubro, SUM(dbo.V_MV_Stock.CantidadUD) AS Consumo,\r\n"
    "                      Sum (dbo.V_MV_Stock.IMPORTE_S_IVA * dbo.V_MV_Stock.Cantidad) + Sum(dbo.V_MV_Stock.IMPUESTOS)\r\n"
    "       - SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * ISNULL(dbo.V_MV_Cpte.PorcDescuento1, 0) / 100 * dbo.V_MV_Stock.Cantidad)\r\n"
    "                      - SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * ISNULL(dbo.V_MV_Cpte.PorcDescuento2, 0) / 100 * dbo.V_MV_Stock.Cantidad)\r\n"
    "                      - SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * dbo.V_MV_Stock.DtoItem / 100 * dbo.V_MV_Stock.Cantidad) AS ValorVenta, dbo.V_MV_Stock.IVARI,\r\n"
    "                      dbo.V_MV_Stock.TC, dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Cpte.IMPORTE_S_IVA, dbo.V_MV_Cpte.IMPORTE,\r\n"
    "                      SUBSTRING(dbo.V_MV_Stock.IDCOMPROBANTE, 1, 4) AS SUC, SUBSTRING(dbo.V_MV_Stock.IDCOMPROBANTE, 5, 8) AS NRO,\r\n"
    "                      SUBSTRING(dbo.V_MV_Stock.IDCOMPROBANTE, 13, 1) AS LET"
    " FROM         dbo.V_MV_Stock LEFT OUTER JOIN"
    "                      dbo.V_MA_ARTICULOS ON dbo.V_MV_Stock.IDArticulo = dbo.V_MA_ARTICULOS.IDARTICULO LEFT OUTER JOIN"
    "                      dbo.V_TA_Rubros ON dbo.V_MA_ARTICULOS.IDRUBRO = dbo.V_TA_Rubros.IdRubro LEFT OUTER JOIN"
    "                      dbo.V_MV_Cpte ON dbo.V_MV_Stock.TC = dbo.V_MV_Cpte.TC AND dbo.V_MV_Stock.IDCOMPROBANTE = dbo.V_MV_Cpte.IDCOMPROBANTE"
    " WHERE     (dbo.V_MV_Stock.Anulado = 0) AND (dbo.V_MV_Stock.TC = (N'FC')) AND (dbo.V_MV_Stock.IdComprobante = (N'000100000001A')) AND"
    " (dbo.V_MV_Cpte.Complementario = 0) AND (dbo.V_MV_Cpte.EnComodato = 0 OR dbo.V_MV_Cpte.EnComodato IS NULL)"
    " GROUP BY dbo.V_MV_Cpte.FECHA, dbo.V_MV_Stock.FECHA, dbo.V_MV_Stock.IDArticulo, dbo.V_MV_Stock.IVARI, dbo.V_MV_Stock.TC,"
    "                      dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Cpte.IMPORTE_S_IVA, dbo.V_MV_Cpte.IMPORTE, dbo.V_TA_Rubros.Descripcion,"
    "                      dbo.V_MA_ARTICULOS.Descripcion , dbo.V_MA_ARTICULOS.IDRUBRO"
    ") A GROUP BY FECHA,TC, IDCOMPROBANTE ");

// All cases run in order on one connection, so their changes carry over. The INSERT of CLAVE1 and
// its DELETE leave one row (TIMEOUT) for the count. The script case then adds NUEVA next to it.
TEST_F(Dialecto, LasFormasQueElProgramaEnvia) {
    const QString f1 = QStringLiteral("2024-03-15 00:00:00");
    // Cases that change data come last, after every read of the same tables.
    const Caso casos[] = {
        // Look-ups of the data layer: TOP, with(nolock), trimmed and untrimmed keys.
        {"SELECT TOP 1  * FROM TA_USUARIOS with(nolock)  WHERE LTRIM(RTRIM(NOMBRE)) ='demo'", nullptr, {"DEMO\tKV"}},
        {"SELECT * FROM TA_USUARIOS with(nolock)   WHERE NOMBRE ='DEMO  '", nullptr, {"DEMO"}},
        {"Select * from ta_usuarios  with(nolock)  where Nombre = 'Demo'", nullptr, {"DEMO"}},
        {"SELECT VALOR, valoraux FROM TA_CONFIGURACION WITH (NOLOCK)  WHERE CLAVE = 'timeout'", nullptr, {"90\tNULL"}},
        {"SELECT TOP 1 CODIGO FROM MA_CUENTAS WHERE MEDIODEPAGO = 'EF' AND RTRIM( LTRIM(MONEDA)) = '1'", nullptr, {"1101"}},
        {"SELECT TOP 2 CODIGO FROM MA_CUENTAS ORDER BY CODIGO DESC", nullptr, {"4101", "1102"}},
        {"SELECT MAX(CODIGO) AS MAYOR FROM MA_CUENTAS WHERE  substring(ltrim(CODIGO),1,1)<>'4'", nullptr, {"1102"}},
        {"SELECT MIN(CODIGO) AS MENOR FROM MA_CUENTAS  with(nolock)  WHERE MONEDA = '2'", nullptr, {"1102"}},
        // Other databases of the server: three and four-part names, the open one by name.
        {"SELECT VALOR FROM VQ_ESTADISTICAS.dbo.TA_CONFIGURACION WHERE CLAVE = 'TimeOut'", nullptr, {"45"}},
        {"SELECT VALOR FROM SRV01.VQ_ESTADISTICAS.dbo.TA_CONFIGURACION with(nolock) WHERE CLAVE = 'TIMEOUT'", nullptr, {"45"}},
        {"SELECT VALOR FROM VQ_ESTADISTICAS..TA_CONFIGURACION", nullptr, {"45"}},
        {"SELECT dbo.TA_CONFIGURACION.VALOR FROM DEMO.dbo.TA_CONFIGURACION", nullptr, {"90"}},
        // Entries and books; day-first dates compare as dates.
        {"SELECT * FROM VT_ASIENTOS_SALDO ", nullptr,
         {f1 + "\tFC\t0001\t00000001", "2024-03-18 00:00:00\tFC\t0001\t9", "2024-03-20 00:00:00\tFC\t0001\t10"}},
        {"SELECT * FROM MV_ASIENTOS WHERE FECHA = '15/03/2024' AND TC='FC' AND SUCURSAL='0001' AND NUMERO='00000001' "
         "AND LETRA='A' ORDER BY SECUENCIA ASC", nullptr, {f1, f1, f1}},
        {"SELECT * From LIBROIVAVENTAS WHERE fecha >= '16/03/2024' and fecha <= '31/03/2024 23:59'", nullptr,
         {"2024-03-18 00:00:00", "2024-03-20 00:00:00"}},
        {"SELECT PERIODO, TIPO_REG, FECHA, TC, SUCURSAL, Numero , Letra From dbo.MV_ASIENTOS WHERE PERIODO =  2 "
         "GROUP BY TC, SUCURSAL, NUMERO, LETRA, PERIODO,  Tipo_Reg , Fecha ORDER BY NUMERO", nullptr,
         {"2\tV\t" + f1 + "\tFC\t0001\t00000001", "2\tV\t2024-03-20 00:00:00\tFC\t0001\t10", "2\tV\t2024-03-18 00:00:00\tFC\t0001\t9"}},
        {"SELECT FECHA,NUMERO,IMPORTE FROM LIBROIVAVENTAS WHERE SUCURSAL='0001' ORDER BY CONVERT(FLOAT,NUMERO) ASC", nullptr,
         {f1 + "\t00000001\t121", "2024-03-18 00:00:00\t9\t10", "2024-03-20 00:00:00\t10\t50"}},
        {"SELECT SUCURSAL FROM (SELECT SUCURSAL FROM LIBROIVAVENTAS WHERE SUCURSAL <> '' GROUP BY SUCURSAL,LETRA) AS A "
         "GROUP BY SUCURSAL ORDER BY SUCURSAL", nullptr, {"0001"}},
        {"SELECT SUCURSAL,LETRA FROM LIBROIVAVENTAS WHERE TC='FC'   GROUP BY SUCURSAL,LETRA ORDER BY SUCURSAL,LETRA", nullptr, {"0001\tA"}},
        // The stock value of a voucher: dbo. in three-part column names, ISNULL, N'..', SUBSTRING.
        {"", nullptr, {f1 + "\tFC\t000100000001A\t86"}},
        // "alias = expression" and CONVERT(INT, ...) in a select list, grouped and ordered.
        {"Select fecha,TC,IDCOMPROBANTE,cuenta,nombre,idvendedor,moneda, importe = CASE TC when  'NC' THEN importe * -1 "
         "ELSE IMPORTE END , USUARIO, CONVERT(INT,V_MV_CPTE.ANULADA) AS ANULADA from V_MV_CPTE  with(nolock) WHERE FECHA >= '01/03/2024' "
         "  GROUP BY fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe,moneda,USUARIO,V_MV_CPTE.IdVendedor,CONVERT(INT,V_MV_CPTE.ANULADA) "
         "order by FECHA,tc,idcomprobante,cuenta,nombre,USUARIO desc", nullptr,
         {f1 + "\tFC\t000100000001A\t1101\tCliente\tNULL\tNULL\t121\tANA\t0",
          "2024-03-16 00:00:00\tNC\t000100000002A\t1101\tCliente\tNULL\tNULL\t-50\tANA\t1"}},
        {"SELECT N = COUNT(*), 'x' = 1 FROM MA_CUENTAS", nullptr, {"3\t1"}},
        // "+" joins texts and adds numbers.
        {"SELECT SUCURSAL + '-' + NUMERO + LETRA, [NUMERO ASIENTO] + SECUENCIA, IMPORTE + 1 FROM MV_ASIENTOS "
         "WHERE SECUENCIA = 2 AND NUMERO = '10'", nullptr, {"0001-10A\t4\t41"}},
        {"SELECT LTRIM(V.TC) + V.IDCOMPROBANTE, V.IMPORTE + V.IMPORTE_S_IVA FROM V_MV_CPTE V WHERE V.TC = 'FC'", nullptr,
         {"FC000100000001A\t221"}},
        // "/" divides whole numbers only when both sides are whole; money stored whole still divides exactly.
        {"SELECT [NUMERO ASIENTO] / 2, IMPORTE / 8, IMPORTE * 5 / 100 FROM MV_ASIENTOS WHERE SECUENCIA = 1 AND NUMERO = '10'",
         nullptr, {"1\t6.25\t2.5"}},
        // Functions of the dialect.
        {"select YEAR(FECHA), MONTH(FECHA), DAY(FECHA), LEN('ab  '), CHARINDEX('b', 'ABC'), LEN(SPACE(3)), "
         "REPLICATE('0', 3) + '7', SIGN(-5), ABS(-2.5) FROM MV_ASIENTOS WHERE SECUENCIA = 3", nullptr,
         {"2024\t3\t15\t2\t2\t0\t0007\t-1\t2.5"}},
        {"SELECT CONVERT(NVARCHAR, FECHA, 103), CONVERT(VARCHAR(8), FECHA, 112), DATEDIFF(day, '01/03/2024', FECHA), "
         "DATEADD(month, 1, FECHA) FROM MV_ASIENTOS WHERE SECUENCIA = 3", nullptr,
         {"15/03/2024\t20240315\t14\t2024-04-15 00:00:00"}},
        {"SELECT COUNT(*) FROM MA_CUENTAS WHERE DESCRIPCION = 'CAJA  ' OR DESCRIPCION LIKE 'caja ch%'", nullptr, {"2"}},
        // Statements that change data, read back.
        {"UPDATE MV_ASIENTOS SET LIVA_IMPIVA = 21.5, LIVA_IMPNETOGRAV = 102.381 WHERE TC = 'FC' AND SUCURSAL = '0001' "
         "AND NUMERO = '00000001' AND LETRA = 'A' AND SECUENCIA = 1",
         "SELECT LIVA_IMPIVA, LIVA_IMPNETOGRAV FROM MV_ASIENTOS WHERE NUMERO = '00000001' AND SECUENCIA = 1", {"21.5\t102.381"}},
        {"UPDATE V_MV_CPTE SET ImporteIVA = 21.5, IMPORTE_S_IVA = 102.381 WHERE TC = 'FC' AND IDCOMPROBANTE = '000100000001A'",
         "SELECT ImporteIVA, IMPORTE_S_IVA FROM V_MV_CPTE WHERE TC = 'FC'", {"21.5\t102.381"}},
        {"UPDATE MV_ASIENTOS SET LIVA_ImpNetoGrav = 100, LIVA_ImpNetoNGrav = 0 where  (TC = 'FC') AND (SUCURSAL = '0001') "
         "AND (NUMERO = '00000001') AND (LETRA = 'A') AND (FECHA = '15/03/2024') AND [NUMERO ASIENTO] = 1 And SECUENCIA = 1 "
         "and cuenta = '1101'", "SELECT LIVA_IMPNETOGRAV FROM MV_ASIENTOS WHERE NUMERO = '00000001' AND SECUENCIA = 1", {"100"}},
        {"UPDATE MV_ASIENTOS SET FECHA = '19/03/2024' WHERE  TC  = 'FC' AND Sucursal = '0001' AND Numero = '10' AND "
         "Letra = 'A' AND Periodo = '2' AND Tipo_Reg = 'V'", "SELECT DISTINCT FECHA FROM MV_ASIENTOS WHERE NUMERO = '10'",
         {"2024-03-19 00:00:00"}},
        {"INSERT INTO TA_CONFIGURACION (CLAVE,VALOR,Grupo) VALUES ('CLAVE1','a''b',N'DATOS')",
         "SELECT CLAVE, VALOR, Grupo FROM TA_CONFIGURACION WHERE CLAVE = 'clave1'", {"CLAVE1\ta'b\tDATOS"}},
        {"DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CLAVE1'", "SELECT COUNT(*) FROM TA_CONFIGURACION", {"1"}},
        // Scripts: SET lines, GO, IF [NOT] EXISTS, a block, statements without ';'.
        {"SET NOCOUNT ON\r\nSET DATEFORMAT dmy\r\nSET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED\r\n"
         "IF NOT EXISTS (SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA') INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('NUEVA', 'a')\r\n"
         "GO\r\nIF EXISTS (SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA') UPDATE TA_CONFIGURACION SET VALOR = VALOR + 'b' WHERE CLAVE = 'NUEVA'\r\n"
         "IF EXISTS (SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'OTRA') BEGIN DELETE FROM TA_CONFIGURACION "
         "UPDATE TA_CONFIGURACION SET VALOR = 'no' END\r\nUPDATE TA_CONFIGURACION SET Grupo = 'G' WHERE CLAVE = 'NUEVA'",
         "SELECT CLAVE, VALOR, Grupo FROM TA_CONFIGURACION ORDER BY CLAVE", {"NUEVA\tab\tG", "TIMEOUT\t90\tNULL"}},
    };
    for (const Caso& c : casos) {
        // The first character decides: an empty sql takes kStock in its place.
        const QString sql = *c.sql ? QString::fromUtf8(c.sql) : kStock;
        // Any failure reported inside the loop is labelled with the statement text, since all
        // cases share one test.
        SCOPED_TRACE(sql.toStdString());
        // value(0) on an empty list gives an empty string. That counts as one field, so a case
        // never asks for zero columns.
        const int campos = static_cast<int>(c.esperado.value(0).count(QLatin1Char('\t'))) + 1;
        try {
            // A statement that returns no rows still goes through Execute here; when lectura is
            // set, its result is replaced on the next line.
            auto rs = cn.Execute(sql);
            if (c.lectura) rs = cn.Execute(QString::fromUtf8(c.lectura));
            // The rows are put into the same tab-joined form as esperado, cut to campos columns,
            // so the two lists compare line by line.
            QStringList filas = casos::Filas(*rs, {}, campos), esperado = c.esperado;
            // The test for ORDER BY looks at the sent statement, not at lectura. Every read-back
            // is therefore sorted, even the one that orders by CLAVE.
            if (!sql.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive) || c.lectura) {
                filas.sort();  // no order asked for: SQL Server promises none either
                esperado.sort();
            }
            // The rows are compared as one joined string, so a mismatch shows every row of both
            // sides in one message.
            EXPECT_EQ(filas.join(QLatin1Char('\n')).toStdString(), esperado.join(QLatin1Char('\n')).toStdString());
        } catch (const ErrorVB& e) {
            // A layer error fails only this case, with the server's description, and the loop goes
            // on. Later cases then see whatever data the failed one left.
            ADD_FAILURE() << e.Description.toStdString();
        }
    }
}

// getDate() must come back typed as a date-time, in the text form yyyy-MM-dd HH:mm:ss. Its value
// must be within five seconds of the local clock.
TEST_F(Dialecto, FechaDelServidorYTextosIntactos) {
    auto rs = cn.Execute(QStringLiteral("select  getDate() as fecha"));
    EXPECT_EQ(rs->Fields(QStringLiteral("fecha")).Type(), tipo::FechaHora);
    const QDateTime f = QDateTime::fromString(Texto(rs->Fields(0).Value()), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_LE(std::abs(f.secsTo(QDateTime::currentDateTime())), 5);
    // Nothing inside a quoted text is touched: hints, dbo., TOP, ISNULL, "+".
    const QString raro = QStringLiteral("with(nolock) dbo.T TOP 1 ISNULL( a = b + 'c' -- /*");
    // Quotes are doubled on a copy to make a valid SQL literal. raro itself stays unescaped for
    // the comparison below.
    cn.Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('R', '") + QString(raro).replace('\'', QLatin1String("''")) + "')");
    rs = cn.Execute(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'R'"));
    EXPECT_EQ(rs->Fields(0).Value(), Valor(raro));
}

// A refusal is an exception like the others: code that knows only std::exception (the step
// runner) still tells the server's text, not an unknown failure.
TEST(DialectoRechazo, ElRechazoLlegaComoExcepcionConElTextoDelServidor) {
    // The stubs answer an empty schema for any base and the text class for any column. Translation
    // thus runs without a database or connection.
    sqlite::ContextoDialecto contexto;
    contexto.esquemaDeBase = [](const QString&) { return QString(); };
    contexto.claseColumna = [](const QStringList&, const QString&) { return sqlite::clase::Texto; };
    try {
        // TOP with PERCENT over 100 must be refused during translation, before anything reaches
        // the engine.
        sqlite::TraduceSentencia(QStringLiteral("SELECT TOP 101 PERCENT * FROM MA_CUENTAS"), contexto);
        ADD_FAILURE() << "no se rechazó";
    } catch (const std::exception& e) {
        // The exception is caught only as std::exception. The cast proves its concrete type is
        // still Rechazo, carrying the native number.
        const auto* r = dynamic_cast<const sqlite::Rechazo*>(&e);
        ASSERT_NE(r, nullptr);
        // 1031 and the message below are what the caller shows as the server's own error for this
        // refusal.
        EXPECT_EQ(r->nativo, 1031);
        EXPECT_STREQ(e.what(), "Percent values must be between 0 and 100.");
    }
}

// Statements cut short (a parenthesis never closed, a select list that ends in a comma) are
// read and typed without a step outside their tokens; the first one is what the fuzzer found.
TEST(DialectoCortado, SentenciasCortadasSeLeenSinSalirseDeSusPiezas) {
    // Same stubs as above: no schema, every column text.
    sqlite::ContextoDialecto contexto;
    contexto.esquemaDeBase = [](const QString&) { return QString(); };
    contexto.claseColumna = [](const QStringList&, const QString&) { return sqlite::clase::Texto; };
    // The first entry is built with an explicit length of 53, so the embedded NUL characters stay
    // inside the QString instead of ending it. The others stop mid-parenthesis or right after a
    // comma.
    const QString cortadas[] = {
        QString::fromLatin1("SELECT TOP(0ISC, `\x01\0\0\x04L=\0th(2no\x9bloSE\0\0\0\0\0\0\0T NOCOUckN", 53),
        QStringLiteral("SELECT TOP(0"), QStringLiteral("SELECT a, ("), QStringLiteral("SELECT a,"),
        QStringLiteral("SELECT CASE WHEN (x"), QStringLiteral("SELECT DISTINCT TOP (1")};
    // Each cut statement goes through the whole path: split into statements, translated, and its
    // select columns typed.
    for (const QString& sql : cortadas) {
        SCOPED_TRACE(sql.toStdString());
        for (sqlite::Sentencia& s : sqlite::LeeScript(sql)) {
            // Only Normal statements are translated; other kinds produced by LeeScript are
            // skipped.
            if (s.clase != sqlite::Sentencia::Clase::Normal) continue;
            try {
                // A Rechazo is an accepted outcome for a cut statement. Any other exception
                // escapes the test and fails it.
                sqlite::Traduce(s, contexto);
            } catch (const sqlite::Rechazo&) {
            }
        }
        // Typing the columns of the raw, unsplit text must not throw at all, not even a Rechazo.
        EXPECT_NO_THROW(sqlite::ColumnasDeSelect(sql, contexto));
    }
}

}  // namespace
}  // namespace kv::ado
