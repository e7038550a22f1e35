// The demo schema: every object the program names exists, and the views compute what the
// checks rely on.
#include "comun/base_demo.h"
#include "comun/comun.h"

#include <gtest/gtest-spi.h>

namespace kv::prueba {
namespace {

using Esquema = ConCarpeta;

// The lookup compares names with SQLite's default byte-for-byte equality, so each entry's spelling
// and case must match how the schema creates the object; the SS_ views listed last are the ones
// the synonym rewriting sends non-administrators to.
TEST_F(Esquema, TieneCadaTablaYVistaQueElProgramaNombra) {
    // CreaBaseVacia returns the path of the fresh database it creates in the test folder, and
    // every query below runs against that path.
    const QString db = CreaBaseVacia(carpeta.ruta());
    struct Caso {
        const char* nombre;
        const char* tipo;
    };
    // Adding an object the program starts to name means adding a row here with its sqlite_master
    // type, "table" or "view".
    const Caso casos[] = {
        {"MV_ASIENTOS", "table"}, {"VT_ASIENTOS_SALDO", "view"}, {"MA_CUENTAS", "table"},
        {"MA_CUENTASADIC", "table"}, {"LIBROIVAVENTAS", "view"}, {"LIBROIVACOMPRAS", "view"},
        {"V_MV_CPTE", "table"}, {"C_MV_CPTE", "table"}, {"V_MV_Stock", "table"},
        {"V_MV_CpteInsumos", "table"}, {"V_MA_ARTICULOS", "table"}, {"V_TA_Rubros", "table"},
        {"TA_CUENTASIVA", "table"}, {"V_TA_INPUT_COMPRAS", "table"}, {"V_TA_INPUT_VENTAS", "table"},
        {"TA_CONFIGURACION", "table"}, {"TA_USUARIOS", "table"}, {"TA_TAREAS", "table"},
        {"TA_MENU", "table"}, {"Control_Acceso", "table"}, {"AUX_ERR", "table"},
        {"V_MV_CPTEACCIONES", "table"}, {"V_TA_Cajas", "table"}, {"V_TA_UnidadNegocio", "table"},
        {"TA_MONEDAS", "table"}, {"MV_EJERCICIOS", "table"}, {"Vt_Proveedores", "table"},
        {"VT_CLIENTES", "table"}, {"VT_DETALLExLIBROIVA", "view"},
        {"VT_DETALLExLIBROIVA_CPRA", "view"}, {"LibroIvaCompras_Contadores", "view"},
        {"LibroIvaVentas_Contadores", "view"}, {"Gb_AsientosCC", "view"},
        {"SS_MA_CUENTAS", "view"}, {"SS_V_TA_DEPOSITO", "view"}, {"SS_MV_ASIENTOS", "view"},
        {"SS_V_TA_FAMILIAS", "view"}, {"SS_V_TA_CAJAS", "view"}, {"SS_AC_CUENTASDIARIO", "view"},
        {"SS_AC_CUENTAS_DIARIO_CCOSTO", "view"},
    };
    // Each name gets two checks: it exists with the right type, and it can actually be read.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The expected list holds exactly one element, so a missing object, which returns no row,
        // fails the comparison.
        EXPECT_EQ(ConsultaEnBase(db, QStringLiteral("SELECT type FROM sqlite_master WHERE name = '%1'")
                                         .arg(QLatin1String(c.nombre))),
                  QStringList{QLatin1String(c.tipo)});
        // Every view compiles against the tables it reads.
        EXPECT_EQ(ConsultaEnBase(db, QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(c.nombre))),
                  QStringList{QStringLiteral("0")});
    }
}

// The columns that the program's statements and reads name, table by table: a
// missing one makes SQLite refuse the statement.
TEST_F(Esquema, TieneLasColumnasQueLasSentenciasNombran) {
    // Each pair is a table and a comma-separated column list pasted verbatim into a SELECT; names
    // with spaces or hyphens keep their brackets.
    const QString db = CreaBaseVacia(carpeta.ruta());
    const std::pair<const char*, const char*> casos[] = {
        {"MV_ASIENTOS", "FECHA, FECHASUBDIARIO, PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, CUENTA, IMPORTE,"
                        " [DEBE-HABER], CABIMPORTE, TC, SUCURSAL, NUMERO, LETRA, DETALLE, CONCEPTO, UNEGOCIO, MONEDA, COTIZACION,"
                        " IDCAJAS, USUARIO_LOGEADO, FECHAHORA_GRABACION, LIVA_TIPO, LIVA_IMPNETOGRAV, LIVA_IMPNETONGRAV, LIVA_EXENTO,"
                        " LIVA_IMPIVA, LIVA_ALICIVA, LIVA_IMPIVAREC, LIVA_IMPIVA2, LIVA_ALICIVA2, LIVA_IMPIVA3, LIVA_ALICIVA3,"
                        " LIVA_IMPIVA4, LIVA_ALICIVA4, LIVA_RET_PERC, LIVA_RET_IBTOS, LIVA_RET_GANANCIAS, LIVA_TOTAL"},
        {"VT_ASIENTOS_SALDO", "fecha, TC, Sucursal, Numero, letra, Tipo_Reg, Mes_Operativo, [numero asiento], Periodo, Saldo,"
                              " DEBE, Haber"},
        {"LIBROIVAVENTAS", "fecha, TC, Sucursal, Numero, letra, TC_real, Sucursal_real, Numero_real, Letra_real, DETALLE, CUENTA,"
                           " [numero asiento], Secuencia, IMPORTE, LIVA_TIPO, LIVA_TOTAL"},
        {"V_MV_CPTE", "TC, IDCOMPROBANTE, FECHA, CUENTA, NOMBRE, IDVENDEDOR, MONEDA, IMPORTE, IMPORTE_S_IVA, ImporteIVA, USUARIO,"
                      " ANULADA, PorcDescuento1, PorcDescuento2, PorcDescuento3, PorcDescuento4, Complementario, EnComodato"},
        {"V_MV_CpteInsumos", "IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, COSTO, IMPORTE, TOTAL, AlicIva"},
        {"V_MV_Stock", "IDArticulo, CantidadUD, Cantidad, IMPORTE_S_IVA, IMPUESTOS, DtoItem, IVARI, Anulado, FECHA"},
        {"C_MV_CPTE", "TC, IDCOMPROBANTE, CUENTA, IDPROVINCIA"},
        {"Vt_Proveedores", "CODIGO, PROVINCIA"},
        {"LibroIvaCompras_Contadores", "FECHA, CUENTA, CodProvincia, IMPORTE_TOTAL, NETO_NO_GRAVADO, NETO_GRAVADO, EXENTO,"
                                       " IVA_RESP_INSC, IVA_MONOTRIBUTO, IVA_CONS_FINAL, PERC_IIBB, PERC_IVA, IVA_21, IVA_105, IVA_27,"
                                       " NETO_21, NETO_105, NETO_27, NETO_1735, IVA_1735, UNEGOCIO"},
        {"TA_CUENTASIVA", "CFI_IVARI, CFI_IVARI1, CFI_IVARI2, CFI_IVARI3, C_CFI_PERCIVA, C_CFI_PERCIB, C_CFI_PERCGAN, C_CFI_IMPINT,"
                          " C_CFI_DESCUENTO, DFI_IVARI, DFI_IVARNI, DFI_IVACF, DFI_IVARM, DFI_IVAREC, DFI_RETPERC, DFI_RETIBTOS,"
                          " V_DFI_PERCIVA, V_DFI_PERCIB, V_DFI_IMPINT, V_DFI_IMPITC, V_DFI_DESCUENTO"},
        {"TA_USUARIOS", "NOMBRE, SISTEMA, Password, UNegocio, UsaFacturaProforma, verproforma, clasepusa"},
        {"V_TA_UnidadNegocio", "codigo, razon_social, Cuit, PDV"},
        {"MV_EJERCICIOS", "PERIODO, [Fecha Desde], [fecha hasta], Cerrado, Cancelacion"},
        {"V_MA_ARTICULOS", "IDARTICULO, DESCRIPCION, IDRUBRO, FhUltimoCosto"},
    };
    // One query per table, so the trace names the table but not which of its columns is missing.
    for (const auto& [tabla, columnas] : casos) {
        SCOPED_TRACE(tabla);
        // Counting over the subquery gives a single "0" on an empty table whatever the number of
        // columns, so the expectation does not change as columns are added to a list.
        EXPECT_EQ(ConsultaEnBase(db, QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 FROM [%2])").arg(QLatin1String(columnas),
                                                                                                  QLatin1String(tabla))),
                  QStringList{QStringLiteral("0")});
    }
}

// The statistics company gets a different schema: its only table is TA_CONFIGURACION.
TEST_F(Esquema, EstadisticasTieneSuPropiaConfiguracion) {
    const QString db = CreaBaseVacia(carpeta.ruta(), QStringLiteral("VQ_ESTADISTICAS"));
    // The name handed to CreaBaseVacia becomes the file name, with ".sqlite" added.
    EXPECT_TRUE(db.endsWith(QStringLiteral("VQ_ESTADISTICAS.sqlite")));
    EXPECT_EQ(ConsultaEnBase(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")),
              QStringList{QStringLiteral("TA_CONFIGURACION")});
}

// The key of an entry line is its place in the journal: the same sequence twice in one entry
// is refused, as the adjustment run's retry on a duplicate key expects.
TEST_F(Esquema, LaSecuenciaDeUnAsientoNoSeRepite) {
    const QString db = CreaBaseVacia(carpeta.ruta());
    // The default line is accepted as it is, so it serves as the first row.
    LineaAsiento l;
    ASSERT_TRUE(InsertaLineaAsiento(db, l));
    l.fecha = QStringLiteral("2024-03-16 00:00:00");  // another date does not make it another line
    // InsertaLineaAsiento reports the SQLite error as a non-fatal gtest failure; the macro absorbs
    // it and passes only if that message appears.
    EXPECT_NONFATAL_FAILURE(InsertaLineaAsiento(db, l), "UNIQUE constraint failed: MV_ASIENTOS");
    // Still one row, so the refused insert left nothing behind.
    EXPECT_EQ(ConsultaEnBase(db, QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS")), QStringList{QStringLiteral("1")});
}

// VT_ASIENTOS_SALDO gives one row for each voucher and date, with DEBE, HABER and SALDO = DEBE -
// HABER.
TEST_F(Esquema, SaldoDeAsientoPorComprobanteYFecha) {
    const QString db = CreaBaseVacia(carpeta.ruta());
    // FC 1: debits 121, credits 100 + 20.5 -> off by 0.5.
    LineaAsiento l;
    l.importe = 121;
    ASSERT_TRUE(InsertaLineaAsiento(db, l));
    // The comma operator chains the assignments; the sequence must change, or the key check shown
    // above would refuse the line.
    l.secuencia = 2, l.debeHaber = QStringLiteral("H"), l.importe = 100;
    ASSERT_TRUE(InsertaLineaAsiento(db, l));
    // The credits add up to 100 + 20.5 = 120.5, against the debit of 121, so SALDO is 0.5.
    l.secuencia = 3, l.importe = 20.5, l.cuenta = QStringLiteral("210301");
    ASSERT_TRUE(InsertaLineaAsiento(db, l));
    // FC 2: balanced, but its last line carries the next day: two rows, each unbalanced.
    LineaAsiento m;
    // A fresh line starts from the defaults again, so only the voucher number, the entry number
    // and the amount differ from the first line of FC 1.
    m.numero = QStringLiteral("00000002"), m.asiento = 2, m.importe = 50;
    ASSERT_TRUE(InsertaLineaAsiento(db, m));
    // A lowercase "h" still counts as a credit: the third expected row shows HABER 50.0 and SALDO
    // 0.0 - 50.0 = -50.0.
    m.secuencia = 2, m.debeHaber = QStringLiteral("h"), m.fecha = QStringLiteral("2024-03-16 00:00:00");
    ASSERT_TRUE(InsertaLineaAsiento(db, m));

    // Each row is joined into one string; the sums come back as reals, and the defaults can be
    // read from the output: entry 1, operating month 3, period 2, type V.
    EXPECT_EQ(ConsultaEnBase(db, QStringLiteral(
                  "SELECT NUMERO || ' ' || SUBSTR(FECHA, 1, 10) || ' ' || DEBE || ' ' || HABER || ' ' || SALDO"
                  " || ' ' || [NUMERO ASIENTO] || ' ' || MES_OPERATIVO || ' ' || PERIODO || ' ' || TIPO_REG"
                  " FROM VT_ASIENTOS_SALDO ORDER BY NUMERO, FECHA")),
              (QStringList{QStringLiteral("00000001 2024-03-15 121.0 120.5 0.5 1 3 2 V"),
                           QStringLiteral("00000002 2024-03-15 50.0 0.0 50.0 2 3 2 V"),
                           QStringLiteral("00000002 2024-03-16 0.0 50.0 -50.0 2 3 2 V")}));
}

// Only the line that carries book data reaches LIBROIVAVENTAS; the plain counter-line does not,
// and the purchase line shows up only in LIBROIVACOMPRAS.
TEST_F(Esquema, LibrosDeIvaMuestranSoloLasLineasConDatosDelLibro) {
    const QString db = CreaBaseVacia(carpeta.ruta());
    // This voucher header supplies CabCuenta and CABNOMBRE; its IDCOMPROBANTE 000100000001A reads
    // back split into the parts 0001, 00000001 and A in the _real columns.
    ASSERT_TRUE(EjecutaEnBase(db, QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, NOMBRE) VALUES"
        " ('FC', '000100000001A', '2024-03-15 00:00:00', '1103010001', 'CLIENTE UNO')")));
    LineaAsiento l;
    l.cuenta = QStringLiteral("1103010001"), l.importe = 121, l.livaTipo = QStringLiteral("VENTAS");
    l.netoGravado = 100, l.iva = 21, l.alicuota = 21, l.total = 121;
    ASSERT_TRUE(InsertaLineaAsiento(db, l));
    LineaAsiento ventas;
    // Left at the defaults apart from its sequence and side, this line has no book type, and the
    // expected single row with SECUENCIA 1 shows that it is excluded.
    ventas.secuencia = 2, ventas.debeHaber = QStringLiteral("H");
    ASSERT_TRUE(InsertaLineaAsiento(db, ventas));
    LineaAsiento compra;
    // The type C and book type COMPRAS send this line to the purchase book instead of the sales
    // book.
    compra.tipoReg = QStringLiteral("C"), compra.tc = QStringLiteral("FCC"), compra.livaTipo = QStringLiteral("COMPRAS");
    ASSERT_TRUE(InsertaLineaAsiento(db, compra));

    // Whole amounts are kept as integers (the money columns have numeric affinity).
    EXPECT_EQ(ConsultaEnBase(db, QStringLiteral(
                  "SELECT TC || ' ' || SECUENCIA || ' ' || LIVA_TOTAL || ' ' || CabCuenta || ' ' || CABNOMBRE"
                  " || ' ' || TC_real || Sucursal_real || Numero_real || Letra_real FROM LIBROIVAVENTAS")),
              QStringList{QStringLiteral("FC 1 121 1103010001 CLIENTE UNO FC000100000001A")});
    EXPECT_EQ(ConsultaEnBase(db, QStringLiteral("SELECT TC FROM LIBROIVACOMPRAS")), QStringList{QStringLiteral("FCC")});
    // NETO_21 comes out as 100.0 while IVA_21 and IMPORTE_TOTAL stay whole, so the expected text
    // fixes that form as well.
    EXPECT_EQ(ConsultaEnBase(db, QStringLiteral("SELECT IVA_21 || ' ' || NETO_21 || ' ' || IMPORTE_TOTAL FROM LibroIvaVentas_Contadores")),
              QStringList{QStringLiteral("21 100.0 121")});
}

// The SS_ views drop any account flagged CONFIDENCIAL = 1, both from the chart and from the
// journal lines posted to it.
TEST_F(Esquema, LaVistaSinonimoOcultaLasCuentasConfidenciales) {
    const QString db = CreaBaseVacia(carpeta.ruta());
    ASSERT_TRUE(EjecutaEnBase(db, QStringLiteral(
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CONFIDENCIAL) VALUES ('4101', 'VENTAS', 0),"
        " ('5301', 'SUELDOS', 1)")));
    LineaAsiento l;
    // The default line posts to account 4101, which is not confidential, so it stays visible.
    ASSERT_TRUE(InsertaLineaAsiento(db, l));
    l.secuencia = 2, l.cuenta = QStringLiteral("5301");
    // This second line posts to the confidential account 5301, so SS_MV_ASIENTOS must hide it.
    ASSERT_TRUE(InsertaLineaAsiento(db, l));
    EXPECT_EQ(ConsultaEnBase(db, QStringLiteral("SELECT CODIGO FROM SS_MA_CUENTAS")), QStringList{QStringLiteral("4101")});
    EXPECT_EQ(ConsultaEnBase(db, QStringLiteral("SELECT CUENTA FROM SS_MV_ASIENTOS")), QStringList{QStringLiteral("4101")});
}

}  // namespace
}  // namespace kv::prueba
