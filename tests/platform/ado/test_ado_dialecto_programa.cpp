// Every distinct form of statement that the program sends, sent as the
// program sends it to the embedded engine, on a small company of the demo schema, with the
// rows SQL Server gives; a statement that changes data is checked by reading the rows back.
// The forms of test_ado_dialecto.cpp (look-ups, the stock value, the voucher listing, the
// adjustment updates, scripts) are not repeated here.
#include "casos_dialecto.h"
#include "empresa_dialecto.h"

namespace kv::ado {
namespace {

using casos::Caso;

// Adds nothing to EmpresaDialecto, so both tests run on the company and the connection `cn` that
// EmpresaDialecto provides. Google Test builds a new fixture object for each TEST_F, so
// EmpresaDialecto's setup runs again for each of the two tests below.
class DialectoPrograma : public EmpresaDialecto {};

// These are the three voucher dates of the demo month (15, 18 and 20 March 2024), written the way
// the expected rows print a datetime: ISO order with the time as zeros. The statements themselves
// write the same days day-first ('15/03/2024'). Each case's expected text therefore shows that the
// engine reads day-first text and prints year first. Expected rows are built by joining these
// constants with tab-separated columns. For example, kF2 + "\tFC\t0001\t00000003" is the 18 March
// invoice.
const QString kF1 = QStringLiteral("2024-03-15 00:00:00"), kF2 = QStringLiteral("2024-03-18 00:00:00"),
              kF3 = QStringLiteral("2024-03-20 00:00:00");

// TotalSegunStock's statement of the header-against-detail check, as the check builds it.
QString ValorSegunStock(const char* tc, const char* id) {
    // This is the run of 22 blanks that separates the pieces of the statement where the check
    // breaks its text, with one run of 7 further down. Together they keep the string character for
    // character as the check builds it, so the engine is tested on the exact text the program
    // sends rather than on a tidied version of it.
    const QString b22(22, QLatin1Char(' '));
    // The inner query groups stock lines per article and voucher and computes ValorVenta. That is
    // the sum of price without tax times quantity, plus the taxes, less each of the four header
    // discount percentages (ISNULL makes a missing one count as 0), less the line's own discount.
    // The outer query then adds those per-article values into one row per date, TC and
    // IDCOMPROBANTE. Worked example: quantity -2 at 50 with 1 of tax, a 10% header discount and a
    // 5% line discount gives -100 + 1 + 10 + 5 = -84. The date is the header's when there is one,
    // else the stock line's. The Complementario = 0 condition is never true for a stock line
    // without a matching header, since its value is NULL there. EnComodato, by contrast, accepts
    // NULL explicitly. tc and id are pasted into N'...' literals exactly as given.
    return QStringLiteral("SELECT FECHA,TC, IDCOMPROBANTE, SUM(VALORVENTA) AS VALORVENTA FROM ( ") +
           "SELECT     ISNULL(dbo.V_MV_Cpte.FECHA, dbo.V_MV_Stock.FECHA) AS Fecha, dbo.V_MV_Stock.IDArticulo, dbo.V_MA_ARTICULOS.DESCRIPCION AS DescArticulo," +
           b22 + "dbo.V_MA_ARTICULOS.IDRUBRO, dbo.V_TA_Rubros.Descripcion AS DescRubro, SUM(dbo.V_MV_Stock.CantidadUD) AS Consumo," +
           b22 + "Sum (dbo.V_MV_Stock.IMPORTE_S_IVA * dbo.V_MV_Stock.Cantidad) + Sum(dbo.V_MV_Stock.IMPUESTOS)" +
           QString(7, QLatin1Char(' ')) + "- SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * ISNULL(dbo.V_MV_Cpte.PorcDescuento1, 0) / 100 * dbo.V_MV_Stock.Cantidad)" +
           b22 + "- SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * ISNULL(dbo.V_MV_Cpte.PorcDescuento2, 0) / 100 * dbo.V_MV_Stock.Cantidad)" +
           b22 + "- SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * ISNULL(dbo.V_MV_Cpte.PorcDescuento3, 0) / 100 * dbo.V_MV_Stock.Cantidad)" +
           b22 + "- SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * ISNULL(dbo.V_MV_Cpte.PorcDescuento4, 0) / 100 * dbo.V_MV_Stock.Cantidad)" +
           b22 + "- SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * dbo.V_MV_Stock.DtoItem / 100 * dbo.V_MV_Stock.Cantidad) AS ValorVenta, dbo.V_MV_Stock.IVARI," +
           b22 + "dbo.V_MV_Stock.TC, dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Cpte.IMPORTE_S_IVA, dbo.V_MV_Cpte.IMPORTE," +
           b22 + "SUBSTRING(dbo.V_MV_Stock.IDCOMPROBANTE, 1, 4) AS SUC, SUBSTRING(dbo.V_MV_Stock.IDCOMPROBANTE, 5, 8) AS NRO," +
           b22 + "SUBSTRING(dbo.V_MV_Stock.IDCOMPROBANTE, 13, 1) AS LET" + " FROM         dbo.V_MV_Stock LEFT OUTER JOIN" +
           b22 + "dbo.V_MA_ARTICULOS ON dbo.V_MV_Stock.IDArticulo = dbo.V_MA_ARTICULOS.IDARTICULO LEFT OUTER JOIN" +
           b22 + "dbo.V_TA_Rubros ON dbo.V_MA_ARTICULOS.IDRUBRO = dbo.V_TA_Rubros.IdRubro LEFT OUTER JOIN" +
           b22 + "dbo.V_MV_Cpte ON dbo.V_MV_Stock.TC = dbo.V_MV_Cpte.TC AND dbo.V_MV_Stock.IDCOMPROBANTE = dbo.V_MV_Cpte.IDCOMPROBANTE" +
           " WHERE     (dbo.V_MV_Stock.Anulado = 0) AND" + " (dbo.V_MV_Stock.TC = (N'" + tc + "')) AND" +
           " (dbo.V_MV_Stock.IdComprobante = (N'" + id + "')) AND" + " (dbo.V_MV_Cpte.Complementario = 0) AND" +
           " (dbo.V_MV_Cpte.EnComodato = 0 OR dbo.V_MV_Cpte.EnComodato IS NULL)" +
           " GROUP BY dbo.V_MV_Cpte.FECHA, dbo.V_MV_Stock.FECHA, dbo.V_MV_Stock.IDArticulo, dbo.V_MV_Stock.IVARI, dbo.V_MV_Stock.TC," +
           b22 + "dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Cpte.IMPORTE_S_IVA, dbo.V_MV_Cpte.IMPORTE, dbo.V_TA_Rubros.Descripcion," +
           b22 + "dbo.V_MA_ARTICULOS.Descripcion , dbo.V_MA_ARTICULOS.IDRUBRO" + ") A GROUP BY FECHA,TC, IDCOMPROBANTE ";
}

// The HTML voucher listing with detail, with every condition of its filter.
const QString kListadoConDetalle = QStringLiteral(
    "Select fecha,V_MV_CPTE.TC,V_MV_CPTE.IDCOMPROBANTE,cuenta,nombre, idvendedor,moneda, importe = CASE V_MV_CPTE.TC when  'NC' "
    "THEN V_MV_CPTE.importe * -1 ELSE V_MV_CPTE.IMPORTE END  , USUARIO , CONVERT(INT,V_MV_CPTE.ANULADA) AS ANULADA, "
    "V_MV_CpteInsumos.IDARTICULO, V_MV_CpteInsumos.DESCRIPCION, V_MV_CpteInsumos.IDUNIDAD, CANTIDAD = CASE V_MV_Cpte.TC when  'NC' "
    "THEN V_MV_CpteInsumos.CANTIDAD * -1 ELSE V_MV_CpteInsumos.CANTIDAD END,  COSTO = CASE V_MV_CPTE.TC when  'NC' THEN "
    "V_MV_CpteInsumos.COSTO * -1 ELSE V_MV_CpteInsumos.COSTO END,  IMPORTE = CASE V_MV_CPTE.TC when  'NC' THEN "
    "V_MV_CpteInsumos.IMPORTE * -1 ELSE V_MV_CpteInsumos.IMPORTE END, TOTAL = CASE V_MV_CPTE.TC when  'NC' THEN "
    "V_MV_CpteInsumos.TOTAL * -1 ELSE V_MV_CpteInsumos.TOTAL END, V_MV_CpteInsumos.AlicIva   from V_MV_CPTE with(nolock) "
    "LEFT OUTER JOIN V_MV_CpteInsumos ON V_MV_Cpte.TC = V_MV_CpteInsumos.TC AND V_MV_Cpte.IDCOMPROBANTE = V_MV_CpteInsumos.IDCOMPROBANTE "
    " WHERE  FECHA>='01/03/2024' AND   FECHA<='31/03/2024' AND   nombre like 'cliente%' AND   V_MV_CPTE.tc<>'PG' AND "
    "V_MV_CPTE.tc<>'OPG' AND V_MV_CPTE.tc<>'PGFP' AND   substring(V_MV_CPTE.IDCOMPROBANTE,1,4)='0001' AND   USUARIO = 'ana'"
    "  GROUP BY fecha,V_MV_CPTE.TC,V_MV_CPTE.IDCOMPROBANTE,cuenta,nombre, V_MV_CPTE.importe,USUARIO, V_MV_CPTE.IdVendedor,"
    "CONVERT(INT,V_MV_CPTE.ANULADA), V_MV_CpteInsumos.IDARTICULO,v_mv_cpte.Moneda, V_MV_CpteInsumos.DESCRIPCION, "
    "V_MV_CpteInsumos.IDUNIDAD, V_MV_CpteInsumos.CANTIDAD, V_MV_CpteInsumos.COSTO,V_MV_CpteInsumos.IMPORTE, V_MV_CpteInsumos.TOTAL, "
    "V_MV_CpteInsumos.AlicIva order by FECHA,V_MV_CPTE.tc,V_MV_CPTE.idcomprobante,cuenta,nombre,USUARIO desc");

// Each Caso gives four things: a name, the statements sent one after another, a query that reads
// the rows back (or nullptr to compare the rows of the statement itself), and the expected rows as
// tab-joined text, with NULL written as NULL. Where a fifth list of column names is given, the
// rows hold just those columns. The statements come from the data layer, start-up and entry
// checks. Several statements write a date without quotes or with \r separators, just as the
// program sends them. The DEMO2 copies are sent with a four-part SRV01.DEMO2.dbo name but read
// back with DEMO2.dbo and DEMO2.., so all three forms must reach the same table. In the first case
// the unquoted date is integer division: 15 / 3 is 5, and 5 / 2024 is 0.
TEST_F(DialectoPrograma, CadaFormaDeLosDatosYElArranque) {
    // An empty list of expected rows, for cases whose statement must return nothing. It is kept
    // apart from nullptr, which fills the read-back slot instead.
    const QStringList kSinFilas;
    const std::vector<Caso> casos = {
        // ---- data layer, start-up and entry checks
        {"ExisteEnTabla code 7", {"SELECT TOP 1 * FROM MV_ASIENTOS with(nolock)  WHERE FECHA = 15/03/2024 "}, nullptr, kSinFilas},  // arithmetic: 0
        {"ExisteEnTabla codes 3-5", {"SELECT TOP 1 * FROM MV_EJERCICIOS with(nolock)  WHERE PERIODO = 2"}, nullptr, {"2\t2024-01-01 00:00:00"}},
        {"ExisteEnTabla condition", {"SELECT TOP 1 * FROM V_MV_CPTE with(nolock)  WHERE   TC = 'FC' AND IDCOMPROBANTE = '000100000003A' "
                             "AND FECHA = '18/03/2024' "}, nullptr, {"FC\t000100000003A"}},
        {"BuscaMaximo", {"SELECT MAX(IDARTICULO) AS MAYOR FROM V_MA_ARTICULOS WHERE substring(ltrim(idarticulo),1,1)<>'0'"}, nullptr, {"A1"}},
        {"SS_TSinonimos", {"SELECT * FROM SS_MA_CUENTAS WHERE CODIGO LIKE '5%' ORDER BY CODIGO"}, nullptr, {"5101"}},
        {"ValidaUsuario", {"SELECT * FROM TA_USUARIOS WHERE NOMBRE = 'admin' AND SISTEMA IN ('kd000vz', 'ZAVO')"}, nullptr, {"ADMIN\tKD000VZ"}},
        {"ControlAcceso task", {"SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre  FROM TA_TAREAS  with(nolock) "
                        "INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave  WHERE (TA_TAREAS.USUARIO = 'DEMO ') AND "
                        "(TA_MENU.Proceso LIKE '%kv_tervaloquindrex%')"}, nullptr,
         {"DEMO\tKV_TERVALOQUINDREX.EXE\tCONT01\tControl de datos contables"}},
        // The access row in a transaction opened in the statement's own text and committed by a second call.
        {"ControlAcceso", {"BEGIN TRANSACTION \r\r\rINSERT INTO Control_Acceso (Maquina,Usuario,Formulario,Tarea,Ingreso,NombreUsuario) "
                         "VALUES ('PC1','DEMO','kv_tervaloquindrex','Control de datos contables','15/03/2024 10:30:05','DEMO')\r",
                         "COMMIT TRANSACTION"},
         "SELECT Maquina, Tarea, Ingreso FROM Control_Acceso", {"PC1\tControl de datos contables\t2024-03-15 10:30:05"}},
        {"Cfg", {"SELECT * FROM ta_configuracion with(nolock)  WHERE CLAVE = 'ivadfconsf'"}, nullptr, {"IVADFCONSF\t210301"}},
        {"GActualizarDatoScript read", {"select  top 1 * from AUX_ERR  with(nolock) "}, nullptr, kSinFilas},
        {"GActualizarDatoScript row", {"INSERT INTO AUX_ERR (Proceso,fecha,Error,Descripcion,SQL,PC,Usuario) VALUES "
                       "('kv_tervaloquindrex','15/03/24 10:30',2627,'2627 : duplicada','BEGIN TRANSACTION','PC1','DEMO')"},
         "SELECT Proceso, fecha, Error FROM AUX_ERR", {"kv_tervaloquindrex\t2024-03-15 10:30:00\t2627"}},
        {"RegistraAccion", {" INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,Tipo_accion,FECHAHORA,Usuario,PC,SYSTEMUSER,"
                   "Proceso,ProcesoLote,Cuenta) VALUES ('','',0,'A','15/03/2024 10:30:00','DEMO','PC1',"
                   "'Intento de inicio de sesion fallido','kv_tervaloquindrex ','','')"},
         "SELECT Tipo_accion, FECHAHORA, SYSTEMUSER FROM V_MV_CPTEACCIONES WHERE PC = 'pc1'",
         {"A\t2024-03-15 10:30:00\tIntento de inicio de sesion fallido"}},
        // A day-first date going into a text column stays the text it is, as on SQL Server.
        {"ArmaSentencia", {"UPDATE TA_CONFIGURACION SET VALOR = '15/03/2024',Grupo = 'DATOS'  WHERE CLAVE = 'IVADFCONSF'"},
         "SELECT VALOR, Grupo FROM TA_CONFIGURACION WHERE CLAVE = 'IVADFCONSF'", {"15/03/2024\tDATOS"}},
        {"ConfiguraBarraEstado", {"INSERT INTO V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('0002','CAJA 2')"},
         "SELECT IDCAJAS, DESCRIPCION FROM V_TA_Cajas", {"0001\tCAJA 1", "0002\tCAJA 2"}},
        // "+" of texts orders by the joined key (TK 0002 1 B would come first as a sum of numbers).
        {"CAsientos", {"SELECT * FROM VT_ASIENTOS_SALDO WHERE YEAR(FECHA) =  2024 AND ABS(SALDO) >=0.5 ORDER BY TC + SUCURSAL + NUMERO + LETRA"},
         nullptr, {kF2 + "\tFC\t0001\t00000003\tA\t2\tV\t3\t2\t60.5\t58.5\t2", kF3 + "\tTK\t0002\t00000001\tB\t2\tV\t3\t3\t10\t9.5\t0.5"}},
        {"CAsientos month", {"SELECT * FROM VT_ASIENTOS_SALDO WHERE MES_OPERATIVO = 3 AND YEAR(FECHA) =  2024 AND ABS(SALDO) >=1 "
                         "ORDER BY TC + SUCURSAL + NUMERO + LETRA"}, nullptr, {kF2 + "\tFC\t0001\t00000003"}},
        {"ControlFechas", {"SELECT FECHA, TC, SUCURSAL, Numero , Letra , SUM(SALDO) AS SALDO From dbo.VT_ASIENTOS_SALDO WHERE YEAR(FECHA) =  2024 "
                   "AND ABS(SALDO) >=0.5 GROUP BY Fecha, TC, SUCURSAL, NUMERO, LETRA"}, nullptr,
         {kF2 + "\tFC\t0001\t00000003\tA\t2", kF3 + "\tTK\t0002\t00000001\tB\t0.5"}},
        {"ControlFechas month", {"SELECT FECHA, TC, SUCURSAL, Numero , Letra , SUM(SALDO) AS SALDO From dbo.VT_ASIENTOS_SALDO WHERE  YEAR(FECHA) =  2024 "
                         "AND MONTH(FECHA) =  3 AND  ABS(SALDO) >=1 GROUP BY Fecha, TC, SUCURSAL, NUMERO, LETRA"}, nullptr,
         {kF2 + "\tFC\t0001\t00000003\tA\t2"}},
        {"CEmpresas", {"SELECT * FROM MV_EJERCICIOS ORDER BY PERIODO"}, nullptr,
         {"1\t2023-01-01 00:00:00\t2023-12-31 00:00:00\t1\t1", "2\t2024-01-01 00:00:00\t2024-12-31 00:00:00\t0\t0"}},
        // Inside the subquery MA_CUENTAS.CODIGO names the inner table (SRV01.DEMO2.dbo.MA_CUENTAS is
        // exposed as MA_CUENTAS), as SQL Server binds it: with any account in DEMO2 nothing is listed.
        {"CEmpresas cuentas comparison", {"SELECT  * FROM MA_CUENTAS  WHERE not exists(Select * from SRV01.DEMO2.dbo.MA_CUENTAS  where "
                              "CODIGO = MA_CUENTAS.CODIGO )"}, nullptr, kSinFilas},
        {"CEmpresas cuentas account", {"Select * FROM MA_CUENTAS WHERE CODIGO = '4101' ORDER BY CODIGO"}, nullptr, {"4101\tVentas"}},
        {"CEmpresas cuentas copy", {"INSERT INTO SRV01.DEMO2.dbo.MA_CUENTAS SELECT * FROM MA_CUENTAS WHERE CODIGO = '4101'"},
         "SELECT CODIGO, DESCRIPCION FROM DEMO2.dbo.MA_CUENTAS", {"1101\tCaja", "4101\tVentas"}},
        {"CEmpresas cuentas additional", {"Select * FROM MA_CUENTASADIC WHERE CODIGO = '4101'"}, nullptr, {"4101\tVENTAS"}},
        {"CEmpresas cuentas copy additional", {"INSERT INTO SRV01.DEMO2.dbo.MA_CUENTASADIC SELECT * FROM MA_CUENTASADIC WHERE CODIGO = '4101'"},
         "SELECT CODIGO, RUBROBALANCE FROM DEMO2..MA_CUENTASADIC", {"4101\tVENTAS"}},
        {"CEmpresas asientos settings", {"update SRV01.DEMO2.dbo.ta_configuracion set valor = '01/01/2024' where clave = 'FECHAOPERDESDE' ",
                            "update SRV01.DEMO2.dbo.ta_configuracion set valor = '31/12/2024' where clave = 'FECHAOPERHASTA' "},
         "SELECT CLAVE, VALOR FROM DEMO2.dbo.TA_CONFIGURACION", {"FECHAOPERDESDE\t01/01/2024", "FECHAOPERHASTA\t31/12/2024"}},
        // As in the accounts' comparison above: the correlated names are bound to the inner view's rows.
        {"CEmpresas asientos comparison", {"SELECT  * FROM VT_ASIENTOS_SALDO WHERE (MES_OPERATIVO = 3) AND PERIODO =  2 and not exists(Select * from "
                              "SRV01.DEMO2.dbo.vt_asientos_saldo  where Tipo_Reg = VT_ASIENTOS_SALDO.Tipo_Reg and Periodo = "
                              "VT_ASIENTOS_SALDO.periodo and  Mes_Operativo = VT_ASIENTOS_SALDO.Mes_Operativo and [numero asiento] = "
                              "VT_ASIENTOS_SALDO.[numero asiento]) "}, nullptr, kSinFilas},
        {"CEmpresas asientos lines", {"Select *, MA_CUENTAS.DESCRIPCION AS cuenta from MV_ASIENTOS INNER JOIN MA_CUENTAS ON MV_ASIENTOS.CUENTA = "
                         "MA_CUENTAS.CODIGO WHERE mes_operativo = 3 and [numero asiento] = 2 and periodo = 2 and tipo_reg = 'V' "
                         "order by secuencia"}, nullptr,
         {"1\t1103010001\t60.5\tD\tFC A 0001-00000003", "2\t4101\t50\tH\tFC A 0001-00000003",
          "3\t210301\t8.5\tH\tFC A 0001-00000003"},
         {"SECUENCIA", "CUENTA", "IMPORTE", "DEBE-HABER", "DETALLE"}},
        {"CEmpresas asientos copy", {"INSERT INTO SRV01.DEMO2.dbo.MV_ASIENTOS SELECT * FROM MV_ASIENTOS WHERE mes_operativo = 3 and "
                        "[numero asiento] = 2 and periodo = 2 and tipo_reg = 'V'"},
         "SELECT NUMERO, SECUENCIA, IMPORTE FROM DEMO2.dbo.MV_ASIENTOS",
         {"00000001\t1\t121", "00000001\t2\t100", "00000001\t3\t21", "00000003\t1\t60.5", "00000003\t2\t50", "00000003\t3\t8.5"}},
    };
    // Runs the cases in vector order on the one connection, and each change stays for the cases
    // after it. For example, "CEmpresas asientos copy" expects DEMO2's 00000003 lines only because
    // its own insert ran just before the read-back. "CEmpresas cuentas copy" likewise expects 4101
    // next to the 1101 account DEMO2 already had. Moving a case that writes can therefore change
    // the rows a later case must give.
    casos::CorreCasos(cn, casos);
}

// This test covers the forms used by the balance checks, the VAT books, the gap finder and the
// accountant exports. The first case writes the adjustment line that several later cases count.
// Voucher FC 0001-00000003 has 60.5 on the debit side against 50 and 8.5 on the credit side, a
// SALDO of 2. The inserted credit line of 2 brings the view's SALDO to 0, which the read-back
// checks in the same row. kVentasMarzo is the 15 March invoice's row prefix, shared by the three
// listings of the March sales book. In those listings the three March sales vouchers come back in
// SUCURSAL, then FECHA order, so 0001 rows precede the 0002 ticket.
TEST_F(DialectoPrograma, CadaFormaDeLosControlesYExportaciones) {
    // An empty list of expected rows, as in the first test. It is declared again here because each
    // TEST_F body has its own scope.
    const QStringList kSinFilas;
    const QString kVentasMarzo = kF1 + "\tFC\t0001\t00000001";
    const std::vector<Caso> casos = {
        // The balance adjustment's line as ArmaSentencia builds it (a Null value written as such,
        // the fiscal year as a text, the dates day-first), then the lines read back.
        {"KV_AjusteDifBalanceo insert", {"INSERT INTO MV_ASIENTOS (Fecha,FechaSubDiario,UNegocio,MES_OPERATIVO,[numero asiento],Cuenta,Secuencia,"
                          "CabImporte,[DEBE-HABER],Importe,Periodo,TC,Sucursal,Numero,Letra,Tipo_Reg,Detalle,Moneda,Cotizacion,IdCajas,"
                          "USUARIO_LOGEADO,Fechahora_Grabacion) VALUES ('18/03/2024','18/03/2024','1',3,2,'4101',4,60.5,'H',2,'2','FC',"
                          "'0001','00000003','A','V','FC A 0001-00000003','1',1,Null,'Ajuste automático por desbalanceo',"
                          "'20/03/2024 14:35:12')\r\n"},
         "SELECT A.FECHA, A.SECUENCIA, A.IMPORTE, A.PERIODO, A.IDCAJAS, A.FECHAHORA_GRABACION, S.SALDO FROM MV_ASIENTOS A, "
         "VT_ASIENTOS_SALDO S WHERE A.NUMERO = '00000003' AND A.SECUENCIA = 4 AND S.NUMERO = A.NUMERO",
         {kF2 + "\t4\t2\t2\tNULL\t2024-03-20 14:35:12\t0"}, {"FECHA", "SECUENCIA", "IMPORTE", "PERIODO", "IDCAJAS",
                                                                  "FECHAHORA_GRABACION", "SALDO"}},
        {"frmKVLIVADIF", {"SELECT * FROM LibroIvaVentas  WHERE FECHA>='01/03/2024'  AND FECHA<='31/03/2024'  AND LIVA_TIPO = 'VENTAS'  "
                   "ORDER BY SUCURSAL, FECHA, NUMERO,LETRA"}, nullptr,
         {kVentasMarzo, kF2 + "\tFC\t0001\t00000003", kF3 + "\tTK\t0002\t00000001"}},
        {"frmKVLIVADIF2 book", {"SELECT * From LIBROIVACOMPRAS WHERE fecha >= '22/03/2024' and fecha <= '25/03/2024'"}, nullptr,
         {"2024-03-22 00:00:00\tFCC", "2024-03-25 00:00:00\tFCC"}},
        {"frmKVLIVADIF2 first", {"SELECT * From MV_ASIENTOS WHERE CUENTA = '210301' AND TC = 'FC' AND SUCURSAL = '0001' AND "
                         "NUMERO = '00000001' AND  LETRA = 'A'"}, nullptr, {"3\t21"}, {"SECUENCIA", "IMPORTE"}},
        {"frmKVLIVADIF2 second", {"SELECT * From MV_ASIENTOS WHERE CUENTA = '210301' AND TC = 'FC' AND SUCURSAL = '0001' AND "
                          "NUMERO = '00000003' AND  LETRA = 'A' AND IMPORTE = 8.5"}, nullptr, {"3\t8.5"}, {"SECUENCIA", "IMPORTE"}},
        {"cuenta de IVA purchases", {"SELECT * FROM V_TA_INPUT_COMPRAS  with(nolock)  WHERE IDMOTIVOCPRA = '01' AND CONDIVA = '1'"}, nullptr,
         {"01\t1\tMercaderias\t110501"}},
        {"cuenta de IVA sales", {"SELECT * FROM V_TA_INPUT_VENTAS  with(nolock)  WHERE IDMOTIVOVTA = '01' AND CONDIVA = '1'"}, nullptr,
         {"01\t1\tVentas\t210301"}},
        {"cuenta de IVA table", {"SELECT * FROM TA_CUENTASIVA with(nolock)  "}, nullptr, {"110501"}},
        // Dates as typed: one-digit day and month, a two-digit year, dashes.
        {"FrmHuecos groups", {"SELECT SUCURSAL,LETRA FROM LIBROIVAVENTAS WHERE TC='FC'   AND FECHA >= '1/3/24'  AND FECHA <= '31-03-2024'  "
                          "GROUP BY SUCURSAL,LETRA ORDER BY SUCURSAL,LETRA"}, nullptr, {"0001\tA"}},
        {"FrmHuecos TK groups", {"SELECT SUCURSAL FROM (SELECT SUCURSAL FROM LIBROIVAVENTAS WHERE SUCURSAL <> '' AND FECHA >= '01/03/2024'  "
                             "AND (TC = 'TK' OR (TC= 'TKFC' AND LETRA = 'B'))   GROUP BY SUCURSAL,LETRA) AS A GROUP BY SUCURSAL "
                             "ORDER BY SUCURSAL"}, nullptr, {"0002"}},
        {"FrmHuecos numbers", {"SELECT FECHA,NUMERO,IMPORTE FROM LIBROIVAVENTAS WHERE TC='FC' AND SUCURSAL='0001' AND LETRA='A'  AND "
                           "FECHA >= '01/03/2024'  ORDER BY CONVERT(FLOAT,NUMERO) ASC"}, nullptr,
         {kF1 + "\t00000001\t121", kF2 + "\t00000003\t60.5"}},
        {"FrmHuecos look-up", {"SELECT * FROM V_mv_stock with(nolock)   WHERE  tc = 'FC' and idcomprobante = '000100000002A'"}, nullptr, kSinFilas},
        {"FrmHuecos look-up", {"SELECT * FROM V_mv_cpteacciones with(nolock)   WHERE  tc = 'FC' and idcomprobante = '000100000003a'"},
         nullptr, {"FC\t000100000003A"}},
        {"frmKVLIVADIF3 book", {"SELECT * FROM LIBROIVAVENTAS WHERE (TC = 'TK' or TC = 'TKFC' or TC = 'FC' or TC = 'ND' or TC = 'NC')  AND "
                        "FECHA>='01/03/2024'  AND FECHA<='31/03/2024' "}, nullptr,
         {kVentasMarzo, kF2 + "\tFC\t0001\t00000003", kF3 + "\tTK\t0002\t00000001"}},
        // -2 x 50 + 1 - (50 x 10 / 100 x -2) - (50 x 5 / 100 x -2): the value is negated by the caller.
        {"frmKVLIVADIF3 stock", {ValorSegunStock("FC", "000100000001A")}, nullptr, {kF1 + "\tFC\t000100000001A\t-84"}},
        // The migrated purchase is left out whatever the case of its detail, and so is a Null one.
        {"Control Lineal", {"SELECT * FROM LIBROIVACOMPRAS WHERE DETALLE<>'MIGRADO SISTEMA ORACLE'  AND FECHA>='01/03/2024'  AND "
                   "FECHA<='31/03/2024' "}, nullptr, {"2024-03-25 00:00:00\tFCC\t0005"}},
        {"FrmEstudioContable exporta S0", {" SELECT VT_DETALLExLIBROIVA.Año, VT_DETALLExLIBROIVA.mes, VT_DETALLExLIBROIVA.DIA, VT_DETALLExLIBROIVA.FECHA, "
                      " VT_DETALLExLIBROIVA.TC, VT_DETALLExLIBROIVA.IDCOMPROBANTE, VT_DETALLExLIBROIVA.Nombre, VT_DETALLExLIBROIVA.Articulo, "
                      " VT_DETALLExLIBROIVA.DESCRIPCION, VT_DETALLExLIBROIVA.UNEGOCIO, VT_DETALLExLIBROIVA.DescRubro, VT_DETALLExLIBROIVA.IDRUBRO, "
                      " VT_DETALLExLIBROIVA.COSTO, VT_DETALLExLIBROIVA.ValorVenta, VT_DETALLExLIBROIVA.AlicIVA, VT_DETALLExLIBROIVA.ValorVtaCIVA, "
                      "VT_DETALLExLIBROIVA.ValorVtaCIVA_Calculado, VT_DETALLExLIBROIVA.ValorVtaCIVA_Registrado,  VT_DETALLExLIBROIVA.Consumo"
                      " FROM VT_DETALLExLIBROIVA VT_DETALLExLIBROIVA  Where FECHA >= '15/03/2024' AND FECHA <= '31/03/2024' AND "
                      "UNEGOCIO = '1' ORDER BY VT_DETALLExLIBROIVA.FECHA, TC, IDCOMPROBANTE"}, nullptr,
         {"2024\t3\t15\t" + kF1 + "\tFC\t000100000001A\tCLIENTE UNO S.A.\tA1\tArticulo uno\t1\tRubro uno\tR1\t60\t100\t21\t121"
          "\t121\t121\t2"}},
        {"FrmEstudioContable exporta S3", {" SELECT *  FROM VT_DETALLExLIBROIVA_CPRA  Where FECHA >= '01/03/2024' ORDER BY VT_DETALLExLIBROIVA_CPRA.FECHA, TC, "
                      "IDCOMPROBANTE"}, nullptr,
         {"2024\t3\t22\t2024-03-22 00:00:00\tFCC\t000400000002A", "2024\t3\t25\t2024-03-25 00:00:00\tFCC\t000500000001A"}},
        {"FrmEstudioContable exporta S2", {" SELECT *  FROM LibroIvaCompras_Contadores   Where FECHA >= '01/03/2024' ORDER BY FECHA"}, nullptr,
         {"2024-03-22 00:00:00\tFCC\t0004", "2024-03-25 00:00:00\tFCC\t0005", "2024-03-27 00:00:00\tFCC\t0006"}},
        {"FrmEstudioContable exporta S4", {" SELECT *  FROM LibroIvaVentas_Contadores   Where FECHA >= '01/03/2024' AND FECHA <= '31/03/2024' AND "
                      "UNEGOCIO = '1' ORDER BY FECHA"}, nullptr, {kVentasMarzo, kF2 + "\tFC\t0001\t00000003", kF3 + "\tTK\t0002\t00000001"}},
        // (The balance adjustment's line inserted above is the fourth of 18/03.)
        {"FrmEstudioContable exporta S5", {" SELECT *  FROM Gb_AsientosCC   Where FECHA >= '18/03/2024' AND FECHA <= '31/03/2024'  AND  ( TC <> 'TK' AND "
                      "TC <> 'TKFC' AND TC <> 'FP' and TC <> 'NCFP' AND TC <> 'CB' AND TC <> 'CBFP' AND TC <> 'CBCT') ORDER BY FECHA"},
         nullptr, {kF2, kF2, kF2, kF2, "2024-03-22 00:00:00", "2024-03-22 00:00:00", "2024-03-25 00:00:00", "2024-03-25 00:00:00",
                   "2024-03-27 00:00:00", "2024-03-27 00:00:00"}},
        {"FrmEstudioContable book", {" SELECT a.*, b.PROVINCIA FROM LibroIvaCompras_Contadores a   LEFT JOIN Vt_Proveedores b on a.CUENTA = b.CODIGO"
                        " Where (a.FECHA >= '01/01/2024' AND a.FECHA <= '31/12/2024') and (a.CodProvincia is null or a.CodProvincia = '')"
                        "  ORDER BY a.FECHA"}, nullptr,
         {"0004\t02", "0005\t02", "0006\t02"}, {"SUCURSAL", "PROVINCIA"}},
        {"FrmEstudioContable update", {"UPDATE C_MV_CPTE SET IDPROVINCIA='02' WHERE TC='FCC' AND IDCOMPROBANTE='000400000002A' AND CUENTA='2101010001'"},
         "SELECT IDCOMPROBANTE, IDPROVINCIA FROM C_MV_CPTE", {"000400000002A\t02", "000500000001A\tNULL"}},
        {"listado HTML detail", {kListadoConDetalle}, nullptr,
         {kF1 + "\tFC\t000100000001A\t1103010001\tCLIENTE UNO S.A.\t1\t1\t121\tANA\t0\tA1\tArticulo uno\tUN\t2\t30\t50\t100\t21",
          kF2 + "\tFC\t000100000003A\t1103010001\tCLIENTE UNO S.A.\t1\t1\t60.5\tANA\t0\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL"}},
    };
    // Runs these cases in vector order on the fixture's connection. Order matters in at least one
    // place. Gb_AsientosCC lists four rows of 18 March only because the adjustment insert at the
    // head of the list has already run. The FrmEstudioContable update is followed by its own
    // read-back, which shows the other purchase voucher keeping a NULL province. That confirms the
    // WHERE clause limited the change to the single row.
    casos::CorreCasos(cn, casos);
}

}  // namespace
}  // namespace kv::ado
