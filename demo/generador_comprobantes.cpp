// The year's vouchers of the demo company, their entries, IVA-book data and stock lines, and
// the faults planted among them. Amounts are whole hundredths until they are bound.
#include "demo/generador_interno.h"

#include <algorithm>
#include <deque>
#include <sqlite3.h>

namespace kv::demo::interno {

namespace {

// Indexes into contadorAsiento_, not the TIPO_REG column: sales use counters 0–11 and purchases
// use counters 12–23.
constexpr int kTipoRegVentas = 0, kTipoRegCompras = 1;

qint64 Abs(qint64 v) { return v < 0 ? -v : v; }

// IVA at a rate given in tenths of a per cent, rounded half away from zero.
qint64 Iva(qint64 neto, int alicuota) {
    // Works on the magnitude and then restores the sign, so a credit note's IVA is the exact
    // negative of the invoice's. For example, a net of -1234 at 210 gives 259140; adding 500 and
    // dividing by 1000 gives 259, so the result is -259.
    const qint64 p = Abs(neto) * alicuota;
    return (neto < 0 ? -1 : 1) * ((p + 500) / 1000);
}

QByteArray Rellena(qint64 n, int ancho) { return QByteArray::number(n).rightJustified(ancho, '0'); }

bool EsNotaCredito(const QByteArray& tc) { return tc == "NC" || tc == "NCC"; }

// A voucher with IVA at one rate that the net-taxed check knows (21 or 10.5 per cent).
bool UnaAlicuotaConocida(const Libro& l) {
    // An empty slot 1 means a single rate. Purchases at 27 % are left out, so the net-taxed faults
    // only land where that check can recompute the IVA.
    return l.alicuota[1] == 0 && (l.alicuota[0] == Alic21 || l.alicuota[0] == Alic105);
}

}  // namespace

void Generador::GeneraComprobantes() {
    // The six statements are prepared once here and reused for every voucher. The generator holds
    // them, so they live as long as it does.
    insAsiento_ = std::make_unique<Sentencia>(db_,
        "INSERT INTO MV_ASIENTOS (FECHA, FECHASUBDIARIO, PERIODO, TIPO_REG, MES_OPERATIVO,"
        " [NUMERO ASIENTO], SECUENCIA, CUENTA, IMPORTE, [DEBE-HABER], CABIMPORTE, TC, SUCURSAL,"
        " NUMERO, LETRA, DETALLE, UNEGOCIO, MONEDA, COTIZACION, IDCAJAS, USUARIO_LOGEADO,"
        " FECHAHORA_GRABACION, LIVA_TIPO, LIVA_TC, LIVA_SUC, LIVA_NRO, LIVA_LET,"
        " LIVA_IMPNETOGRAV, LIVA_IMPNETONGRAV, LIVA_EXENTO, LIVA_IMPIVA, LIVA_ALICIVA,"
        " LIVA_IMPIVAREC, LIVA_IMPIVA2, LIVA_ALICIVA2, LIVA_IMPIVA3, LIVA_ALICIVA3, LIVA_IMPIVA4,"
        " LIVA_ALICIVA4, LIVA_RET_PERC, LIVA_RET_IBTOS, LIVA_RET_GANANCIAS, LIVA_TOTAL, CONCEPTO) VALUES"
        " (?1, ?1, 2, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, '1', '1', 1, '1',"
        " 'ADMIN', ?15, ?16, ?33, ?34, ?35, ?36, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26,"
        " ?27, ?28, ?29, ?30, ?31, ?32, ?14)");
    insVenta_ = std::make_unique<Sentencia>(db_,
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, CUIT,"
        " CONDIVA, IDVENDEDOR, MONEDA, COTIZACION, IMPORTE, IMPORTE_S_IVA, ImporteIVA, USUARIO,"
        " ANULADA, Complementario, EnComodato, UNEGOCIO, IDCAJAS) VALUES (?1, ?2, 0, ?3, ?4, ?5,"
        " ?6, ?7, ?8, '1', 1, ?9, ?10, ?11, 'ADMIN', 0, 0, 0, '1', '1')");
    insCompra_ = std::make_unique<Sentencia>(db_,
        "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, NOMBRE, CUIT, CONDIVA, MONEDA,"
        " COTIZACION, IMPORTE, IMPORTE_S_IVA, ImporteIVA, USUARIO, ANULADA, UNEGOCIO, IDPROVINCIA)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, '1', 1, ?8, ?9, ?10, 'ADMIN', 0, '1', ?11)");
    insStock_ = std::make_unique<Sentencia>(db_,
        "INSERT INTO V_MV_Stock (TC, IDCOMPROBANTE, SECUENCIA, FECHA, IDArticulo, IDDEPOSITO,"
        " Cantidad, CantidadUD, IMPORTE_S_IVA, IMPUESTOS, DtoItem, AlicIva, IVARI, Anulado)"
        " VALUES (?1, ?2, ?3, ?4, ?5, '1', ?6, ?6, ?7, 0, 0, ?8, ?9, 0)");
    insInsumo_ = std::make_unique<Sentencia>(db_,
        "INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, SECUENCIA, IDARTICULO, DESCRIPCION,"
        " IDUNIDAD, CANTIDAD, COSTO, IMPORTE, TOTAL, AlicIva) VALUES (?1, ?2, ?3, ?4, ?5, 'UN',"
        " ?6, ?7, ?8, ?9, ?10)");
    insFalla_ = std::make_unique<Sentencia>(db_,
        "INSERT INTO AUX_FALLAS_PLANTADAS (FALLA, TC, SUCURSAL, NUMERO, LETRA, FECHA, DIFERENCIA)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");

    // There is one entry counter per sub-journal and month: sales use indexes 0–11 and purchases
    // use 12–23.
    contadorAsiento_.assign(2 * 12, 0);
    // At least one voucher is made, so the divisions below never divide by zero.
    const int n = std::max(op_.comprobantes, 1);
    const int dias = static_cast<int>(fechas_.size());
    // Faults are spread evenly over the year: every `intervalo` vouchers one more kind waits
    // for the next voucher that can carry it; a voucher carries at most one fault.
    const int porTipo = std::max(3, n / 250);
    // With 3000 vouchers, porTipo is 12 and intervalo is 3000 / (12 × 12) = 20. A kind is then
    // queued every 20th voucher, about 150 in all.
    const int intervalo = std::max(2, n / (falla::Cantidad * porTipo));
    std::deque<int> pendientes;
    int siguienteTipo = 0;
    for (int i = 0; i < n; ++i) {
        // Days never decrease as i grows, so vouchers come in date order. With 3000 vouchers over
        // 366 days, voucher 1500 falls on day 183.
        const int dia = static_cast<int>(static_cast<qint64>(i) * dias / n);
        // About 70 % of the vouchers are sales.
        Comprobante c = azar_.PorMil(700) ? ArmaVenta(dia) : ArmaCompra(dia);
        // Kinds are queued in turn, wrapping around at falla::Cantidad.
        if (i % intervalo == intervalo - 1) pendientes.push_back(siguienteTipo++ % falla::Cantidad);
        // The oldest waiting kind is tried first. A kind this voucher cannot carry stays queued
        // for later vouchers.
        for (auto it = pendientes.begin(); it != pendientes.end(); ++it)
            if (PlantaFalla(c, *it)) {
                // erase invalidates the iterator, so the loop has to stop right here.
                pendientes.erase(it);
                break;
            }
        // Numbering comes after planting, because a numbering gap changes the number this voucher
        // takes.
        AsignaNumero(c);
        GrabaComprobante(c);
        if (c.falla >= 0) RegistraFalla(c);
    }
}

Comprobante Generador::ArmaVenta(int dia) {
    Comprobante c;
    c.venta = true;
    c.dia = dia;
    const int tipo = static_cast<int>(azar_.Entre(0, 99));
    // Draws 0–54 give invoices (FC), 55–61 credit notes, 62–64 debit notes, 65–84 tickets and
    // 85–99 ticket-invoices.
    c.tc = tipo < 55 ? "FC" : tipo < 62 ? "NC" : tipo < 65 ? "ND" : tipo < 85 ? "TK" : "TKFC";
    const bool ticket = c.tc.startsWith("TK");
    c.sucursal = ticket ? "0002" : "0001";
    // Plain tickets always go to the final consumer, whose condIva is 3, so they get letter B.
    // Every other voucher takes a random customer.
    c.cliente = c.tc == "TK" ? &m_.consumidorFinal
                             : &m_.clientes[static_cast<size_t>(azar_.Entre(0, qint64(m_.clientes.size()) - 1))];
    c.letra = c.cliente->condIva == 1 ? "A" : "B";

    // The articles decide the rates: most vouchers sell at one rate, some at both.
    const int patron = static_cast<int>(azar_.Entre(0, 99));
    // Patterns 90–99 mix rates: the first item is at 10.5 % and the rest at 21 %, so these need
    // two or three items. Patterns 70–89 sell only at 10.5 %, and the rest only at 21 %.
    const int nItems = patron >= 90 ? static_cast<int>(azar_.Entre(2, 3)) : static_cast<int>(azar_.Entre(1, 3));
    std::array<qint64, 2> neto{};
    for (int k = 0; k < nItems; ++k) {
        const bool de105 = patron >= 90 ? k == 0 : patron >= 70;
        const auto& lista = de105 ? m_.articulos105 : m_.articulos21;
        ItemStock it;
        it.articulo = &lista[static_cast<size_t>(azar_.Entre(0, qint64(lista.size()) - 1))];
        it.cantidad = azar_.Entre(1, 5);
        it.precio = it.precioStock = it.articulo->precio;
        neto[de105 ? 1 : 0] += it.precio * it.cantidad;
        c.items.push_back(it);
    }
    const int signo = EsNotaCredito(c.tc) ? -1 : 1;
    Libro& l = c.libro;
    int slot = 0;
    // Rates fill the slots in order and skip an unused one, so a voucher at 10.5 % alone holds
    // that rate in slot 0. The book rounds IVA once per rate on the summed net, while
    // GrabaComprobante rounds the stock lines per item.
    for (int r = 0; r < 2; ++r) {
        if (neto[static_cast<size_t>(r)] == 0) continue;
        const int alic = r == 0 ? Alic21 : Alic105;
        l.alicuota[static_cast<size_t>(slot)] = alic;
        l.iva[static_cast<size_t>(slot)] = Iva(signo * neto[static_cast<size_t>(r)], alic);
        ++slot;
    }
    l.neto = signo * (neto[0] + neto[1]);
    // About one in ten A invoices carries a 3 % IIBB perception, rounded to the hundredth: a net
    // of 10000 gives (30000 + 50) / 100 = 300.
    if (c.tc == "FC" && c.letra == "A" && azar_.PorMil(100)) l.percIIBB = (l.neto * 3 + 50) / 100;
    // The total is built from its parts, so the entry made next balances.
    l.total = l.neto + l.iva[0] + l.iva[1] + l.percIIBB;
    AsientoVenta(c);
    return c;
}

Comprobante Generador::ArmaCompra(int dia) {
    Comprobante c;
    c.venta = false;
    c.dia = dia;
    const int tipo = static_cast<int>(azar_.Entre(0, 99));
    // 85 % are invoices, 10 % credit notes and 5 % debit notes.
    c.tc = tipo < 85 ? "FCC" : tipo < 95 ? "NCC" : "NDC";
    c.indiceTercero = static_cast<int>(azar_.Entre(0, qint64(m_.proveedores.size()) - 1));
    c.cliente = &m_.proveedores[static_cast<size_t>(c.indiceTercero)];
    // Each supplier invoices from a branch of its own, so voucher identities never collide.
    c.sucursal = Rellena(c.indiceTercero + 1, 4);
    const int signo = EsNotaCredito(c.tc) ? -1 : 1;
    // The net is drawn between 500.00 and 300000.00. Supplier index 0 invoices from branch "0001".
    const qint64 neto = azar_.Entre(50000, 30000000);
    Libro& l = c.libro;
    if (c.cliente->condIva == 6) {
        // A small taxpayer's invoice C shows no IVA: the whole amount is not taxed.
        c.letra = "C";
        l.noGravado = signo * neto;
    } else {
        c.letra = "A";
        l.neto = signo * neto;
        const int patron = static_cast<int>(azar_.Entre(0, 99));
        // Utilities always bill at 27 %. Other suppliers bill at 21 % (draws below 75), at 10.5 %
        // (75–89) or at both (90–99).
        if (c.cliente->servicioPublico) {
            l.alicuota[0] = Alic27;
            l.iva[0] = Iva(l.neto, Alic27);
        } else if (patron < 90) {
            l.alicuota[0] = patron < 75 ? Alic21 : Alic105;
            l.iva[0] = Iva(l.neto, l.alicuota[0]);
        } else {
            // Two-rate invoices put 30 % of the net at 10.5 %. A net of 100000 splits into 70000
            // with IVA 14700 and 30000 with IVA 3150.
            const qint64 parte = l.neto * 3 / 10;
            l.alicuota = {Alic21, Alic105, 0, 0};
            l.iva[0] = Iva(l.neto - parte, Alic21);
            l.iva[1] = Iva(parte, Alic105);
        }
    }
    l.total = l.neto + l.noGravado + l.iva[0] + l.iva[1];
    AsientoCompra(c);
    return c;
}

void Generador::AsientoVenta(Comprobante& c) {
    // The customer owes the total; sales and IVA are credited. A credit note reverses it.
    const bool nc = EsNotaCredito(c.tc);
    const char debe = nc ? 'H' : 'D', haber = nc ? 'D' : 'H';
    const Libro& l = c.libro;
    c.lineas.push_back({c.cliente->codigo, Abs(l.total), debe, c.dia});
    c.lineas.push_back({cuenta::Ventas, Abs(l.neto), haber, c.dia});
    // The loop stops at the first empty slot, which works because ArmaVenta fills slots without
    // gaps.
    for (size_t k = 0; k < 4 && l.alicuota[k] != 0; ++k)
        c.lineas.push_back({cuenta::IvaDebito, Abs(l.iva[k]), haber, c.dia});
    if (l.percIIBB != 0) c.lineas.push_back({cuenta::PercIIBB, Abs(l.percIIBB), haber, c.dia});
}

void Generador::AsientoCompra(Comprobante& c) {
    // The supplier is owed the total; the purchase and its IVA are debited.
    const bool nc = EsNotaCredito(c.tc);
    const char debe = nc ? 'H' : 'D', haber = nc ? 'D' : 'H';
    const Libro& l = c.libro;
    c.lineas.push_back({c.cliente->codigo, Abs(l.total), haber, c.dia});
    c.lineas.push_back({c.cliente->servicioPublico ? cuenta::ServiciosPublicos : cuenta::Compras,
                        Abs(l.neto + l.noGravado), debe, c.dia});
    for (size_t k = 0; k < 4 && l.alicuota[k] != 0; ++k)
        c.lineas.push_back({cuenta::IvaCredito, Abs(l.iva[k]), debe, c.dia});
}

bool Generador::PlantaFalla(Comprobante& c, int tipo) {
    Libro& l = c.libro;
    // Amounts moved between net and not-taxed keep this sign, so a credit note's book stays
    // negative.
    const qint64 signoNeto = l.neto < 0 ? -1 : 1;
    qint64 d = 0;
    switch (tipo) {
    case falla::DesbalanceoDentroTolerancia:
    case falla::DesbalanceoFueraTolerancia: {
        // The second line (sales or purchases) no longer matches the rest of the entry.
        d = tipo == falla::DesbalanceoDentroTolerancia ? azar_.Entre(1, 99) : azar_.Entre(101, 50000);
        Linea& ln = c.lineas[1];
        // The line is lowered only when it stays positive, because line amounts are never
        // negative.
        if (ln.importe > d && azar_.Entre(0, 1)) d = -d;
        ln.importe += d;
        break;
    }
    case falla::HuecoNumeracion: {
        const QByteArray clave = c.tc + '|' + c.sucursal + '|' + c.letra;
        // The first voucher of a numbering is never compared with one before it.
        if (!c.venta || numeracion_[clave] == 0) return false;
        c.saltear = static_cast<int>(azar_.Entre(1, 3));
        // The skipped count is stored times 100, so read as hundredths the recorded difference
        // equals the count of missing numbers.
        d = c.saltear * 100;
        break;
    }
    case falla::NumeroRepetido:
        if (!c.venta) return false;
        // GrabaComprobante writes the second copy under the next entry number of the same
        // sub-journal and month.
        c.repetirAsiento = true;
        break;
    case falla::NetoGravadoVentas:
    case falla::NetoGravadoCompras:
        // Part of the net taxed amount shows as not taxed: the total stays right.
        if (c.venta != (tipo == falla::NetoGravadoVentas) || !UnaAlicuotaConocida(l) ||
            Abs(l.neto) < 1000)
            return false;
        // Requiring a net of at least 10.00 keeps the range from 0.50 to half the net from being
        // empty.
        d = azar_.Entre(50, Abs(l.neto) / 2);
        l.neto -= signoNeto * d;
        // The total and the entry lines stay as they were built, so only the book's split
        // disagrees with its IVA.
        l.noGravado += signoNeto * d;
        break;
    case falla::SinCuentaIVA:
        if (!c.venta || l.alicuota[1] != 0) return false;
        c.lineas[2].cuenta = cuenta::IvaAPagar;
        d = c.lineas[2].importe;
        break;
    case falla::ImporteCuentaIVA:
        // IVA and sales lines trade an amount: the entry balances, the IVA line is wrong.
        d = azar_.Entre(100, 500);
        // The sales line must stay positive after giving up d.
        if (!c.venta || l.alicuota[1] != 0 || c.lineas[1].importe <= d) return false;
        c.lineas[2].importe += d;
        c.lineas[1].importe -= d;
        break;
    case falla::CabeceraDetalle:
        if (!c.venta || c.items.empty()) return false;
        d = azar_.Entre(100, 2000);
        // Only the stock line's price moves; the book and the entry keep the invoiced price. The
        // difference is per unit times quantity: 500 on three units records 1500.
        c.items[0].precioStock += d;
        d *= c.items[0].cantidad;
        break;
    case falla::TotalLineaVentas:
    case falla::TotalLineaCompras:
        if (c.venta != (tipo == falla::TotalLineaVentas)) return false;
        d = azar_.Entre(1, 1000) * (azar_.Entre(0, 1) ? 1 : -1);
        // The entry lines were built from the earlier total, so the entry still balances while the
        // book total no longer equals its parts.
        l.total += d;
        break;
    case falla::FechasDistintas:
        // The last line moves to the next day; it must weigh more than the tolerance so that
        // both halves of the entry show as unbalanced beyond it.
        if (c.lineas.size() < 3 || c.lineas.back().importe <= 100 ||
            c.dia + 1 >= static_cast<int>(fechas_.size()))
            return false;
        c.lineas.back().dia = c.dia + 1;
        d = c.lineas.back().importe;
        break;
    default:
        return false;
    }
    // Every false return above comes before the voucher is changed, although some kinds have
    // already used a random draw by then.
    c.falla = tipo;
    c.diferencia = d;
    return true;
}

void Generador::AsignaNumero(Comprobante& c) {
    // Sales are numbered per type, branch and letter. Purchases are numbered per type and branch
    // under a fixed "C", and each supplier has a branch of its own.
    const QByteArray clave = c.venta ? c.tc + '|' + c.sucursal + '|' + c.letra
                                     : c.tc + '|' + c.sucursal + "|C";
    int& ultimo = numeracion_[clave];
    // A gap skips numbers: a last number of 41 with saltear 2 gives 44, leaving 42 and 43 unused.
    ultimo += 1 + c.saltear;
    c.numero = Rellena(ultimo, 8);
    const int tipoReg = c.venta ? kTipoRegVentas : kTipoRegCompras;
    const int mes = meses_[static_cast<size_t>(c.dia)];
    // Entry numbers restart each month per sub-journal. A purchase in March uses counter 1 × 12 +
    // 3 − 1 = 14.
    c.asiento = ++contadorAsiento_[static_cast<size_t>(tipoReg * 12 + mes - 1)];
}

void Generador::GrabaComprobante(const Comprobante& c) {
    // For example, "0001" + "00000044" + "A" gives "000100000044A".
    const QByteArray id = c.sucursal + c.numero + c.letra;
    const QByteArray& fecha = fechas_[static_cast<size_t>(c.dia)];
    const Libro& l = c.libro;
    // The voucher tables hold positive amounts; the signed figures live only in the entry's
    // IVA-book fields.
    const qint64 iva = Abs(l.iva[0] + l.iva[1] + l.iva[2] + l.iva[3]);
    if (c.venta) {
        // The seller cycles from 1 to 3 with the day, matching the three sellers the masters
        // insert.
        insVenta_->Texto(1, c.tc).Texto(2, id).Texto(3, fecha).Texto(4, c.cliente->codigo)
            .Texto(5, c.cliente->nombre).Texto(6, c.cliente->cuit).Entero(7, c.cliente->condIva)
            .Texto(8, QByteArray::number(c.dia % 3 + 1)).Importe(9, Abs(l.total))
            .Importe(10, Abs(l.neto + l.noGravado)).Importe(11, iva).Ejecuta();
        // Sold goods leave the stock (negative quantity); a credit note brings them back.
        const qint64 sentido = EsNotaCredito(c.tc) ? 1 : -1;
        for (size_t k = 0; k < c.items.size(); ++k) {
            const ItemStock& it = c.items[k];
            // Item amounts use the invoiced price. precioStock, which a fault may raise, goes only
            // into the stock line.
            const qint64 importe = it.precio * it.cantidad;
            const qint64 ivaItem = Iva(importe, it.articulo->alicuota);
            insStock_->Texto(1, c.tc).Texto(2, id).Entero(3, qint64(k) + 1).Texto(4, fecha)
                .Texto(5, it.articulo->codigo).Entero(6, sentido * it.cantidad)
                .Importe(7, it.precioStock).Doble(8, it.articulo->alicuota / 10.0)
                .Importe(9, ivaItem).Ejecuta();
            // COSTO is 60 % of the article price times the quantity, the same ratio as the
            // article's COSTO in the masters.
            insInsumo_->Texto(1, c.tc).Texto(2, id).Entero(3, qint64(k) + 1)
                .Texto(4, it.articulo->codigo).Texto(5, it.articulo->descripcion)
                .Entero(6, it.cantidad).Importe(7, it.articulo->precio * 6 / 10 * it.cantidad)
                .Importe(8, importe).Importe(9, importe + ivaItem)
                .Doble(10, it.articulo->alicuota / 10.0).Ejecuta();
            ++resumen_.lineasStock;
        }
    } else {
        insCompra_->Texto(1, c.tc).Texto(2, id).Texto(3, c.cliente->codigo).Texto(4, fecha)
            .Texto(5, c.cliente->nombre).Texto(6, c.cliente->cuit).Entero(7, c.cliente->condIva)
            .Importe(8, Abs(l.total)).Importe(9, Abs(l.neto + l.noGravado)).Importe(10, iva);
        // Some suppliers' vouchers still lack their province, as the export expects to find.
        if (c.indiceTercero % 5 != 0) insCompra_->Texto(11, "B");
        insCompra_->Ejecuta();
    }
    GrabaAsiento(c, c.asiento);
    // A repeated voucher gets a second entry with the same voucher number and the next entry
    // number of its sub-journal and month.
    if (c.repetirAsiento) {
        const int tipoReg = c.venta ? kTipoRegVentas : kTipoRegCompras;
        const int mes = meses_[static_cast<size_t>(c.dia)];
        GrabaAsiento(c, ++contadorAsiento_[static_cast<size_t>(tipoReg * 12 + mes - 1)]);
    }
    ++resumen_.comprobantes;
}

void Generador::GrabaAsiento(const Comprobante& c, int asiento) {
    const Libro& l = c.libro;
    // For example "FC A 0001-00000044 " followed by the name, cut to 60 characters; the same text
    // also fills CONCEPTO.
    const QByteArray detalle = (c.tc + ' ' + c.letra + ' ' + c.sucursal + '-' + c.numero + ' ' +
                                c.cliente->nombre).left(60);
    // The month comes from the voucher's day, even for a line that has been moved to the next day.
    const int mes = meses_[static_cast<size_t>(c.dia)];
    for (size_t j = 0; j < c.lineas.size(); ++j) {
        const Linea& ln = c.lineas[j];
        // Each line takes its date from its own day, which is how FechasDistintas shows in the
        // table.
        const QByteArray& fecha = fechas_[static_cast<size_t>(ln.dia)];
        Sentencia& s = *insAsiento_;
        s.Texto(1, fecha).Texto(2, c.venta ? "V" : "C").Entero(3, mes).Entero(4, asiento)
            .Entero(5, qint64(j) + 1).Texto(6, ln.cuenta).Importe(7, ln.importe)
            .Texto(8, QByteArray(1, ln.debeHaber)).Importe(9, Abs(l.total)).Texto(10, c.tc)
            .Texto(11, c.sucursal).Texto(12, c.numero).Texto(13, c.letra).Texto(14, detalle)
            .Texto(15, fecha);
        // The other lines leave bindings 16–36 unbound, so those columns are NULL.
        if (j == 0) {
            // The first line carries the voucher's IVA-book data; unused rates hold 0.
            s.Texto(16, c.venta ? "VENTAS" : "COMPRAS").Importe(17, l.neto).Importe(18, l.noGravado)
                .Importe(19, l.exento).Importe(20, l.iva[0]).Doble(21, l.alicuota[0] / 10.0)
                .Importe(22, 0).Importe(23, l.iva[1]).Doble(24, l.alicuota[1] / 10.0)
                .Importe(25, l.iva[2]).Doble(26, l.alicuota[2] / 10.0).Importe(27, l.iva[3])
                .Doble(28, l.alicuota[3] / 10.0).Importe(29, 0).Importe(30, l.percIIBB)
                .Importe(31, 0).Importe(32, l.total).Texto(33, c.tc).Texto(34, c.sucursal)
                .Texto(35, c.numero).Texto(36, c.letra);
        }
        s.Ejecuta();
        ++resumen_.lineasAsiento;
    }
}

void Generador::RegistraFalla(const Comprobante& c) {
    insFalla_->Texto(1, falla::Nombre(c.falla).toLatin1()).Texto(2, c.tc).Texto(3, c.sucursal)
        .Texto(4, c.numero).Texto(5, c.letra).Texto(6, fechas_[static_cast<size_t>(c.dia)])
        .Importe(7, c.diferencia).Ejecuta();
    // Kept per kind, for the summary that GeneraEmpresa returns.
    ++resumen_.fallas[static_cast<size_t>(c.falla)];
}

}  // namespace kv::demo::interno
