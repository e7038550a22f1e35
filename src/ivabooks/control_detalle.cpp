#include "ivabooks/control_detalle.h"

#include "controles/informe.h"
#include "controles/literales_sql.h"
#include "data/db_dll.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/conversiones.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/utilidades.h"

#include <QRegularExpression>

namespace kv {

namespace {

const QString Sangria = QString(22, QLatin1Char(' '));
// From this many book rows on, the detail of the whole range is read in one statement: one
// pass over the stock lines costs less than one grouped statement per voucher.
constexpr long MinimoCargaConjunta = 2000;


// The detail statement around the condition that picks the vouchers; the outer grouping
// gives one value per voucher (and date).
QString TextoDetalle(const QString& condicionComprobante, const QString& agrupa) {
    return QStringLiteral("SELECT ") + agrupa + QStringLiteral(", SUM(VALORVENTA) AS VALORVENTA FROM ( ") +
           QStringLiteral(
               "SELECT     ISNULL(dbo.V_MV_Cpte.FECHA, dbo.V_MV_Stock.FECHA) AS Fecha, dbo.V_MV_Stock.IDArticulo, "
               "dbo.V_MA_ARTICULOS.DESCRIPCION AS DescArticulo,") +
           Sangria +
           QStringLiteral("dbo.V_MA_ARTICULOS.IDRUBRO, dbo.V_TA_Rubros.Descripcion AS DescRubro, "
                          "SUM(dbo.V_MV_Stock.CantidadUD) AS Consumo,") +
           Sangria +
           QStringLiteral("Sum (dbo.V_MV_Stock.IMPORTE_S_IVA * dbo.V_MV_Stock.Cantidad) + Sum(dbo.V_MV_Stock.IMPUESTOS)") +
           QString(7, QLatin1Char(' ')) +
           QStringLiteral("- SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * ISNULL(dbo.V_MV_Cpte.PorcDescuento1, 0) / 100 * "
                          "dbo.V_MV_Stock.Cantidad)") +
           Sangria +
           QStringLiteral("- SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * ISNULL(dbo.V_MV_Cpte.PorcDescuento2, 0) / 100 * "
                          "dbo.V_MV_Stock.Cantidad)") +
           Sangria +
           QStringLiteral("- SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * ISNULL(dbo.V_MV_Cpte.PorcDescuento3, 0) / 100 * "
                          "dbo.V_MV_Stock.Cantidad)") +
           Sangria +
           QStringLiteral("- SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * ISNULL(dbo.V_MV_Cpte.PorcDescuento4, 0) / 100 * "
                          "dbo.V_MV_Stock.Cantidad)") +
           Sangria +
           QStringLiteral("- SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * dbo.V_MV_Stock.DtoItem / 100 * dbo.V_MV_Stock.Cantidad) "
                          "AS ValorVenta, dbo.V_MV_Stock.IVARI,") +
           Sangria +
           QStringLiteral("dbo.V_MV_Stock.TC, dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Cpte.IMPORTE_S_IVA, "
                          "dbo.V_MV_Cpte.IMPORTE,") +
           Sangria +
           QStringLiteral("SUBSTRING(dbo.V_MV_Stock.IDCOMPROBANTE, 1, 4) AS SUC, "
                          "SUBSTRING(dbo.V_MV_Stock.IDCOMPROBANTE, 5, 8) AS NRO,") +
           Sangria + QStringLiteral("SUBSTRING(dbo.V_MV_Stock.IDCOMPROBANTE, 13, 1) AS LET") +
           QStringLiteral(" FROM         dbo.V_MV_Stock LEFT OUTER JOIN") + Sangria +
           QStringLiteral("dbo.V_MA_ARTICULOS ON dbo.V_MV_Stock.IDArticulo = dbo.V_MA_ARTICULOS.IDARTICULO LEFT OUTER "
                          "JOIN") +
           Sangria +
           QStringLiteral("dbo.V_TA_Rubros ON dbo.V_MA_ARTICULOS.IDRUBRO = dbo.V_TA_Rubros.IdRubro LEFT OUTER JOIN") +
           Sangria +
           QStringLiteral("dbo.V_MV_Cpte ON dbo.V_MV_Stock.TC = dbo.V_MV_Cpte.TC AND dbo.V_MV_Stock.IDCOMPROBANTE = "
                          "dbo.V_MV_Cpte.IDCOMPROBANTE") +
           QStringLiteral(" WHERE     (dbo.V_MV_Stock.Anulado = 0) AND") + condicionComprobante +
           QStringLiteral(" (dbo.V_MV_Cpte.Complementario = 0) AND") +
           QStringLiteral(" (dbo.V_MV_Cpte.EnComodato = 0 OR dbo.V_MV_Cpte.EnComodato IS NULL)") +
           QStringLiteral(" GROUP BY dbo.V_MV_Cpte.FECHA, dbo.V_MV_Stock.FECHA, dbo.V_MV_Stock.IDArticulo, "
                          "dbo.V_MV_Stock.IVARI, dbo.V_MV_Stock.TC,") +
           Sangria +
           QStringLiteral("dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Cpte.IMPORTE_S_IVA, dbo.V_MV_Cpte.IMPORTE, "
                          "dbo.V_TA_Rubros.Descripcion,") +
           Sangria + QStringLiteral("dbo.V_MA_ARTICULOS.Descripcion , dbo.V_MA_ARTICULOS.IDRUBRO") +
           QStringLiteral(") A GROUP BY ") + agrupa + QLatin1Char(' ');
}

// The detail totals of every voucher of the five types in one statement, with the same values
// as the detail statement above, to the last bit. The article and category views joined there
// only widen its grouping with columns that follow from the article (their keys are unique),
// and the voucher's own columns follow from the voucher: grouped by what is left, the groups are
// the same. Grouping by type and voucher first keeps, inside each voucher, the order in which
// the outer sum adds its groups, and lets the engine group rows that already come in that order.
QString SentenciaDetalleConjunta() {
    return QStringLiteral(
        "SELECT TC, IDCOMPROBANTE, SUM(VALORVENTA) AS VALORVENTA FROM ( SELECT "
        "Sum (dbo.V_MV_Stock.IMPORTE_S_IVA * dbo.V_MV_Stock.Cantidad) + Sum(dbo.V_MV_Stock.IMPUESTOS) "
        "- SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * ISNULL(dbo.V_MV_Cpte.PorcDescuento1, 0) / 100 * dbo.V_MV_Stock.Cantidad) "
        "- SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * ISNULL(dbo.V_MV_Cpte.PorcDescuento2, 0) / 100 * dbo.V_MV_Stock.Cantidad) "
        "- SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * ISNULL(dbo.V_MV_Cpte.PorcDescuento3, 0) / 100 * dbo.V_MV_Stock.Cantidad) "
        "- SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * ISNULL(dbo.V_MV_Cpte.PorcDescuento4, 0) / 100 * dbo.V_MV_Stock.Cantidad) "
        "- SUM(dbo.V_MV_Stock.IMPORTE_S_IVA * dbo.V_MV_Stock.DtoItem / 100 * dbo.V_MV_Stock.Cantidad) AS ValorVenta, "
        "dbo.V_MV_Stock.TC, dbo.V_MV_Stock.IDCOMPROBANTE "
        "FROM dbo.V_MV_Stock LEFT OUTER JOIN dbo.V_MV_Cpte ON dbo.V_MV_Stock.TC = dbo.V_MV_Cpte.TC AND "
        "dbo.V_MV_Stock.IDCOMPROBANTE = dbo.V_MV_Cpte.IDCOMPROBANTE "
        "WHERE (dbo.V_MV_Stock.Anulado = 0) AND (dbo.V_MV_Stock.TC IN (N'TK', N'TKFC', N'FC', N'ND', N'NC')) AND "
        "(dbo.V_MV_Cpte.Complementario = 0) AND (dbo.V_MV_Cpte.EnComodato = 0 OR dbo.V_MV_Cpte.EnComodato IS NULL) "
        "GROUP BY dbo.V_MV_Stock.TC, dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Cpte.FECHA, dbo.V_MV_Stock.FECHA, "
        "dbo.V_MV_Stock.IDArticulo, dbo.V_MV_Stock.IVARI) A GROUP BY TC, IDCOMPROBANTE ");
}

QString Clave(const QString& tc, const QString& id) { return tc.toUpper() + QLatin1Char('|') + id.toUpper(); }

}  // namespace

ControlDetalle::ControlDetalle(EntradasDetalle entradas, ServiciosControl servicios)
    : e_(std::move(entradas)), s_(std::move(servicios)), cargaConjunta_(MinimoCargaConjunta) {
    CompletaServicios(s_);
    if (s_.carpeta.isEmpty()) s_.carpeta = CarpetaTemporal();
}

ControlDetalle::~ControlDetalle() {
    archivo_.CierraSinError();
}

QString ControlDetalle::RutaInforme() const { return kv::RutaInforme(s_.carpeta, NombreInforme); }

QString ControlDetalle::SentenciaDetalle(const QString& TC, const QString& IdComprobante) {
    return TextoDetalle(QStringLiteral(" (dbo.V_MV_Stock.TC = (N'") + DentroDeLiteral(TC) + QStringLiteral("')) AND") +
                       QStringLiteral(" (dbo.V_MV_Stock.IdComprobante = (N'") + DentroDeLiteral(IdComprobante) +
                       QStringLiteral("')) AND"),
                   QStringLiteral("FECHA,TC, IDCOMPROBANTE"));
}

QString ControlDetalle::SentenciaLibro(const QString& filtro) {
    // Only the columns the comparison reads: the book view's other columns come from joined
    // voucher views, and fetching them cost most of the run.
    return QStringLiteral(
               "SELECT FECHA,TC,SUCURSAL,NUMERO,LETRA,LIVA_IMPNETOGRAV,LIVA_IMPNETONGRAV,LIVA_EXENTO FROM LIBROIVAVENTAS "
               "WHERE (TC = 'TK' or TC = 'TKFC' or TC = 'FC' or TC = 'ND' or TC = 'NC') ") +
           filtro;
}

Moneda ControlDetalle::Tolerancia(const QString& texto) {
    // The default "0.01" is written with a point: either sign reads as the decimal sign, so
    // the tolerance means the same under every regional setting.
    static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    if (!numero.match(texto).hasMatch()) throw ErrorVB(13, QStringLiteral("No coinciden los tipos"));
    return Moneda::DesdeTexto(texto.trimmed());
}

Moneda ControlDetalle::TotalSegunStock(DB_Dll& db, const QString& TC, const QString& IdComprobante) {
    Moneda total;
    ado::Recordset rs;
    db.AbrirRecordset(SentenciaDetalle(TC, IdComprobante), rs);
    while (!rs.EOF_()) {
        const Valor v = rs["ValorVenta"];
        if (!v.EsNulo()) total -= CCur(v, Regional::Sistema());
        rs.MoveNext();
    }
    db.CierraRecordset(rs);
    return total;
}

void ControlDetalle::UbicaCampos() {
    campos_ = {libro_.IndiceDe(QStringLiteral("fecha")),           libro_.IndiceDe(QStringLiteral("TC")),
               libro_.IndiceDe(QStringLiteral("Sucursal")),        libro_.IndiceDe(QStringLiteral("Numero")),
               libro_.IndiceDe(QStringLiteral("letra")),           libro_.IndiceDe(QStringLiteral("liva_impnetograv")),
               libro_.IndiceDe(QStringLiteral("LIVA_ImpNetoNGrav")), libro_.IndiceDe(QStringLiteral("Liva_Exento"))};
}

// A missing column fails here as a read by name would (Fields raises "not found" for -1).
QString ControlDetalle::Texto(int campo) const { return TextoConcatena(libro_.Fields(campo).Value(), s_.regional); }

// The bar is repainted every few milliseconds and always at the last row, where it shows the
// final count; building its text for every row cost more than the comparison.
void ControlDetalle::Avanza() {
    const long n = libro_.RecordCount(), posicion = libro_.AbsolutePosition();
    if (posicion != n && pintado_.isValid() && pintado_.elapsed() < 8) return;
    s_.avance.Progreso(double(posicion) * 100.0 / double(n), QStringLiteral("  Leidos: ") + QString::number(posicion) +
                                                                 QStringLiteral(" DE ") + QString::number(n) +
                                                                 QLatin1Char(' ') + QString::number(diferencias_));
    pintado_.start();
}

void ControlDetalle::Encabezado() {
    archivo_.Escribe(QStringLiteral("LIBRO DE IVA (") + Libro + QLatin1Char(')'));
    archivo_.Escribe(QStringLiteral("FECHA DESDE") + TabInforme + e_.fDesde + TabInforme + QStringLiteral("FECHA HASTA") + TabInforme +
                     e_.fHasta);
    archivo_.Escribe();
    archivo_.Escribe(QStringList{QStringLiteral("FECHA"), QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"),
                                 QStringLiteral("CABECERA_TOTAL"), QStringLiteral("DETALLE_TOTAL"),
                                 QStringLiteral("DIFERENCIA")}
                         .join(TabInforme));
}

bool ControlDetalle::Ejecuta() {
    diferencias_ = 0;
    informeAbierto_ = false;
    detalles_.reset();
    if (e_.fHasta.trimmed().isEmpty()) {
        s_.dialogos.MsgBox(QStringLiteral("Debe informar la fecha hasta"), estilo::OK, {});
        return false;
    }
    auto cede = [this] { s_.avance.Cede(); };
    const ResultadoPasos r = EjecutaPasos(
        {
            [this] { tolerancia_ = Tolerancia(e_.tolerancia); },
            [this] { filtro_ = FiltroFechas(e_.fDesde, e_.fHasta, false); },
            [this] {
                archivo_.Abre(RutaInforme());
                informeAbierto_ = true;
            },
            [this] { Encabezado(); },
            [this] { s_.db.AbrirRecordset(SentenciaLibro(filtro_), libro_); },
            [this] {
                pintado_.invalidate();
                if (libro_.RecordCount() >= cargaConjunta_) CargaDetalles();
            },
            [this] { UbicaCampos(); },
            PasoMientras([this] { return !libro_.EOF_(); },
                         {
                             cede,
                             [this] { Avanza(); },
                             [this] {
                                 cabecera_ = CCur(libro_.Fields(campos_.gravado).Value(), s_.regional) +
                                             CCur(libro_.Fields(campos_.noGravado).Value(), s_.regional) +
                                             CCur(libro_.Fields(campos_.exento).Value(), s_.regional);
                             },
                             [this] {
                                 tc_ = Texto(campos_.tc);
                                 id_ = Texto(campos_.sucursal) + Texto(campos_.numero) + Texto(campos_.letra);
                                 detalle_ = Detalle(tc_, id_);
                             },
                             [this] { Compara(); },
                             [this] { libro_.MoveNext(); },
                         },
                         s_.respondedor),
            [this] { s_.db.CierraRecordset(libro_); },
            [this] { s_.avance.Mensaje({}); },
            [this] { archivo_.Cierra(); },
        },
        s_.respondedor);
    if (!r.Completo) {
        archivo_.CierraSinError();
    }
    return r.Completo;
}

// The detail totals of every voucher of the five types, keyed by type and voucher.
void ControlDetalle::CargaDetalles() {
    QHash<QString, Moneda> totales;
    ado::Recordset rs;
    s_.db.AbrirRecordset(SentenciaDetalleConjunta(), rs);
    const int valor = rs.IndiceDe(QStringLiteral("ValorVenta")), tc = rs.IndiceDe(QStringLiteral("TC")),
              id = rs.IndiceDe(QStringLiteral("IDCOMPROBANTE"));
    totales.reserve(rs.RecordCount());
    while (!rs.EOF_()) {
        const Valor v = rs.Fields(valor).Value();
        Moneda& t = totales[Clave(TextoConcatena(rs.Fields(tc).Value(), s_.regional),
                                  TextoConcatena(rs.Fields(id).Value(), s_.regional))];
        if (!v.EsNulo()) t -= CCur(v, s_.regional);
        rs.MoveNext();
    }
    s_.db.CierraRecordset(rs);
    detalles_ = std::move(totales);
}

Moneda ControlDetalle::Detalle(const QString& tc, const QString& id) {
    if (!detalles_) return TotalSegunStock(s_.db, tc, id);
    return detalles_->value(Clave(tc, id));
}

void ControlDetalle::Compara() {
    if ((cabecera_ - detalle_).Abs() <= tolerancia_) return;
    archivo_.Escribe(QStringList{Texto(campos_.fecha), tc_, id_,
                                 cabecera_.Texto(s_.regional), detalle_.Texto(s_.regional),
                                 (cabecera_ - detalle_).Texto(s_.regional)}
                         .join(TabInforme));
    ++diferencias_;
}

}  // namespace kv
