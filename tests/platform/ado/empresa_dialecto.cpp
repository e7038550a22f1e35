/*
 * Builds the SQLite bases the dialect tests run against, then opens the fixture connection on
 * DEMO. Cabecera fills in the shared header of an entry, and Asiento writes one row per line from
 * that header. DEMO gets six entries plus a chart of accounts and the sales, purchase, user, menu,
 * configuration and period tables. DEMO2 gets one entry and its operation dates, and
 * VQ_ESTADISTICAS gets only a timeout.
 */
#include "empresa_dialecto.h"

#include "comun/base_demo.h"

namespace kv::ado {

namespace {

// One entry: its first line carries the IVA-book data when `libro` is given.
struct Linea {
    // Account code of the line.
    const char* cuenta;
    // Amount of the line, always positive; the side says whether it debits or credits.
    double importe;
    // "D" for debit, "H" for credit.
    const char* debeHaber;
};

void Asiento(const QString& archivo, prueba::LineaAsiento cabecera, std::initializer_list<Linea> lineas) {
    int secuencia = 0;
    for (const Linea& l : lineas) {
        prueba::LineaAsiento x = cabecera;
        x.secuencia = ++secuencia;
        x.cuenta = QLatin1String(l.cuenta);
        x.importe = l.importe;
        x.debeHaber = QLatin1String(l.debeHaber);
        if (secuencia > 1) x.livaTipo.clear();
        prueba::InsertaLineaAsiento(archivo, x);
    }
}

// The date gets " 00:00:00" appended, so "2024-03-15" becomes "2024-03-15 00:00:00". The detail is
// composed as e.g. "FC A 0001-00000001". The rate is 21 only when the IVA amount is nonzero, and
// tipoReg is set to "C" only for the COMPRAS book.
prueba::LineaAsiento Cabecera(const char* fecha, const char* tc, const char* suc, const char* nro, const char* letra,
                              int asiento, const char* libro, double neto, double iva, double total) {
    prueba::LineaAsiento c;
    c.fecha = QLatin1String(fecha) + QStringLiteral(" 00:00:00");
    c.tc = QLatin1String(tc), c.sucursal = QLatin1String(suc), c.numero = QLatin1String(nro);
    c.letra = QLatin1String(letra), c.asiento = asiento;
    c.detalle = QStringLiteral("%1 %2 %3-%4").arg(c.tc, c.letra, c.sucursal, c.numero);
    c.livaTipo = QLatin1String(libro);
    c.netoGravado = neto, c.iva = iva, c.alicuota = iva != 0 ? 21 : 0, c.total = total;
    if (c.livaTipo == QLatin1String("COMPRAS")) c.tipoReg = QStringLiteral("C");
    return c;
}

}  // namespace

void EmpresaDialecto::SetUp() {
    const QString a = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO"));
    // Kept in a variable because the same entry is written again into DEMO2.
    const auto e1 = Cabecera("2024-03-15", "FC", "0001", "00000001", "A", 1, "VENTAS", 100, 21, 121);
    Asiento(a, e1, {{"1103010001", 121, "D"}, {"4101", 100, "H"}, {"210301", 21, "H"}});
    Asiento(a, Cabecera("2024-03-18", "FC", "0001", "00000003", "A", 2, "VENTAS", 40, 8.5, 60.5),
            {{"1103010001", 60.5, "D"}, {"4101", 50, "H"}, {"210301", 8.5, "H"}});
    // This ticket has no IVA-account line, and its lines carry 10 on the debit side and 9.5 on the
    // credit side.
    Asiento(a, Cabecera("2024-03-20", "TK", "0002", "00000001", "B", 3, "VENTAS", 8.26, 1.74, 10),
            {{"1103019999", 10, "D"}, {"4101", 9.5, "H"}});
    // Purchase entries number their asiento from 1 again. Its detail is replaced after Cabecera,
    // so the composed "FCC A 0004-00000002" is not stored.
    auto e4 = Cabecera("2024-03-22", "FCC", "0004", "00000002", "A", 1, "COMPRAS", 100, 0, 100);
    e4.detalle = QStringLiteral("Migrado Sistema Oracle");
    Asiento(a, e4, {{"2101010001", 100, "H"}, {"5101", 100, "D"}});
    Asiento(a, Cabecera("2024-03-25", "FCC", "0005", "00000001", "A", 2, "COMPRAS", 200, 0, 200),
            {{"2101010001", 200, "H"}, {"5101", 200, "D"}});
    // Both lines of this entry get a NULL DETALLE from the UPDATE that opens the script below.
    Asiento(a, Cabecera("2024-03-27", "FCC", "0006", "00000001", "A", 3, "COMPRAS", 300, 0, 300),
            {{"2101010001", 300, "H"}, {"5101", 300, "D"}});
    // The UPDATE sits in the script after the entries are written, so it reaches every line of
    // sucursal 0006. Account 1101 has MONEDA ' 1 ' with blanks where the others have '1', and only
    // 5301 is marked confidential. V_MV_CPTE mirrors the three sales entries, with the ticket
    // annulled. C_MV_CPTE has the 0004 and 0005 purchases but not 0006. The periods cover 2023 and
    // 2024, each with its own pair of flags.
    prueba::EjecutaEnBase(a, QStringLiteral(
        "UPDATE MV_ASIENTOS SET DETALLE = NULL WHERE SUCURSAL = '0006';"
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, MONEDA, CONFIDENCIAL) VALUES"
        " ('1101', 'Caja', 'EF', ' 1 ', 0), ('1103010001', 'CLIENTE UNO S.A.', NULL, '1', 0),"
        " ('1103019999', 'CONSUMIDOR FINAL', NULL, '1', 0), ('110501', 'IVA CREDITO FISCAL', NULL, '1', 0),"
        " ('2101010001', 'PROVEEDOR UNO S.A.', NULL, '1', 0), ('210301', 'IVA DEBITO FISCAL', NULL, '1', 0),"
        " ('4101', 'Ventas', NULL, '1', 0), ('5101', 'COMPRAS', NULL, '1', 0), ('5301', 'SUELDOS', NULL, '1', 1);"
        "INSERT INTO MA_CUENTASADIC (CODIGO, RUBROBALANCE) VALUES ('1101', 'CAJA'), ('4101', 'VENTAS');"
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, NOMBRE, IDVENDEDOR, MONEDA, IMPORTE,"
        " IMPORTE_S_IVA, ImporteIVA, PorcDescuento1, USUARIO, ANULADA, UNEGOCIO) VALUES"
        " ('FC', '000100000001A', '2024-03-15 00:00:00', '1103010001', 'CLIENTE UNO S.A.', '1', '1', 121, 100, 21, 10, 'ANA', 0, '1'),"
        " ('FC', '000100000003A', '2024-03-18 00:00:00', '1103010001', 'CLIENTE UNO S.A.', '1', '1', 60.5, 40, 8.5, NULL, 'ANA', 0, '1'),"
        " ('TK', '000200000001B', '2024-03-20 00:00:00', '1103019999', 'CONSUMIDOR FINAL', NULL, '1', 10, 8.26, 1.74, NULL, 'BETO', 1, '1');"
        "INSERT INTO V_MV_CpteInsumos VALUES ('FC', '000100000001A', 1, 'A1', 'Articulo uno', 'UN', 2, 30, 50, 100, 21);"
        "INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, SECUENCIA, FECHA, IDArticulo, Cantidad, CantidadUD, IMPORTE_S_IVA,"
        " IMPUESTOS, DtoItem, AlicIva, IVARI) VALUES ('FC', '000100000001A', 1, '2024-03-15 00:00:00', 'A1', -2, -2, 50, 1, 5, 21, 21);"
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO, COSTO) VALUES ('A1', 'Articulo uno', 'R1', 30);"
        "INSERT INTO V_TA_Rubros VALUES ('R1', 'Rubro uno');"
        "INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC) VALUES"
        " ('FC', '000100000003A', 0, 'A', '2024-03-18 09:00:00', 'ANA', 'PC9');"
        "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, NOMBRE, IMPORTE, IMPORTE_S_IVA, ImporteIVA, UNEGOCIO) VALUES"
        " ('FCC', '000400000002A', '2101010001', '2024-03-22 00:00:00', 'PROVEEDOR UNO S.A.', 100, 100, 0, '1'),"
        " ('FCC', '000500000001A', '2101010001', '2024-03-25 00:00:00', 'PROVEEDOR UNO S.A.', 200, 200, 0, '1');"
        "INSERT INTO Vt_Proveedores (CODIGO, RAZON_SOCIAL, PROVINCIA) VALUES ('2101010001', 'PROVEEDOR UNO S.A.', '02');"
        "INSERT INTO TA_CUENTASIVA (CFI_IVARI, DFI_IVARI) VALUES ('110501', '210301');"
        "INSERT INTO V_TA_INPUT_COMPRAS (IDMOTIVOCPRA, CONDIVA, DESCRIPCION, CFI_IVARI) VALUES ('01', '1', 'Mercaderias', '110501');"
        "INSERT INTO V_TA_INPUT_VENTAS (IDMOTIVOVTA, CONDIVA, DESCRIPCION, DFI_IVARI) VALUES ('01', '1', 'Ventas', '210301');"
        "INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Administrador) VALUES ('DEMO', 'KV', 0), ('ADMIN', 'KD000VZ', 1);"
        "INSERT INTO TA_MENU VALUES ('CONT01', 'KV_TERVALOQUINDREX.EXE', 'Control de datos contables');"
        "INSERT INTO TA_TAREAS VALUES ('DEMO', 'CONT01');"
        "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('TIMEOUT', '90'), ('IVADFCONSF', '210301');"
        "INSERT INTO MV_EJERCICIOS VALUES (1, '2023-01-01 00:00:00', '2023-12-31 00:00:00', 1, 1),"
        " (2, '2024-01-01 00:00:00', '2024-12-31 00:00:00', 0, 0);"
        "INSERT INTO V_TA_Cajas VALUES ('0001', 'CAJA 1');"));

    // DEMO2 holds only the first sales entry and one account. Its configured operation dates span
    // 2023, while the entry is dated March 2024.
    const QString b = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO2"));
    Asiento(b, e1, {{"1103010001", 121, "D"}, {"4101", 100, "H"}, {"210301", 21, "H"}});
    prueba::EjecutaEnBase(b, QStringLiteral(
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1101', 'Caja');"
        "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('FECHAOPERDESDE', '01/01/2023'), ('FECHAOPERHASTA', '31/12/2023');"));
    // The statistics base carries only a TimeOut of 45, under a key spelled differently from
    // DEMO's TIMEOUT of 90.
    const QString est = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("VQ_ESTADISTICAS"));
    prueba::EjecutaEnBase(est, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('TimeOut', '45')"));
    // Opened last, once all three bases exist, and on DEMO with user DEMO.
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;"));
}

}  // namespace kv::ado
