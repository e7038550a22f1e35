#include "ivabooks/control_netos.h"

#include "controles/informe.h"
#include "controles/literales_sql.h"
#include "controles/transaccion.h"
#include "data/db_dll.h"
#include "data/empresa_bloqueada.h"
#include "data/sentencia.h"
#include "platform/basic/conversiones.h"
#include "platform/utilidades/utilidades.h"

#include <optional>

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

// The columns the check reads, in the order of Col, as a select list.
QString ListaColumnas() {
    QStringList lista;
    for (const char* c : NombresColumna) {
        const QString nombre = QLatin1String(c);
        lista << (nombre.contains(QLatin1Char(' ')) ? QLatin1Char('[') + nombre + QLatin1Char(']') : nombre);
    }
    return lista.join(QStringLiteral(", "));
}

const QString& Columnas() {
    static const QString lista = ListaColumnas();
    return lista;
}

// The IVA amounts at one rate, added by the database: an amount counts when its rate column
// holds that rate.
QString IvaAlicuota(const char* alicuota) {
    QStringList partes;
    for (const char* k : {"", "2", "3", "4"})
        partes << QStringLiteral("CASE WHEN liva_aliciva%1 = %2 THEN Liva_ImpIva%1 ELSE 0 END")
                      .arg(QLatin1String(k), QLatin1String(alicuota));
    return QLatin1Char('(') + partes.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

// The rows the check must look at: the database leaves out those whose net surely agrees
// with the one its IVA implies. Its rounding (binary, half away from zero) may differ from the
// check's by a ten-thousandth per rate, so a row within a hundredth of the tolerance is left
// for the check to judge, and so is every row where a Null makes the sum unknown.
QString PosibleDiferencia() {
    const QString calculado = QStringLiteral("ROUND(%1 * 100 / 21.0, 4) + ROUND(%2 * 100 / 10.5, 4) + "
                                             "ROUND(%3 * 100 / 5.25, 4)")
                                  .arg(IvaAlicuota("21"), IvaAlicuota("10.5"), IvaAlicuota("5.25"));
    return QStringLiteral(" CASE WHEN ABS(") + calculado +
           QStringLiteral(" - liva_impnetograv) < 0.09 THEN 0 ELSE 1 END = 1 ");
}

// A rate column holds a number; its canonical text is read with the point as decimal sign,
// whatever the workstation.
const Regional& Punto() {
    static const Regional r{QLatin1Char('.')};
    return r;
}

// The last field of a line whose change did not reach the database.
QString NoAplicado(QString motivo) {
    motivo.replace(QLatin1String("\r\n"), QLatin1String(" "));
    motivo.replace(QLatin1Char('\n'), QLatin1Char(' '));
    motivo.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return TabInforme + QStringLiteral("NO APLICADO: ") + motivo;
}


}  // namespace

ControlNetos::ControlNetos(EntradasNetos entradas, ServiciosControl servicios)
    : e_(std::move(entradas)), s_(std::move(servicios)) {
    CompletaServicios(s_);
    // A correction whose line cannot reach the report is not made: once the report fails the
    // run ends there, unasked.
    s_.respondedor = DetieneSiFallaInforme(archivo_, std::move(s_.respondedor));
    columnas_.fill(-1);
}

ControlNetos::~ControlNetos() = default;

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

// Only the rows with a non-taxed amount to clear.
QString ControlNetos::SentenciaNoGravados(const QString& filtro) {
    return QStringLiteral("SELECT ") + Columnas() + QStringLiteral(" FROM LibroIvaVentas ") + filtro +
           (filtro.isEmpty() ? QStringLiteral(" WHERE") : QStringLiteral(" AND")) +
           QStringLiteral(" LIVA_TIPO = 'VENTAS' AND LIVA_ImpNetoNGrav > 0 ") + OrdenLibro;
}

QString ControlNetos::SentenciaLibro(bool ventas, const QString& filtro) {
    return QStringLiteral("SELECT ") + Columnas() +
           (ventas ? QStringLiteral(" FROM LibroIvaVentas ") : QStringLiteral(" FROM LibroIvaCompras ")) + filtro +
           (filtro.isEmpty() ? QStringLiteral(" WHERE") : QStringLiteral(" AND")) + PosibleDiferencia() + OrdenLibro;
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

QString ControlNetos::TextoFinal() const {
    if (!HayHallazgos()) return QStringLiteral("Proceso Finalizado.\r\nNo se encontraron diferencias: no se corrigió nada.");
    QString texto = QStringLiteral("Proceso Finalizado.\r\nDiferencias encontradas: ") + QString::number(informados_) +
                    QStringLiteral("\r\nDiferencias corregidas: ") + QString::number(corregidos_);
    if (e_.ventas && e_.corrigeNoGravado)
        texto += QStringLiteral("\r\nLíneas con el no gravado puesto en 0: ") + QString::number(noGravadosBorrados_);
    return texto;
}

void ControlNetos::Encabezado() { archivo_.EscribeLineas(ArchivoInforme::EncabezadoFechas(e_.desde, e_.hasta)); }

void ControlNetos::AbreLibro(const QString& sentencia) {
    s_.db.AbrirRecordset(sentencia, rs_);
    for (int c = 0; c < CantidadCol; ++c) columnas_[size_t(c)] = rs_.IndiceDe(QLatin1String(NombresColumna[c]));
}

// A column the view lacks raises the runtime's "not found in the collection" on reading.
Valor ControlNetos::V(Col c) const {
    const int i = columnas_[size_t(c)];
    return i >= 0 ? rs_.Fields(i).Value() : rs_[QLatin1String(NombresColumna[c])];
}

QString ControlNetos::Texto(Col c) const { return TextoConcatena(V(c), s_.regional); }
QString ControlNetos::Comprobante() const { return Texto(TC) + Texto(Sucursal) + Texto(Numero) + Texto(Letra); }
QString ControlNetos::Clave(Col c) const { return DentroDeLiteral(Utilidades::NzTexto(V(c))); }

// ---------------------------------------------------------------- non-taxed pass

// Every line it changes is listed in a block of its own, before the differences.
std::vector<Paso> ControlNetos::PasosNoGravados() {
    return {
        [this] {
            archivo_.Escribe(QStringLiteral("NO GRAVADO PUESTO EN 0"));
            archivo_.Escribe(LineaInforme({QStringLiteral("FECHA"), QStringLiteral("COMPROBANTE"), QStringLiteral("NETO"),
                                           QStringLiteral("NO GRAVADO")}));
        },
        [this] { AbreLibro(SentenciaNoGravados(filtro_)); },
        [this] {
            if (!rs_.EOF_()) rs_.MoveFirst();
        },
        PasoMientras([this] { return !rs_.EOF_(); },
                     {[this] { s_.avance.Cede(); }, [this] { CorrigeNoGravado(); }, [this] { rs_.MoveNext(); }},
                     s_.respondedor),
        [this] { s_.db.CierraRecordset(rs_); },
        [this] { archivo_.Escribe(); },
    };
}

// The non-taxed amount goes to 0; the net taxed amount is written as the book shows it. A Null
// is no non-taxed amount: there is nothing to clear. The line, with the amount cleared, is in
// the report before the statement runs.
void ControlNetos::CorrigeNoGravado() {
    const Valor noGravado = V(NoGravado);
    if (noGravado.EsNulo()) return;
    const Moneda importe = CCur(noGravado, s_.regional);
    if (importe <= Moneda()) return;
    const Moneda neto = CCur(V(Neto), s_.regional);
    const QString sentencia = QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_ImpNetoGrav = ") + neto.TextoSQL() +
                              QStringLiteral(", LIVA_ImpNetoNGrav = 0") + CondicionLinea();
    if (Aplica(LineaInforme({Texto(Fecha), Comprobante(), neto.Texto(s_.regional), importe.Texto(s_.regional)}),
               sentencia)) {
        archivo_.AnotaCambios();
        ++noGravadosBorrados_;
    }
}

// ---------------------------------------------------------------- main pass

std::vector<Paso> ControlNetos::PasosLibro() {
    auto cede = [this] { s_.avance.Cede(); };
    return {
        [this] {
            archivo_.Escribe(LineaInforme({QStringLiteral("FECHA"), QStringLiteral("COMPROBANTE"), QStringLiteral("NETO"),
                                           QStringLiteral("NETO CALCULADO"), QStringLiteral("DIFERENCIA")}));
        },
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
                      [this] { DecideCorreccion(); }, [this] { Registra(); }, [this] { rs_.MoveNext(); }},
                     s_.respondedor),
        [this] { s_.db.CierraRecordset(rs_); },
        [this] { archivo_.Termina(); },
    };
}

// Every working value starts again, so a value that cannot be read never carries the last
// row's amount into this row's line or correction.
void ControlNetos::IniciaFila() {
    neto_ = iva21_ = iva105_ = iva525_ = calculado_ = Moneda();
    informado_ = otraAlicuota_ = corrige_ = false;
}

// IVA amount k goes to the sum of its rate; a rate that is there must read as a number, and a
// Null one is no rate. An amount at no rate or at one the check does not know counts nowhere,
// but the row is then never corrected.
void ControlNetos::SumaAlicuota(int k) {
    const Valor tasa = V(Col(Alic1 + k));
    const double alicuota = tasa.EsNulo() ? 0.0 : CDbl(Valor(Utilidades::NzTexto(tasa)), Punto());
    Moneda* suma = alicuota == 21.0 ? &iva21_ : alicuota == 10.5 ? &iva105_ : alicuota == 5.25 ? &iva525_ : nullptr;
    const Valor importe = V(Col(Iva1 + k));
    if (suma) *suma += CCur(importe, s_.regional);
    else if (!importe.EsNulo() && ValorNumerico(importe) != 0) otraAlicuota_ = true;
}

void ControlNetos::CalculaNeto() {
    calculado_ = NetoDeIva(iva21_, 21.0) + NetoDeIva(iva105_, 10.5) + NetoDeIva(iva525_, 5.25);
}

void ControlNetos::Compara() {
    if ((calculado_ - neto_).Abs() <= Tolerancia) return;
    informado_ = true;
    ++informados_;
}

// The entry line takes the implied net only when the voucher's own total says its parts are
// wrong (it disagrees with their sum by more than the tolerance): a voucher whose total agrees
// with a net that disagrees with its IVA cannot tell which of the two is wrong. Migrated
// vouchers and vouchers with IVA at another rate are left as they are. A value that cannot be
// read leaves the row uncorrected; its line is still written.
void ControlNetos::DecideCorreccion() {
    if (!informado_ || otraAlicuota_) return;
    const Valor detalle = V(Detalle);
    if (detalle.EsNulo() || Utilidades::NzTexto(detalle) == MigradoOracle) return;
    corrige_ = TotalNoCuadra();
}

// The line is on disk before the correction is committed: no correction overwrites a net whose
// old value the report does not hold, and a correction that did not apply says so on it.
void ControlNetos::Registra() {
    if (!informado_) return;
    const QString linea = LineaInforme({Texto(Fecha), Comprobante(), neto_.Texto(s_.regional),
                                        calculado_.Texto(s_.regional), (neto_ - calculado_).Texto(s_.regional)});
    if (!corrige_) {
        archivo_.Escribe(linea);
        return;
    }
    const QString sentencia =
        QStringLiteral("UPDATE MV_ASIENTOS SET LIVA_ImpNetoGrav = ") + calculado_.TextoSQL() + CondicionLinea();
    if (Aplica(linea, sentencia)) {
        archivo_.AnotaCambios();
        ++corregidos_;
    }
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
           QStringLiteral("') AND [NUMERO ASIENTO] = ") + LiteralValor(V(Asiento)) +
           QStringLiteral(" And SECUENCIA = ") + LiteralValor(V(Secuencia)) + QStringLiteral(" and cuenta = '") +
           Clave(Cuenta) + QStringLiteral("'");
}

// Runs a change in a transaction of its own and lists it: the line, as the report shows it, is
// on disk before the commit, so that a run stopped at any moment (a process killed, a full disk)
// leaves no change out of the report; a line that cannot be written takes the change back. A
// change the database refused (or found no line for) is listed with a last field saying why. A
// refusal is asked about here, so that Retry runs the statement alone again; leaving the run
// leaves it with the line listed.
bool ControlNetos::Aplica(const QString& linea, const QString& sentencia) {
    QString motivo;
    bool pendiente = true;
    std::optional<Transaccion> t;
    const Paso intento = PasoMientras([&] { return std::exchange(pendiente, false); },
                                      {[&] {
                                          t.reset();
                                          try {
                                              t.emplace(s_.db.gCnn);
                                          } catch (const ErrorVB& e) {
                                              motivo = e.Description;
                                              throw;
                                          }
                                          long afectadas = 0;
                                          const auto falla = EjecutaSentencia(s_.db, sentencia, &afectadas);
                                          motivo = falla ? MotivoFalla(falla->error)
                                                   : afectadas > 0 ? QString()
                                                                   : QStringLiteral("no hay una línea del asiento con esa clave");
                                          if (falla) {
                                              t.reset();
                                              throw falla->ComoError(QStringLiteral("ControlNetos"));
                                          }
                                      }},
                                      s_.respondedor);
    try {
        intento();
    } catch (...) {
        t.reset();
        // The report's own failure is kept by the report and told at the end.
        if (!motivo.isEmpty()) archivo_.Registra(linea + NoAplicado(motivo));
        throw;
    }
    if (!motivo.isEmpty()) {
        t.reset();
        archivo_.Escribe(linea + NoAplicado(motivo));
        return false;
    }
    archivo_.Asienta(linea);
    t->Confirma();
    return true;
}

bool ControlNetos::Termina(const ResultadoPasos& r) {
    // An abandoned run still lets go of its report and its rows; the previous report comes
    // back unless this one lists corrections made. A report that failed is told, with what the
    // run changed.
    return FinCorrida(archivo_, r.Completo, s_.dialogos, TextoCambios());
}

QString ControlNetos::TextoCambios() const {
    if (corregidos_ == 0 && noGravadosBorrados_ == 0) return QStringLiteral("No se corrigió nada en la empresa.");
    QString texto = QStringLiteral("Diferencias corregidas en la empresa: ") + QString::number(corregidos_);
    if (e_.ventas && e_.corrigeNoGravado)
        texto += QStringLiteral("\r\nLíneas con el no gravado puesto en 0: ") + QString::number(noGravadosBorrados_);
    return texto + QStringLiteral("\r\nCada cambio hecho está en el informe.");
}

}  // namespace kv
