#include "ivabooks/control_lineal.h"

#include "controles/informe.h"
#include "controles/lecturas.h"
#include "controles/literales_sql.h"
#include "data/db_dll.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/utilidades.h"

#include <functional>

namespace kv {

namespace {

const QString Titulo = QStringLiteral("Filtros");

// The columns a row is read from, in the order CompruebaFila takes them.
const char* const Columnas[] = {"Liva_Total", "liva_impnetograv", "LIVA_ImpNetoNGrav", "Liva_Exento",
                                "Liva_ImpIva", "Liva_ImpIvaRec", "Liva_Ret_Perc", "Liva_Ret_IBtos",
                                "Liva_Ret_Ganancias", "Liva_ImpIva2", "Liva_ImpIva3", "Liva_ImpIva4",
                                "TC", "Sucursal", "Numero", "letra"};

// What stops an answer from being taken, as the first line of the question asked again; empty
// when it can be taken.
using Objecion = std::function<QString(const QString& respuesta)>;

QString NoEsFecha(const QString& respuesta) {
    if (respuesta.trimmed().isEmpty() || IsDate(respuesta)) return {};
    return QLatin1Char('"') + respuesta + QStringLiteral("\" no es una fecha válida (como 31/12/2024).");
}

// Cancel ends the command (nothing); an answer that cannot be taken is asked again, saying why,
// with the text to mend as the answer. (A blank date is no bound.)
std::optional<QString> Pide(Dialogos& d, const QString& texto, const Objecion& objeta) {
    QString pregunta = texto;
    QString respuesta;
    for (;;) {
        const std::optional<QString> r = d.InputBox(pregunta, Titulo, respuesta);
        if (!r) return std::nullopt;
        respuesta = *r;
        const QString porque = objeta(respuesta);
        if (porque.isEmpty()) return respuesta;
        pregunta = porque + QStringLiteral("\r\n") + texto;
    }
}

QString NoEsLibro(const QString& respuesta) {
    const QString r = respuesta.trimmed();
    if (r.compare(QLatin1String("Compras"), Qt::CaseInsensitive) == 0 ||
        r.compare(QLatin1String("Ventas"), Qt::CaseInsensitive) == 0)
        return {};
    return QLatin1Char('"') + respuesta + QStringLiteral("\" no es un libro de IVA: escriba Compras o Ventas.");
}

}  // namespace

std::optional<FiltrosLineal> ControlLineal::PideFiltros(Dialogos& dialogos) {
    FiltrosLineal f;
    const std::optional<QString> desde = Pide(dialogos, QStringLiteral("Ingrese la Fecha Desde: "), NoEsFecha);
    if (!desde) return std::nullopt;
    f.desde = *desde;
    // A range the wrong way round finds nothing: its report would hold its headings only.
    const auto antesDeDesde = [&f](const QString& respuesta) {
        if (QString porque = NoEsFecha(respuesta); !porque.isEmpty()) return porque;
        const auto d = LeeFecha(f.desde), h = LeeFecha(respuesta);
        if (!d || !h || d->date() <= h->date()) return QString();
        return QLatin1Char('"') + respuesta + QStringLiteral("\" no puede ser anterior a la Fecha Desde, ") +
               f.desde.trimmed() + QLatin1Char('.');
    };
    const std::optional<QString> hasta = Pide(dialogos, QStringLiteral("Ingrese la Fecha Hasta: "), antesDeDesde);
    if (!hasta) return std::nullopt;
    f.hasta = *hasta;
    const std::optional<QString> libro =
        Pide(dialogos, QStringLiteral("Ingrese el libro de iva (Compras ó Ventas): "), NoEsLibro);
    if (!libro) return std::nullopt;
    f.libro = *libro;
    return f;
}

ControlLineal::ControlLineal(FiltrosLineal filtros, ServiciosControl servicios)
    : f_(std::move(filtros)), s_(std::move(servicios)) {
    CompletaServicios(s_);
}

ControlLineal::~ControlLineal() = default;

QString ControlLineal::RutaInforme() const { return kv::RutaInforme(s_.carpeta, NombreInforme); }

bool ControlLineal::Compras() const { return f_.libro.trimmed().compare(QLatin1String("COMPRAS"), Qt::CaseInsensitive) == 0; }

// Only the columns the check reads: the book view's others come from the joined voucher
// tables. The rows marked as migrated are left out, those without any text are not marked.
// The dates were checked when typed; they go in through the runtime's date literal so the
// database reads the day that was meant whatever form it was typed in. The statement leaves
// out the rows whose total agrees with the sum of their amounts, each amount taken to the
// ten-thousandth as it is read here (half a ten-thousandth, which a currency column does not
// hold, is the one place where the two roundings part); a row with a Null among them is kept.
// Every row it gives is compared again as it is read.
QString ControlLineal::Sentencia() const {
    const auto diezmilesimos = [](const char* columna) {
        // 1E4 is a floating-point literal: an engine with a fixed-point currency type does not
        // overflow it for large amounts. Most of a row's twelve amounts are zero, which needs no
        // rounding: the comparison costs far less than the call, and a Null still gives Null.
        return QStringLiteral("CASE WHEN %1 = 0 THEN 0 ELSE ROUND(%1 * 1E4, 0) END").arg(QLatin1String(columna));
    };
    QString suma = diezmilesimos(Columnas[1]) + QStringLiteral(" + ") + diezmilesimos(Columnas[2]) +
                   QStringLiteral(" + CASE WHEN ") + diezmilesimos(Columnas[3]) + QStringLiteral(" <> ") +
                   diezmilesimos(Columnas[2]) + QStringLiteral(" THEN ") + diezmilesimos(Columnas[3]) +
                   QStringLiteral(" ELSE 0 END");
    for (int i = 4; i < 12; ++i) suma += QStringLiteral(" + ") + diezmilesimos(Columnas[i]);
    QStringList columnas;
    for (const char* c : Columnas) columnas << QLatin1String(c);
    return QStringLiteral("SELECT ") + columnas.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
           (Compras() ? QStringLiteral("LIBROIVACOMPRAS") : QStringLiteral("LIBROIVAVENTAS")) +
           QStringLiteral(" WHERE (DETALLE IS NULL OR DETALLE<>'MIGRADO SISTEMA ORACLE') ") +
           FiltroFechas(f_.desde, f_.hasta, false) + QStringLiteral(" AND CASE WHEN ") + diezmilesimos(Columnas[0]) +
           QStringLiteral(" = ") + suma + QStringLiteral(" THEN 0 ELSE 1 END = 1");
}

Moneda ControlLineal::TotalCalculado(const Importes& i) {
    Moneda t = i.netoGravado + i.netoNoGravado;
    if (i.exento != i.netoNoGravado) t += i.exento;
    for (Moneda m : {i.iva, i.ivaRec, i.retPerc, i.retIBtos, i.retGanancias, i.iva2, i.iva3, i.iva4}) t += m;
    return t;
}

void ControlLineal::Encabezado() {
    archivo_.EscribeLineas(ArchivoInforme::EncabezadoLibro(
        f_.libro, f_.desde, f_.hasta,
        {QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE"), QStringLiteral("LIVA_TOTAL"),
         QStringLiteral("LIVA_TOTAL CALC"), QStringLiteral("DIFERENCIA")}));
}

bool ControlLineal::Ejecuta() {
    const ResultadoPasos r = EjecutaPasos(
        {
            [this] { archivo_.Abre(RutaInforme()); },
            [this] { Encabezado(); },
            [this] { s_.avance.Mensaje(QStringLiteral("Libro de Iva (") + f_.libro + QStringLiteral(")")); },
            [this] { s_.db.AbrirRecordset(Sentencia(), rs_); },
            [this] {
                if (!rs_.EOF_()) rs_.MoveFirst();
            },
            [this] { UbicaColumnas(); },
            PasoMientras([this] { return !rs_.EOF_(); },
                         {[this] { s_.avance.Cede(); },
                          [this] {
                              const long total = rs_.RecordCount();
                              s_.avance.Progreso(total > 0 ? double(rs_.AbsolutePosition()) * 100.0 / double(total) : 0.0,
                                                 QString());
                          },
                          [this] { CompruebaFila(); }, [this] { rs_.MoveNext(); }},
                         s_.respondedor),
            [this] { s_.db.CierraRecordset(rs_); },
            [this] { s_.avance.Mensaje(QString()); },
            [this] { archivo_.Termina(); },
        },
        s_.respondedor);
    if (r.Completo && archivo_.Estado() == EstadoInforme::Completo) return true;
    // An abandoned run still lets go of its report (the previous one comes back) and clears
    // its status.
    s_.avance.Mensaje(QString());
    return FinCorrida(archivo_, false, s_.dialogos);
}

// Looking each column up by name on every row would cost more than the check itself.
void ControlLineal::UbicaColumnas() {
    columnas_.clear();
    for (const char* c : Columnas) {
        const int i = rs_.IndiceDe(QLatin1String(c));
        if (i < 0) rs_.Fields(QLatin1String(c));  // raises the missing column's error
        columnas_.push_back(i);
    }
}

Valor ControlLineal::Columna(int i) const { return rs_.Fields(columnas_.at(size_t(i))).Value(); }

void ControlLineal::CompruebaFila() {
    Moneda m[12];
    for (int i = 0; i < 12; ++i) m[i] = Importe(Columna(i), s_.regional);
    const Moneda total = m[0];
    const Moneda calculado =
        TotalCalculado({m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]});
    if (total == calculado) return;
    auto texto = [this](int i) { return TextoConcatena(Columna(i), s_.regional); };
    archivo_.Escribe(QStringList{texto(12), texto(13) + texto(14) + texto(15), total.Texto(s_.regional),
                                 calculado.Texto(s_.regional), (total - calculado).Texto(s_.regional)});
}

}  // namespace kv
