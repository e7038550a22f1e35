// The masters of the demo company: chart of accounts, customers and suppliers, articles,
// configuration, users and the small parameter tables.
#include "demo/generador_interno.h"
#include "platform/utilidades/utilidades.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace kv::demo::interno {

namespace {

// One row of the fixed chart, written to MA_CUENTAS.
struct CuentaFija {
    const char* codigo;
    const char* descripcion;
    // 1 for accounts that take postings, 0 for groups.
    int imputable;
    // The means-of-payment code, or null to leave the column NULL.
    const char* medioDePago;
    // 1 marks the salary and directors' fee accounts.
    int confidencial;
};

// The chart: groups are not postable; the customer and supplier accounts hang from
// DEUDORES POR VENTAS and PROVEEDORES.
const CuentaFija kCuentas[] = {
    {"1", "ACTIVO", 0, nullptr, 0},
    {"11", "ACTIVO CORRIENTE", 0, nullptr, 0},
    {"1101", "CAJA Y BANCOS", 0, nullptr, 0},
    {"110101", "CAJA", 1, "EF", 0},
    {"110102", "BANCO DE LA NACION CTA. CTE.", 1, "BA", 0},
    {"1103", "CREDITOS POR VENTAS", 0, nullptr, 0},
    {"110301", "DEUDORES POR VENTAS", 0, nullptr, 0},
    {"1105", "CREDITOS FISCALES", 0, nullptr, 0},
    {"110501", "IVA CREDITO FISCAL", 1, nullptr, 0},
    {"110502", "PERCEPCIONES DE IVA SUFRIDAS", 1, nullptr, 0},
    {"110503", "PERCEPCIONES DE IIBB SUFRIDAS", 1, nullptr, 0},
    {"110504", "RETENCIONES DE GANANCIAS SUFRIDAS", 1, nullptr, 0},
    {"1107", "BIENES DE CAMBIO", 0, nullptr, 0},
    {"110701", "MERCADERIAS", 1, nullptr, 0},
    {"2", "PASIVO", 0, nullptr, 0},
    {"21", "PASIVO CORRIENTE", 0, nullptr, 0},
    {"2101", "DEUDAS COMERCIALES", 0, nullptr, 0},
    {"210101", "PROVEEDORES", 0, nullptr, 0},
    {"2103", "DEUDAS FISCALES", 0, nullptr, 0},
    {"210301", "IVA DEBITO FISCAL", 1, nullptr, 0},
    {"210302", "IVA RECARGO", 1, nullptr, 0},
    {"210303", "PERCEPCIONES DE IVA A DEPOSITAR", 1, nullptr, 0},
    {"210304", "PERCEPCIONES DE IIBB A DEPOSITAR", 1, nullptr, 0},
    {"210305", "IMPUESTOS INTERNOS A PAGAR", 1, nullptr, 0},
    {"210309", "IVA A PAGAR", 1, nullptr, 0},
    {"2105", "DEUDAS SOCIALES", 0, nullptr, 0},
    {"210501", "SUELDOS A PAGAR", 1, nullptr, 1},
    {"3", "PATRIMONIO NETO", 0, nullptr, 0},
    {"3101", "CAPITAL SOCIAL", 1, nullptr, 0},
    {"3102", "RESULTADOS NO ASIGNADOS", 1, nullptr, 0},
    {"4", "INGRESOS", 0, nullptr, 0},
    {"4101", "VENTAS DE MERCADERIAS", 1, nullptr, 0},
    {"4102", "DESCUENTOS OTORGADOS", 1, nullptr, 0},
    {"4103", "INTERESES GANADOS", 1, nullptr, 0},
    {"5", "EGRESOS", 0, nullptr, 0},
    {"5101", "COMPRAS DE MERCADERIAS", 1, nullptr, 0},
    {"5102", "DESCUENTOS OBTENIDOS", 1, nullptr, 0},
    {"5201", "SERVICIOS PUBLICOS", 1, nullptr, 0},
    {"5202", "DIFERENCIAS DE REDONDEO", 1, nullptr, 0},
    {"5203", "GASTOS DE REPRESENTACION", 1, nullptr, 0},
    {"5301", "SUELDOS Y JORNALES", 1, nullptr, 1},
    {"5302", "HONORARIOS DIRECTORIO", 1, nullptr, 1},
};

// What the second company's chart lacks, so that comparing the two finds accounts.
const char* const kFaltanEnReducida[] = {"110504", "210302", "5203", "5302"};

// Words for made-up company names: activity, place and company form, one drawn from each list.
const char* const kNombres[] = {"DISTRIBUIDORA", "COMERCIAL", "SUPERMERCADO", "ALMACEN",
                                "AUTOSERVICIO", "MAYORISTA", "FERRETERIA", "PANADERIA",
                                "KIOSCO", "LIBRERIA", "FARMACIA", "RESTAURANTE"};
const char* const kLugares[] = {"DEL SUR", "NORTE", "PAMPEANA", "LITORAL", "ANDINA", "CENTRAL",
                                "DEL PLATA", "PATAGONICA", "CUYANA", "DEL OESTE", "SERRANA",
                                "RIOPLATENSE", "MESOPOTAMICA", "BONAERENSE"};
const char* const kSociedades[] = {"S.A.", "S.R.L.", "S.A.S.", "Y CIA."};
// Surnames and given names for persons and for customer contacts.
const char* const kApellidos[] = {"GONZALEZ", "RODRIGUEZ", "FERNANDEZ", "LOPEZ", "MARTINEZ",
                                  "PEREZ", "GOMEZ", "DIAZ", "SANCHEZ", "ROMERO", "SOSA",
                                  "ALVAREZ", "TORRES", "RUIZ", "RAMIREZ", "FLORES", "BENITEZ",
                                  "ACOSTA", "MEDINA", "HERRERA"};
const char* const kPilas[] = {"JUAN", "MARIA", "CARLOS", "ANA", "JORGE", "LAURA", "LUIS",
                              "SILVIA", "MIGUEL", "CLAUDIA"};
// Province codes; one is drawn for each customer and supplier.
const char* const kProvincias[] = {"B", "C", "X", "S", "M", "E", "T", "Q"};

// Picks uniformly from a fixed array and uses one draw. The size comes from the array type, so the
// index always falls inside it.
template <size_t N>
const char* Elige(Azar& azar, const char* const (&lista)[N]) {
    return lista[azar.Entre(0, N - 1)];
}

// A CUIT with its check digit (modulo 11).
QByteArray Cuit(Azar& azar, const char* prefijo) {
    // The prefix must be two digits, because the loop reads exactly ten.
    QByteArray base = QByteArray(prefijo) + QByteArray::number(azar.Entre(10000000, 39999999));
    static const int pesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int suma = 0;
    for (int i = 0; i < 10; ++i) suma += (base.at(i) - '0') * pesos[i];
    // For example, a weighted sum of 153 leaves a remainder of 10, so the digit is 11 − 10 = 1. A
    // remainder of 0 gives 0, and a remainder of 1 gives 9.
    int dv = 11 - suma % 11;
    if (dv == 11) dv = 0;
    if (dv == 10) dv = 9;
    return base + QByteArray::number(dv);
}

// Left-pads with zeros: 7 at width 4 becomes "0007".
QByteArray Rellena(qint64 n, int ancho) {
    return QByteArray::number(n).rightJustified(ancho, '0');
}

}  // namespace

// Each step uses draws from azar_ in this order, so reordering the steps or adding a draw changes
// every later master and voucher for the same seed.
void Generador::GeneraMaestros() {
    GeneraCuentas();
    GeneraTerceros();
    GeneraArticulos();
    GeneraConfiguracion();
    GeneraUsuarios();
}

void Generador::GeneraCuentas() {
    Sentencia ins(db_,
                  "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, NIVEL, IMPUTABLE, MEDIODEPAGO,"
                  " MONEDA, CONFIDENCIAL) VALUES (?1, ?2, ?3, ?4, ?5, '1', ?6)");
    Sentencia adic(db_,
                   "INSERT INTO MA_CUENTASADIC (CODIGO, RUBROBALANCE, AJUSTAINFLACION, CCOSTO)"
                   " VALUES (?1, ?2, 0, ?3)");
    for (const CuentaFija& c : kCuentas) {
        // In the reduced chart the four listed accounts are skipped together with their additional
        // rows.
        if (op_.cuentasReducidas &&
            std::find_if(std::begin(kFaltanEnReducida), std::end(kFaltanEnReducida),
                         [&](const char* f) { return qstrcmp(f, c.codigo) == 0; }) !=
                std::end(kFaltanEnReducida))
            continue;
        const QByteArray codigo(c.codigo);
        // The level follows the code length: "1" is 1, "11" is 2, "1101" is 3 and "110101" is 4.
        ins.Texto(1, codigo).Texto(2, c.descripcion).Entero(3, codigo.size() <= 2 ? codigo.size() : codigo.size() / 2 + 1)
            .Entero(4, c.imputable).Entero(6, c.confidencial);
        // Without a means of payment, binding 5 is left unbound and goes in as NULL.
        if (c.medioDePago) ins.Texto(5, c.medioDePago);
        ins.Ejecuta();
        // Only postable accounts get an additional row. Its balance heading is the first two
        // characters ("110501" gives "11"), and CCOSTO is 1 for codes starting with 5.
        if (c.imputable) adic.Texto(1, codigo).Texto(2, codigo.left(2)).Entero(3, codigo.startsWith('5') ? 1 : 0).Ejecuta();
    }
}

void Generador::GeneraTerceros() {
    // Each third party also gets its own postable account at level 5, under the parent whose code
    // it extends.
    Sentencia cuenta(db_,
                     "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, NIVEL, IMPUTABLE, MONEDA,"
                     " CONFIDENCIAL) VALUES (?1, ?2, 5, 1, '1', 0)");
    Sentencia cliente(db_,
                      "INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, CONTACTO, CUIT, CONDIVA,"
                      " PROVINCIA, DOMICILIO) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    Sentencia proveedor(db_,
                        "INSERT INTO Vt_Proveedores (CODIGO, RAZON_SOCIAL, CUIT, CONDIVA,"
                        " PROVINCIA, DOMICILIO) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");

    // The final consumer is not drawn. Its code ends in 9999, so it stays apart from customer
    // numbers up to 3000.
    m_.consumidorFinal = {cuenta::ConsumidorFinal, "CONSUMIDOR FINAL", "", 3, false};
    cuenta.Texto(1, cuenta::ConsumidorFinal).Texto(2, "CONSUMIDOR FINAL").Ejecuta();
    // Only code, name and condition are bound; the other columns go in as NULL.
    cliente.Texto(1, cuenta::ConsumidorFinal).Texto(2, "CONSUMIDOR FINAL").Entero(5, 3).Ejecuta();

    // 3000 vouchers give 200 customers; the count is held between 20 and 3000.
    const int nClientes = std::clamp(op_.comprobantes / 15, 20, 3000);
    for (int i = 1; i <= nClientes; ++i) {
        Cliente c;
        c.codigo = "110301" + Rellena(i, 4);
        // Most customers are registered companies; some are final consumers or small taxpayers.
        const int tipo = static_cast<int>(azar_.Entre(0, 9));
        // Draws 0–5 (60 %) make companies with CUIT prefix 30. Draws 6–7 make final consumers and
        // 8–9 small taxpayers, both persons with prefix 20 or 27.
        if (tipo < 6) {
            c.condIva = 1;
            c.nombre = QByteArray(Elige(azar_, kNombres)) + ' ' + Elige(azar_, kLugares) + ' ' +
                       Elige(azar_, kSociedades);
            c.cuit = Cuit(azar_, "30");
        } else {
            c.condIva = tipo < 8 ? 3 : 6;
            c.nombre = QByteArray(Elige(azar_, kApellidos)) + ' ' + Elige(azar_, kPilas);
            c.cuit = Cuit(azar_, azar_.Entre(0, 1) ? "20" : "27");
        }
        // The four-digit suffix makes every name distinct even when the drawn words repeat.
        c.nombre = c.nombre.left(50) + ' ' + Rellena(i, 4);
        cuenta.Texto(1, c.codigo).Texto(2, c.nombre).Ejecuta();
        // The contact, province and address are drawn while binding, in this order, so changing
        // the order changes the data a seed gives.
        cliente.Texto(1, c.codigo).Texto(2, c.nombre)
            .Texto(3, QByteArray(Elige(azar_, kPilas)) + ' ' + Elige(azar_, kApellidos))
            .Texto(4, c.cuit).Entero(5, c.condIva).Texto(6, Elige(azar_, kProvincias))
            .Texto(7, "AV. SAN MARTIN " + QByteArray::number(azar_.Entre(100, 4999)))
            .Ejecuta();
        m_.clientes.push_back(c);
    }

    static const char* const kServicios[] = {"ENERGIA DEL LITORAL S.A.", "AGUAS PAMPEANAS S.A.",
                                             "TELEFONIA DEL PLATA S.A."};
    // 3000 vouchers give 75 suppliers; the count is held between 10 and 800.
    const int nProveedores = std::clamp(op_.comprobantes / 40, 10, 800);
    for (int i = 1; i <= nProveedores; ++i) {
        Cliente p;
        p.codigo = "210101" + Rellena(i, 4);
        // The first three suppliers are the utilities, which ArmaCompra bills at 27 % and posts to
        // SERVICIOS PUBLICOS.
        if (i <= 3) {
            p.servicioPublico = true;
            p.nombre = kServicios[i - 1];
        } else {
            p.nombre = QByteArray(Elige(azar_, kNombres)) + ' ' + Elige(azar_, kLugares) + ' ' +
                       Elige(azar_, kSociedades) + ' ' + Rellena(i, 4);
        }
        // For the utilities the && skips the draw, so they are always condition 1. About 15 % of
        // the others are small taxpayers (6), which ArmaCompra invoices as C.
        p.condIva = i > 3 && azar_.PorMil(150) ? 6 : 1;
        p.cuit = Cuit(azar_, p.condIva == 6 ? "20" : "30");
        cuenta.Texto(1, p.codigo).Texto(2, p.nombre).Ejecuta();
        proveedor.Texto(1, p.codigo).Texto(2, p.nombre).Texto(3, p.cuit).Entero(4, p.condIva)
            .Texto(5, Elige(azar_, kProvincias))
            .Texto(6, "CALLE " + QByteArray::number(azar_.Entre(1, 200)) + ' ' +
                          QByteArray::number(azar_.Entre(100, 2999)))
            .Ejecuta();
        m_.proveedores.push_back(p);
    }
}

void Generador::GeneraArticulos() {
    // A group of articles: its code, name, IVA rate and product names.
    struct Rubro {
        const char* id;
        const char* descripcion;
        int alicuota;
        const char* const* productos;
        int cantidad;
    };
    static const char* const almacen[] = {"ARROZ", "FIDEOS", "HARINA", "AZUCAR", "YERBA", "ACEITE"};
    static const char* const bebidas[] = {"AGUA MINERAL", "GASEOSA", "JUGO", "VINO TINTO", "CERVEZA"};
    static const char* const limpieza[] = {"LAVANDINA", "DETERGENTE", "JABON EN POLVO", "ESPONJA"};
    static const char* const ferreteria[] = {"TORNILLO", "MARTILLO", "PINZA", "CINTA METRICA"};
    static const char* const verduras[] = {"PAPA", "CEBOLLA", "TOMATE", "MANZANA", "NARANJA"};
    // ALMACEN and FRUTAS Y VERDURAS are at 10.5 % and the rest at 21 %. Each product comes in all
    // six presentations, so 24 products give 144 articles: 66 at 10.5 % and 78 at 21 %.
    const Rubro rubros[] = {{"01", "ALMACEN", Alic105, almacen, 6},
                            {"02", "BEBIDAS", Alic21, bebidas, 5},
                            {"03", "LIMPIEZA", Alic21, limpieza, 4},
                            {"04", "FERRETERIA", Alic21, ferreteria, 4},
                            {"05", "FRUTAS Y VERDURAS", Alic105, verduras, 5}};
    static const char* const presentaciones[] = {"X 1 KG", "X 500 GR", "X 1 LT", "X 6 UN", "GRANDE", "CHICO"};

    Sentencia rubro(db_, "INSERT INTO V_TA_Rubros (IdRubro, Descripcion) VALUES (?1, ?2)");
    Sentencia familia(db_, "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES (?1, ?2)");
    Sentencia art(db_,
                  "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO, IDFAMILIA,"
                  " IDUNIDAD, COSTO, PRECIO, ALICIVA, FhUltimoCosto) VALUES"
                  " (?1, ?2, ?3, ?3, 'UN', ?4, ?5, ?6, ?7)");
    // n runs over all groups, so codes are unique; the first article is "01" + "00001".
    int n = 0;
    for (const Rubro& r : rubros) {
        rubro.Texto(1, r.id).Texto(2, r.descripcion).Ejecuta();
        familia.Texto(1, r.id).Texto(2, r.descripcion).Ejecuta();
        for (int p = 0; p < r.cantidad; ++p)
            for (const char* pres : presentaciones) {
                Articulo a;
                a.codigo = QByteArray(r.id) + Rellena(++n, 5);
                a.descripcion = QByteArray(r.productos[p]) + ' ' + pres;
                a.alicuota = r.alicuota;
                // The price lies between 10.00 and 2500.00, and the stored cost is 60 % of it.
                a.precio = azar_.Entre(1000, 250000);
                // The family takes the group's id (binding 3 is used twice). The date is the first
                // day in fechas_, which must already be filled.
                art.Texto(1, a.codigo).Texto(2, a.descripcion).Texto(3, r.id)
                    .Importe(4, a.precio * 6 / 10).Importe(5, a.precio).Doble(6, a.alicuota / 10.0)
                    .Texto(7, fechas_.front()).Ejecuta();
                (a.alicuota == Alic21 ? m_.articulos21 : m_.articulos105).push_back(a);
            }
    }
}

void Generador::GeneraConfiguracion() {
    const QString empresa = op_.razonSocial;
    const QByteArray anio = QByteArray::number(op_.anio);
    const QByteArray anterior = QByteArray::number(op_.anio - 1);
    Sentencia cfg(db_,
                  "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio)"
                  " VALUES (?1, ?2, '', ?3, 0)");
    // Company data and operating range for the GENERAL group. PERIODO "2" names the open fiscal
    // year inserted below.
    const std::pair<const char*, QByteArray> general[] = {
        {"NOMBRE", empresa.toUtf8()},
        {"CUIT", op_.cuit.toUtf8()},
        {"CONDIVAEMPRESA", "1"},
        {"CONDIVA", "1"},
        {"INICIOACTIVIDADES", "01/03/2015"},
        {"NROINGRESOSBRUTOS", "901-123456-7"},
        {"CALLE", "AV. CORRIENTES"},
        {"NUMERO", "1234"},
        {"PISO", "5"},
        {"DEPARTAMENTO", "B"},
        {"PERIODO", "2"},
        {"SS_CONFIDENCIALIDAD", "NO"},
        {"UTILIZARFECHADIA", "NO"},
        {"FECHAOPERDESDE", "01/01/" + anio},
        {"FECHAOPERHASTA", "31/12/" + anio},
        {"TOP_DEFAULT", "1000"},
        {"CFONDO", "16776960"},
        {"CLETRA", "0"},
    };
    for (const auto& [clave, valor] : general) cfg.Texto(1, clave).Texto(2, valor).Texto(3, "GENERAL").Ejecuta();
    // Account codes that the configuration points at, all taken from the chart above.
    const std::pair<const char*, QByteArray> contables[] = {
        {"IVADFCONSF", cuenta::IvaDebito},
        {"CUENTAIMPUESTOINTERNO", "210305"},
        {"CUENTADESCUENTOSRECIBIDOS", "5102"},
        {"CUENTADESCUENTOSOTORGADOS", "4102"},
    };
    for (const auto& [clave, valor] : contables) cfg.Texto(1, clave).Texto(2, valor).Texto(3, "CONTABILIDAD").Ejecuta();

    // Fixed parameter rows in one batch. The previous year is closed as period 1 and the current
    // year is open as period 2. Business units carry points of sale 0001 and 0002, the branches
    // the sales use. Sellers 1–3 match IDVENDEDOR in the vouchers. The account tables for IVA and
    // the sub-journals come last.
    const QByteArray fijos =
        "INSERT INTO MV_EJERCICIOS (PERIODO, [Fecha Desde], [fecha hasta], Cerrado, Cancelacion)"
        " VALUES (1, '" + anterior + "-01-01 00:00:00', '" + anterior + "-12-31 00:00:00', 1, 1),"
        " (2, '" + anio + "-01-01 00:00:00', '" + anio + "-12-31 00:00:00', 0, 0);"
        "INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('1', 'PESOS'), ('2', 'DOLARES');"
        "INSERT INTO V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES ('1', 'CAJA CENTRAL');"
        "INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion) VALUES ('1', 'DEPOSITO CENTRAL'),"
        " ('2', 'DEPOSITO ROSARIO');"
        "INSERT INTO V_TA_UnidadNegocio (CODIGO, DESCRIPCION, RAZON_SOCIAL, CUIT, PDV) VALUES"
        " ('1', 'CASA CENTRAL', NULL, NULL, '0001'), ('2', 'SUCURSAL ROSARIO', NULL, NULL, '0002');"
        "INSERT INTO V_TA_VENDEDORES (IDVENDEDOR, NOMBRE) VALUES ('1', 'GOMEZ PABLO'),"
        " ('2', 'DIAZ MARTA'), ('3', 'SOSA RICARDO');"
        "INSERT INTO V_TA_TECNICOS (IDTECNICO, NOMBRE) VALUES ('1', 'ROMERO HUGO'), ('2', 'LOPEZ ANA');"
        "INSERT INTO V_MA_MANTENIMIENTOS (CODIGO, DESCRIPCION) VALUES ('M1', 'SERVICE MENSUAL'),"
        " ('M2', 'SERVICE ANUAL');"
        "INSERT INTO V_TA_Tareas (IdTarea, Descripcion) VALUES ('T1', 'INSTALACION'), ('T2', 'REPARACION');"
        "INSERT INTO MA_CONTACTOS (Nombre_y_Apellido, Domicilio, Localidad, Telefono) VALUES"
        " ('PEREZ JUAN', 'SARMIENTO 455', 'ROSARIO', '0341-4123456'),"
        " ('MEDINA LAURA', 'BELGRANO 1200', 'CORDOBA', '0351-4987654');"
        "INSERT INTO AC_CUENTASDIARIO (IDDIARIO, CODIGO, DESCRIPCION) VALUES"
        " ('V', '4101', 'VENTAS DE MERCADERIAS'), ('V', '210301', 'IVA DEBITO FISCAL'),"
        " ('C', '5101', 'COMPRAS DE MERCADERIAS'), ('C', '110501', 'IVA CREDITO FISCAL');"
        "INSERT INTO AC_CUENTASDIARIO_CCOSTO (CODIGO, IDCCOSTO, PORCENTAJE) VALUES"
        " ('5201', '1', 70), ('5201', '2', 30);"
        "INSERT INTO TA_CUENTASIVA (CFI_IVARI, CFI_IVARI1, CFI_IVARI2, CFI_IVARI3, C_CFI_PERCIVA,"
        " C_CFI_PERCIB, C_CFI_PERCGAN, C_CFI_IMPINT, C_CFI_DESCUENTO, DFI_IVARI, DFI_IVARNI,"
        " DFI_IVACF, DFI_IVARM, DFI_IVAREC, DFI_RETPERC, DFI_RETIBTOS, V_DFI_PERCIVA, V_DFI_PERCIB,"
        " V_DFI_IMPINT, V_DFI_IMPITC, V_DFI_DESCUENTO) VALUES ('110501', '110501', '110501',"
        " '110501', '110502', '110503', '110504', '', '5102', '210301', '210301', '210301',"
        " '210301', '210302', '210303', '210304', '', '210304', '', '', '4102');"
        "INSERT INTO V_TA_INPUT_COMPRAS (IDMOTIVOCPRA, CONDIVA, DESCRIPCION, CFI_IVARI, CFI_IVARNI,"
        " C_CFI_PERCIVA, C_CFI_PERCIB, C_CFI_PERCGAN, C_CFI_IMPINT, C_CFI_IMPITC, C_CFI_DESCUENTO)"
        " VALUES ('01', '1', 'COMPRA DE MERCADERIA', '110501', '110501', '110502', '110503',"
        " '110504', '210305', '210305', '5102');"
        "INSERT INTO V_TA_INPUT_VENTAS (IDMOTIVOVTA, CONDIVA, DESCRIPCION, DFI_IVARI, DFI_IVARNI,"
        " V_DFI_PERCIVA, V_DFI_PERCIB, V_DFI_IMPINT, V_DFI_IMPITC, V_DFI_DESCUENTO) VALUES"
        " ('01', '1', 'VENTA DE MERCADERIA', '210301', '210301', '210303', '210304', '210305',"
        " '210305', '4102');"
        "INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES"
        " ('CONT01', 'KV_TERVALOQUINDREX.EXE', 'Control de datos contables'),"
        " ('VTAS01', 'VENTAS.EXE', 'Facturacion');";
    // EjecutaSql runs every statement in the string and raises kv::ErrorVB if one fails.
    EjecutaSql(db_, fijos.constData());
}

void Generador::GeneraUsuarios() {
    // The user named like the database and an administrator may do everything; the operator
    // is not an administrator, so the synonym views stand in for the confidential tables.
    struct Usuario {
        QString nombre, clave;
        int administrador;
    };
    // Two administrators and one operator.
    const Usuario usuarios[] = {{QStringLiteral("DEMO"), QStringLiteral("DEMO"), 1},
                                {QStringLiteral("ADMIN"), QStringLiteral("admin123"), 1},
                                {QStringLiteral("OPERADOR"), QStringLiteral("operador1"), 0}};
    Sentencia ins(db_,
                  "INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador, UNegocio,"
                  " UsaFacturaProforma, verproforma, clasepusa) VALUES (?1, 'kd000vz', ?2, ?3,"
                  " '1', 0, 0, 'A,B')");
    Sentencia tarea(db_, "INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES (?1, 'CONT01')");
    for (const Usuario& u : usuarios) {
        // The password column receives Util().Encripta of the given text, not the text itself.
        ins.Texto(1, u.nombre.toUtf8()).Texto(2, Util().Encripta(u.clave).toUtf8())
            .Entero(3, u.administrador).Ejecuta();
        // Each user is given the CONT01 task, the key that TA_MENU lists.
        tarea.Texto(1, u.nombre.toUtf8()).Ejecuta();
    }
}

}  // namespace kv::demo::interno
