#include "ivabooks/control_detalle.h"

#include "controles/informe.h"
#include "controles/lecturas.h"
#include "controles/literales_sql.h"
#include "data/db_dll.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/conversiones.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/utilidades.h"

namespace kv {

namespace {

const QString Sangria = QString(22, QLatin1Char(' '));

// The detail statement of one voucher around the condition that picks it; the outer grouping
// gives one value per date, type and voucher.
QString TextoDetalle(const QString& condicionComprobante) {
    return QStringLiteral("SELECT FECHA,TC, IDCOMPROBANTE, SUM(VALORVENTA) AS VALORVENTA FROM ( ") +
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
           QStringLiteral(") A GROUP BY FECHA,TC, IDCOMPROBANTE ");
}

}  // namespace

ControlDetalle::ControlDetalle(EntradasDetalle entradas, ServiciosControl servicios)
    : e_(std::move(entradas)), s_(std::move(servicios)) {
    CompletaServicios(s_);
    if (s_.carpeta.isEmpty()) s_.carpeta = CarpetaTemporal();
}

ControlDetalle::~ControlDetalle() = default;

QString ControlDetalle::RutaInforme() const { return kv::RutaInforme(s_.carpeta, NombreInforme); }

QString ControlDetalle::SentenciaDetalle(const QString& TC, const QString& IdComprobante) {
    return TextoDetalle(QStringLiteral(" (dbo.V_MV_Stock.TC = (N'") + DentroDeLiteral(TC) + QStringLiteral("')) AND") +
                       QStringLiteral(" (dbo.V_MV_Stock.IdComprobante = (N'") + DentroDeLiteral(IdComprobante) +
                       QStringLiteral("')) AND"));
}

// The detail statement of every voucher is grouped by its articles first and its vouchers
// then; the value that comes out, once read to the ten-thousandth, is the same when each
// voucher's lines are summed at once: every term is summed to the ten-thousandth line by line
// either way. Summed at once, beside the book row that names the voucher, the engine walks
// each voucher's lines once and groups nothing. The statement leaves out the vouchers whose
// totals agree: its comparison is made on the values as stored, which differ from those read
// by a few ten-thousandths at most, so it keeps a thousandth below the tolerance and every
// row it gives is compared again here as it is read.
QString ControlDetalle::SentenciaComparacion(const QString& filtro, Moneda tolerancia) {
    const QString descuento = QStringLiteral(" - SUM(S.IMPORTE_S_IVA * ISNULL(C.PorcDescuento%1, 0) / 100 * S.Cantidad)");
    return QStringLiteral(
               "SELECT FECHA, TC, SUCURSAL, NUMERO, LETRA, LIVA_IMPNETOGRAV, LIVA_IMPNETONGRAV, LIVA_EXENTO, VALORVENTA "
               "FROM (SELECT L.FECHA, L.TC, L.SUCURSAL, L.NUMERO, L.LETRA, L.LIVA_IMPNETOGRAV, L.LIVA_IMPNETONGRAV, "
               "L.LIVA_EXENTO, (SELECT SUM(S.IMPORTE_S_IVA * S.Cantidad) + SUM(S.IMPUESTOS)") +
           descuento.arg(1) + descuento.arg(2) + descuento.arg(3) + descuento.arg(4) +
           QStringLiteral(
               " - SUM(S.IMPORTE_S_IVA * S.DtoItem / 100 * S.Cantidad) FROM dbo.V_MV_Cpte C INNER JOIN dbo.V_MV_Stock S "
               "ON S.TC = C.TC AND S.IDCOMPROBANTE = C.IDCOMPROBANTE WHERE C.TC = L.TC AND "
               "C.IDCOMPROBANTE = L.SUCURSAL + L.NUMERO + L.LETRA AND S.Anulado = 0 AND C.Complementario = 0 AND "
               "(C.EnComodato = 0 OR C.EnComodato IS NULL)) AS VALORVENTA FROM LIBROIVAVENTAS L "
               "WHERE (L.TC = 'TK' or L.TC = 'TKFC' or L.TC = 'FC' or L.TC = 'ND' or L.TC = 'NC') ") +
           filtro +
           QStringLiteral(") A WHERE ABS(ISNULL(LIVA_IMPNETOGRAV, 0) + ISNULL(LIVA_IMPNETONGRAV, 0) + ISNULL(LIVA_EXENTO, 0) "
                          "+ ISNULL(VALORVENTA, 0)) > ") +
           (tolerancia - Moneda::DesdeDiezmilesimos(10)).TextoSQL();
}

Moneda ControlDetalle::Tolerancia(const QString& texto) {
    // The default "0.01" is written with a point: either sign reads as the decimal sign, so
    // the tolerance means the same under every regional setting.
    const std::optional<Moneda> leida = ImporteTipeado(texto);
    if (!leida) throw ErrorVB(errores::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
    const Moneda tolerancia = *leida;
    if (tolerancia < Moneda())
        throw ErrorVB(errores::LlamadaInvalida, QStringLiteral("La diferencia a omitir no puede ser negativa"));
    return tolerancia;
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
               libro_.IndiceDe(QStringLiteral("LIVA_ImpNetoNGrav")), libro_.IndiceDe(QStringLiteral("Liva_Exento")),
               libro_.IndiceDe(QStringLiteral("ValorVenta"))};
}

// A missing column fails here as a read by name would (Fields raises "not found" for -1).
QString ControlDetalle::Texto(int campo) const { return TextoConcatena(libro_.Fields(campo).Value(), s_.regional); }

// The bar is repainted every few milliseconds and always at the last row, where it shows the
// final count; building its text for every row cost more than the comparison.
void ControlDetalle::Avanza() {
    const long n = libro_.RecordCount(), posicion = libro_.AbsolutePosition();
    if (!pintado_.Toca(posicion == n)) return;
    s_.avance.Progreso(double(posicion) * 100.0 / double(n), QStringLiteral("  Leidos: ") + QString::number(posicion) +
                                                                 QStringLiteral(" DE ") + QString::number(n) +
                                                                 QLatin1Char(' ') + QString::number(diferencias_));
}

void ControlDetalle::Encabezado() {
    archivo_.EscribeLineas(ArchivoInforme::EncabezadoLibro(
        Libro, e_.fDesde, e_.fHasta,
        {QStringLiteral("FECHA"), QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"), QStringLiteral("CABECERA_TOTAL"),
         QStringLiteral("DETALLE_TOTAL"), QStringLiteral("DIFERENCIA")}));
}

bool ControlDetalle::Ejecuta() {
    diferencias_ = 0;
    informeAbierto_ = false;
    if (e_.fHasta.trimmed().isEmpty()) {
        s_.dialogos.MsgBox(QStringLiteral("Debe informar la fecha hasta"), estilo::OK, {});
        return false;
    }
    if (!LeeEntradas({[this] { tolerancia_ = Tolerancia(e_.tolerancia); },
                      [this] { filtro_ = FiltroFechas(e_.fDesde, e_.fHasta, false); }},
                     s_.respondedor))
        return false;
    const ResultadoPasos r = EjecutaPasos(
        {
            [this] {
                archivo_.Abre(RutaInforme());
                informeAbierto_ = true;
            },
            [this] { Encabezado(); },
            [this] { s_.db.AbrirRecordset(SentenciaComparacion(filtro_, tolerancia_), libro_); },
            [this] {
                pintado_.Reinicia();
                UbicaCampos();
            },
            PasoMientras([this] { return !libro_.EOF_(); },
                         {
                             [this] { s_.avance.Cede(); },
                             [this] { Avanza(); },
                             [this] { LeeFila(); },
                             [this] {
                                 tc_ = Texto(campos_.tc);
                                 id_ = Texto(campos_.sucursal) + Texto(campos_.numero) + Texto(campos_.letra);
                                 detalle_ = -Importe(libro_.Fields(campos_.valor).Value(), s_.regional);
                             },
                             [this] { Compara(); },
                             [this] { libro_.MoveNext(); },
                         },
                         s_.respondedor),
            [this] { s_.db.CierraRecordset(libro_); },
            [this] { s_.avance.Mensaje({}); },
            [this] { archivo_.Termina(); },
        },
        s_.respondedor);
    return FinCorrida(archivo_, r.Completo, s_.dialogos);
}

// The header total: a Null amount is none. What the row held before is forgotten first.
void ControlDetalle::LeeFila() {
    cabecera_.reset();
    detalle_.reset();
    cabecera_ = Importe(libro_.Fields(campos_.gravado).Value(), s_.regional) +
                Importe(libro_.Fields(campos_.noGravado).Value(), s_.regional) +
                Importe(libro_.Fields(campos_.exento).Value(), s_.regional);
}

void ControlDetalle::Compara() {
    if (!cabecera_ || !detalle_) return;
    const Moneda diferencia = *cabecera_ - *detalle_;
    if (diferencia.Abs() <= tolerancia_) return;
    archivo_.Escribe(QStringList{Texto(campos_.fecha), tc_, id_, cabecera_->Texto(s_.regional),
                                 detalle_->Texto(s_.regional), diferencia.Texto(s_.regional)});
    ++diferencias_;
}

}  // namespace kv
