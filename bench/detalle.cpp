// bench_detalle [--dir DIR] [--runs R]: the header-against-detail control over the whole sales
// book of a generated company (kv_demo --vouchers 324000 makes about 1,000,000 entry lines),
// headless, beside the plain query that gives the same findings run by the sqlite3 shell into a
// file. Prints both times, the best of R runs each, and their ratio. Generate the company first.
#include "banco.h"
#include "ivabooks/control_detalle.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/regional.h"

namespace {

// The findings in SQLite's own words: every voucher's book net total against the negated value
// of its counted stock lines, over the tolerance 0.01.
const char* kConsultaPlana =
    "WITH d AS (SELECT s.TC, s.IDCOMPROBANTE, -SUM(s.IMPORTE_S_IVA * s.Cantidad + s.IMPUESTOS "
    "- s.IMPORTE_S_IVA * IFNULL(c.PorcDescuento1, 0) / 100 * s.Cantidad "
    "- s.IMPORTE_S_IVA * IFNULL(c.PorcDescuento2, 0) / 100 * s.Cantidad "
    "- s.IMPORTE_S_IVA * IFNULL(c.PorcDescuento3, 0) / 100 * s.Cantidad "
    "- s.IMPORTE_S_IVA * IFNULL(c.PorcDescuento4, 0) / 100 * s.Cantidad "
    "- s.IMPORTE_S_IVA * s.DtoItem / 100 * s.Cantidad) AS total "
    "FROM V_MV_Stock s JOIN V_MV_CPTE c ON c.TC = s.TC AND c.IDCOMPROBANTE = s.IDCOMPROBANTE "
    "WHERE s.Anulado = 0 AND c.Complementario = 0 AND (c.EnComodato = 0 OR c.EnComodato IS NULL) "
    "GROUP BY s.TC, s.IDCOMPROBANTE) "
    "SELECT l.FECHA, l.TC, l.SUCURSAL || l.NUMERO || l.LETRA, "
    "l.LIVA_IMPNETOGRAV + l.LIVA_IMPNETONGRAV + l.LIVA_EXENTO AS cab, IFNULL(d.total, 0) AS det "
    "FROM LIBROIVAVENTAS l LEFT JOIN d ON d.TC = l.TC AND d.IDCOMPROBANTE = l.SUCURSAL || l.NUMERO || l.LETRA "
    "WHERE l.TC IN ('TK', 'TKFC', 'FC', 'ND', 'NC') AND l.FECHA <= '2024-12-31 23:59:59' "
    "AND ABS(ROUND(l.LIVA_IMPNETOGRAV + l.LIVA_IMPNETONGRAV + l.LIVA_EXENTO - IFNULL(d.total, 0), 4)) > 0.01";

double CorreControl(long& lineas) {
    kv::AvanceMudo avance;
    QElapsedTimer t;
    t.start();
    kv::ControlDetalle c({{}, QStringLiteral("31/12/2024"), QStringLiteral("0.01")},
                         kv::ServiciosControl{kv::gDB(), kv::Regional::Sistema(), kv::Dlg(), avance, kv::CarpetaDatos(),
                                              kv::banco::InformaError});
    if (!c.Ejecuta()) kv::banco::Salida() << "la corrida no termino\n";
    const double s = t.nsecsElapsed() / 1e9;
    // The report opens with four lines of heading.
    lineas = kv::LeeLineasAnsi(c.RutaInforme()).size() - 4;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const kv::banco::Opciones o = kv::banco::LeeOpciones(app, kv::banco::SobreBalanceo());
    kv::banco::PreparaEntorno(o.dir);
    return kv::banco::Protegido([&] {
        return kv::banco::MideContraDemo(o, {QStringLiteral("control cabecera/detalle"), QStringLiteral("diferencias"), CorreControl},
                                         {QString::fromLatin1(kConsultaPlana)}, QStringLiteral("consulta_detalle.txt"));
    });
}
