#include "ivabooks/control_netos.h"

#include "controles/informe.h"
#include "controles/literales_sql.h"
#include "controles/sentencia.h"
#include "data/db_dll.h"
#include "platform/basic/conversiones.h"
#include "platform/utilidades/utilidades.h"

namespace kv {

namespace {

const QString OrdenLibro = QStringLiteral(" ORDER BY SUCURSAL, FECHA, NUMERO,LETRA");
// More than this between the book's net and the implied one is a difference.
const Moneda Tolerancia = Moneda::DesdeDiezmilesimos(1000);

// The column names as the book views carry them.
const char* const NombresColumna[] = {
    "fecha", "TC", "Sucursal", "Numero", "letra", "numero asiento", "Secuencia", "Cuenta",
    "liva_impnetograv", "LIVA_ImpNetoNGrav", "Liva_Exento", "Liva_ImpIva", "Liva_ImpIva2", "Liva_ImpIva3",
    "Liva_ImpIva4", "liva_aliciva", "liva_aliciva2", "liva_aliciva3", "liva_aliciva4", "Liva_ImpIvaRec",
    "Liva_Ret_Perc", "Liva_Ret_IBtos", "Liva_Ret_Ganancias", "Liva_Total", "Detalle"};

// A rate column holds a number; its canonical text is read with the point as decimal sign,
// whatever the workstation.
const Regional& Punto() {
    static const Regional r{QLatin1Char('.')};
    return r;
}


}  // namespace

ControlNetos::ControlNetos(EntradasNetos entradas, ServiciosControl servicios)
    : e_(std::move(entradas)), s_(std::move(servicios)) {
    CompletaServicios(s_);
    columnas_.fill(-1);
}

ControlNetos::~ControlNetos() {
    archivo_.CierraSinError();
}

QString ControlNetos::RutaInforme() const { return kv::RutaInforme(s_.carpeta, NombreInforme); }

// The bounds go in as the runtime's day-first date literal: a date typed with dashes or a
// two-digit year would otherwise be compared as text on some engines.
QString ControlNetos::Filtro(const QString& desde, const QString& hasta) {
    FormaRango forma;
    forma.primero = QStringLiteral(" WHERE ");
    forma.espacio.clear();
    forma.omite = FormaRango::Omite::NoFechas;
    return FiltroRango(desde, hasta, forma);
}

QString ControlNetos::SentenciaNoGravados(const QString& filtro) {
    return QStringLiteral("SELECT * FROM LibroIvaVentas ") + filtro +
           (filtro.isEmpty() ? QStringLiteral(" WHERE") : QStringLiteral(" AND")) +
           QStringLiteral(" LIVA_TIPO = 'VENTAS' ") + OrdenLibro;
}

QString ControlNetos::SentenciaLibro(bool ventas, const QString& filtro) {
    return (ventas ? QStringLiteral("SELECT * FROM LibroIvaVentas ") : QStringLiteral("SELECT * FROM LibroIvaCompras ")) +
           filtro + OrdenLibro;
}

Moneda ControlNetos::NetoDeIva(Moneda iva, double alicuota) {
    return Moneda::DesdeDoble((iva * 100).ADoble() / alicuota);
}

bool ControlNetos::Ejecuta() {
    informados_ = corregidos_ = noGravadosBorrados_ = 0;
    std::vector<Paso> pasos{
        [this] { filtro_ = Filtro(e_.desde, e_.hasta); },
        [this] { archivo_.Abre(RutaInforme()); },
        [this] { Encabezado(); },
    };
    // With the box unticked the pass would only read the book: it is not run at all.
    if (e_.ventas && e_.corrigeNoGravado)
        for (Paso& p : PasosNoGravados()) pasos.push_back(std::move(p));
    for (Paso& p : PasosLibro()) pasos.push_back(std::move(p));
    return Termina(EjecutaPasos(pasos, s_.respondedor));
}

void ControlNetos::Encabezado() {
    archivo_.Escribe(QStringLiteral("FECHA DESDE") + TabInforme + e_.desde);
    archivo_.Escribe(QStringLiteral("FECHA HASTA") + TabInforme + e_.hasta);
    archivo_.Escribe();
    archivo_.Escribe(QStringList{QStringLiteral("FECHA"), QStringLiteral("COMPROBANTE"), QStringLiteral("NETO"),
                                 QStringLiteral("NETO CALCULADO"), QStringLiteral("DIFERENCIA")}
                         .join(TabInforme));
}

void ControlNetos::AbreLibro(const QString& sentencia) {
    s_.db.AbrirRecordset(sentencia, rs_, nullptr, 0, 1, -1, true);
    for (int c = 0; c < CantidadCol; ++c) columnas_[size_t(c)] = rs_.IndiceDe(QLatin1String(NombresColumna[c]));
}

// A column the view lacks raises the runtime's "not found in the collection" on reading.
Valor ControlNetos::V(Col c) const {
    const int i = columnas_[size_t(c)];
    return i >= 0 ? rs_.Fields(i).Value() : rs_[QLatin1String(NombresColumna[c])];
}

QString ControlNetos::Texto(Col c) const { return TextoConcatena(V(c), s_.regional); }
QString ControlNetos::Clave(Col c) const { return DentroDeLiteral(Util().NzTexto(V(c))); }

// ---------------------------------------------------------------- non-taxed pass

std::vector<Paso> ControlNetos::PasosNoGravados() {
    return {
        [this] { AbreLibro(SentenciaNoGravados(filtro_)); },
        [this] {
            if (!rs_.EOF_()) rs_.MoveFirst();
        },
        PasoMientras([this] { return !rs_.EOF_(); },
                     {[this] { s_.avance.Cede(); }, [this] { CorrigeNoGravado(); }, [this] { rs_.MoveNext(); }},
                     s_.respondedor),
        [this] { s_.db.CierraRecordset(rs_); },
    };
}

// The non-taxed amount goes to 0; the net taxed amount is written as the book shows it.
void ControlNetos::CorrigeNoGravado() {
    if (CCur(V(NoGravado), s_.regional) <= Moneda()) return;
    Actualiza(QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_ImpNetoGrav = ") + CCur(V(Neto), s_.regional).TextoSQL() +
              QStringLiteral(", LIVA_ImpNetoNGrav = 0") + CondicionLinea());
    ++noGravadosBorrados_;
}

// ---------------------------------------------------------------- main pass

std::vector<Paso> ControlNetos::PasosLibro() {
    auto cede = [this] { s_.avance.Cede(); };
    return {
        [this] { AbreLibro(SentenciaLibro(e_.ventas, filtro_)); },
        [this] {
            if (!rs_.EOF_()) rs_.MoveFirst();
        },
        PasoMientras([this] { return !rs_.EOF_(); },
                     {cede,
                      [this] { s_.avance.Progreso(rs_.AbsolutePosition() * 100.0 / rs_.RecordCount(), QString()); },
                      [this] { IniciaFila(); }, [this] { neto_ = CCur(V(Neto), s_.regional); },
                      [this] { SumaAlicuota(0); }, [this] { SumaAlicuota(1); }, [this] { SumaAlicuota(2); },
                      [this] { SumaAlicuota(3); }, [this] { CalculaNeto(); }, [this] { Compara(); }, cede,
                      [this] { Corrige(); }, [this] { rs_.MoveNext(); }},
                     s_.respondedor),
        [this] { s_.db.CierraRecordset(rs_); },
        [this] { archivo_.Cierra(); },
    };
}

// Every working value starts again, so a value that cannot be read never carries the last
// row's amount into this row's line or correction.
void ControlNetos::IniciaFila() {
    neto_ = iva21_ = iva105_ = iva525_ = calculado_ = Moneda();
    informado_ = otraAlicuota_ = false;
}

// IVA amount k goes to the sum of its rate; its rate must read as a number. An amount at a
// rate the check does not know counts nowhere, but the row is then never corrected.
void ControlNetos::SumaAlicuota(int k) {
    const double alicuota = CDbl(Valor(Util().NzTexto(V(Col(Alic1 + k)))), Punto());
    Moneda* suma = alicuota == 21.0 ? &iva21_ : alicuota == 10.5 ? &iva105_ : alicuota == 5.25 ? &iva525_ : nullptr;
    const Valor importe = V(Col(Iva1 + k));
    if (suma) *suma += CCur(importe, s_.regional);
    else if (!importe.EsNulo() && ValorNumerico(importe) != 0) otraAlicuota_ = true;
}

void ControlNetos::CalculaNeto() {
    calculado_ = NetoDeIva(iva21_, 21.0) + NetoDeIva(iva105_, 10.5) + NetoDeIva(iva525_, 5.25);
}

// The line goes to the report before the row counts as reported: no correction overwrites a
// net whose old value the report does not hold.
void ControlNetos::Compara() {
    if ((calculado_ - neto_).Abs() <= Tolerancia) return;
    archivo_.Escribe(Texto(Fecha) + TabInforme + Texto(TC) + Texto(Sucursal) + Texto(Numero) + Texto(Letra) + TabInforme +
                     neto_.Texto(s_.regional) + TabInforme + calculado_.Texto(s_.regional) + TabInforme +
                     (neto_ - calculado_).Texto(s_.regional));
    informado_ = true;
    ++informados_;
}

// The entry line takes the implied net only when the voucher's own total says its parts are
// wrong (it disagrees with their sum by more than the tolerance): a voucher whose total agrees
// with a net that disagrees with its IVA cannot tell which of the two is wrong. Migrated
// vouchers and vouchers with IVA at another rate are left as they are.
void ControlNetos::Corrige() {
    const Valor detalle = V(Detalle);
    if (detalle.EsNulo() || Util().NzTexto(detalle) == MigradoOracle) return;
    if (!informado_ || otraAlicuota_ || !TotalNoCuadra()) return;
    Actualiza(QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_ImpNetoGrav = ") + calculado_.TextoSQL() + CondicionLinea());
    ++corregidos_;
}

// A Null among the amounts fails the guard.
bool ControlNetos::TotalNoCuadra() const {
    static const Col partes[] = {Neto, NoGravado, Exento, Iva1, IvaRec, Iva2, Iva3, Iva4, RetPerc, RetIBtos, RetGanancias};
    const Valor total = V(Total);
    if (total.EsNulo()) return false;
    Moneda suma;
    for (Col c : partes) {
        const Valor v = V(c);
        if (v.EsNulo()) return false;
        suma += CCur(v, s_.regional);
    }
    return (CCur(total, s_.regional) - suma).Abs() > Tolerancia;
}

QString ControlNetos::CondicionLinea() const {
    return QStringLiteral(" where  (TC = '") + Clave(TC) + QStringLiteral("') AND (SUCURSAL = '") + Clave(Sucursal) +
           QStringLiteral("') AND (NUMERO = '") + Clave(Numero) + QStringLiteral("') AND (LETRA = '") + Clave(Letra) +
           QStringLiteral("') AND (FECHA = '") + TextoFecha(CDate(V(Fecha))) +
           QStringLiteral("') AND [NUMERO ASIENTO] = ") + Util().NzTexto(V(Asiento)) +
           QStringLiteral(" And SECUENCIA = ") + Util().NzTexto(V(Secuencia)) + QStringLiteral(" and cuenta = '") +
           Clave(Cuenta) + QStringLiteral("'");
}

// A correction that did not apply is an error of its step, so the user learns of it and may
// retry it, instead of reading the report as if it had.
void ControlNetos::Actualiza(const QString& sentencia) {
    if (const auto falla = EjecutaSentencia(s_.db, sentencia)) throw falla->ComoError(QStringLiteral("ControlNetos"));
}

bool ControlNetos::Termina(const ResultadoPasos& r) {
    if (r.Completo) return true;
    // An abandoned run still lets go of its report and its rows.
    archivo_.CierraSinError();
    return false;
}

}  // namespace kv
