#include "ivabooks/control_cuenta_iva.h"

#include "controles/informe.h"
#include "controles/literales_sql.h"
#include "data/db_dll.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/utilidades.h"

namespace kv {

namespace {

const char* const ColumnasIva[] = {"Liva_ImpIva", "Liva_ImpIvaRec", "Liva_ImpIva2", "Liva_ImpIva3", "Liva_ImpIva4"};
const Moneda Tolerancia = Moneda::DesdeDiezmilesimos(1000);  // 0.1

}  // namespace

ControlCuentaIVA::ControlCuentaIVA(EntradasCuentaIVA entradas, ServiciosControl servicios)
    : e_(std::move(entradas)), s_(std::move(servicios)) {
    CompletaServicios(s_);
}

ControlCuentaIVA::~ControlCuentaIVA() {
    archivo_.CierraSinError();
}

QString ControlCuentaIVA::NombreInforme(const QString& desde) {
    const auto fecha = LeeFecha(desde);
    return QStringLiteral("controlic") + (fecha ? QString::number(fecha->date().month()) : QString()) +
           QStringLiteral(".xls");
}

QString ControlCuentaIVA::RutaInforme() const { return kv::RutaInforme(s_.carpeta, NombreInforme(e_.desde)); }

QString ControlCuentaIVA::Libro() const { return e_.compras ? QStringLiteral("Compras") : QStringLiteral("Ventas"); }

QString ControlCuentaIVA::Vista() const {
    return e_.compras ? QStringLiteral("LibroIVACompras") : QStringLiteral("LibroIVAVentas");
}

// The dates go in through the runtime's date literal, so any form the box accepts reaches
// the database as the day it names, and a to date that is no date stops the statement with
// a type error instead of comparing texts.
QString ControlCuentaIVA::SentenciaLibro() const {
    FormaRango forma;
    forma.primero = QStringLiteral(" WHERE ");
    forma.siguiente = QStringLiteral(" and ");
    forma.fin.clear();
    forma.campo = QStringLiteral("fecha");
    forma.omite = FormaRango::Omite::Ninguna;
    return QStringLiteral("SELECT * From ") + Vista() + FiltroRango(e_.desde, e_.hasta, forma);
}

Valor ControlCuentaIVA::Libro(const char* campo) const {
    auto it = columnas_.constFind(campo);
    if (it == columnas_.cend()) {
        const int i = libro_.IndiceDe(QLatin1String(campo));
        if (i < 0) return libro_[QLatin1String(campo)];  // raises the missing column's error
        it = columnas_.insert(campo, i);
    }
    return libro_.Fields(it.value()).Value();
}

QString ControlCuentaIVA::Campo(const char* campo) const {
    return TextoConcatena(Libro(campo), s_.regional);
}

// Looking up each voucher's lines with a statement of its own costs a round trip per
// voucher; the account's lines are read once and found here by the same keys the look-ups
// compare: the voucher identity, and the second identity with the IVA amount. Texts compare
// as the database's collation does, ignoring case and trailing blanks.
QString ControlCuentaIVA::SentenciaLineas() const {
    return QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA, IMPORTE, FECHA From MV_ASIENTOS WHERE CUENTA = '") +
           DentroDeLiteral(e_.cuenta) + QStringLiteral("'");
}

namespace {

QString Clave(const QString& texto) {
    qsizetype fin = texto.size();
    while (fin > 0 && texto.at(fin - 1) == QLatin1Char(' ')) --fin;
    return texto.left(fin).toUpper();
}

QString ClaveImporte(const QString& identidad, Moneda importe) {
    return identidad + QLatin1Char('\x1f') + QString::number(importe.Diezmilesimos());
}

}  // namespace

QString ControlCuentaIVA::Identidad(const char* tc, const char* sucursal, const char* numero, const char* letra) const {
    const QChar sep(0x1f);
    return Clave(Util().NzTexto(Libro(tc))) + sep + Clave(Util().NzTexto(Libro(sucursal))) +
           sep + Clave(Util().NzTexto(Libro(numero))) + sep +
           Clave(Util().NzTexto(Libro(letra)));
}

void ControlCuentaIVA::CargaLineas() {
    lineas_.clear();
    porIdentidad_.clear();
    porImporte_.clear();
    ado::Recordset rs;
    s_.db.AbrirRecordset(SentenciaLineas(), rs);
    const int tc = rs.IndiceDe(QStringLiteral("TC")), suc = rs.IndiceDe(QStringLiteral("SUCURSAL")),
              num = rs.IndiceDe(QStringLiteral("NUMERO")), let = rs.IndiceDe(QStringLiteral("LETRA")),
              imp = rs.IndiceDe(QStringLiteral("IMPORTE")), fec = rs.IndiceDe(QStringLiteral("FECHA"));
    const QChar sep(0x1f);
    for (; !rs.EOF_(); rs.MoveNext()) {
        auto texto = [&](int i) { return Clave(Util().NzTexto(rs.Fields(i).Value())); };
        const QString identidad = texto(tc) + sep + texto(suc) + sep + texto(num) + sep + texto(let);
        const Moneda importe = CCur(rs.Fields(imp).Value(), s_.regional);
        const qsizetype n = qsizetype(lineas_.size());
        lineas_.push_back({importe, TextoConcatena(rs.Fields(fec).Value(), s_.regional)});
        if (!porIdentidad_.contains(identidad)) porIdentidad_.insert(identidad, n);
        const QString conImporte = ClaveImporte(identidad, importe);
        if (!porImporte_.contains(conImporte)) porImporte_.insert(conImporte, n);
    }
    s_.db.CierraRecordset(rs);
}

bool ControlCuentaIVA::Concuerda(Moneda importe, const std::optional<Moneda>& iva) {
    if (!iva) return false;
    if (importe == *iva) return true;
    return (importe.Abs() - iva->Abs()).Abs() <= Tolerancia;
}

bool ControlCuentaIVA::AceptaFechas() {
    if (!IsDate(e_.desde)) {
        s_.dialogos.MsgBox(QStringLiteral("Debe informar el periodo"), estilo::OK, {});
        return false;
    }
    if (e_.hasta.trimmed().isEmpty()) {
        s_.dialogos.MsgBox(QStringLiteral("Debe informar la fecha hasta"), estilo::OK, {});
        return false;
    }
    return true;
}

bool ControlCuentaIVA::Ejecuta() {
    if (!AceptaFechas()) return false;
    const ResultadoPasos r = EjecutaPasos(
        {
            [this] {
                s_.dialogos.MsgBox(QStringLiteral("Control Libro de IVA ") + Libro() + QStringLiteral(" (cuenta ") +
                                       e_.cuenta + QStringLiteral("), se genera el archivo ") + RutaInforme(),
                                   estilo::OK, {});
            },
            [this] { s_.avance.Cede(); },
            [this] { archivo_.Abre(RutaInforme()); },
            [this] {
                columnas_.clear();
                s_.db.AbrirRecordset(SentenciaLibro(), libro_);
            },
            [this] { CargaLineas(); },
            PasoMientras([this] { return !libro_.EOF_(); },
                         {[this] { EvaluaFila(); }, [this] { BuscaLinea(); }, [this] { Registra(); },
                          [this] { Avanza(); }, [this] { libro_.MoveNext(); }},
                         s_.respondedor),
            [this] { s_.db.CierraRecordset(libro_); },
            [this] { archivo_.Cierra(); },
        },
        s_.respondedor);
    if (r.Completo) return true;
    archivo_.CierraSinError();
    return false;
}

// A Null among the five amounts makes the sum Null: the voucher counts as without IVA.
void ControlCuentaIVA::EvaluaFila() {
    conIva_ = false;
    encontrada_ = nullptr;
    Moneda suma;
    for (const char* c : ColumnasIva) {
        const Valor v = Libro(c);
        if (v.EsNulo()) return;
        suma += CCur(v, s_.regional).Abs();
    }
    conIva_ = suma > Moneda();
}

// The second look-up is made only when the voucher's own identity finds no line; it asks
// for the IVA without the further IVA.
void ControlCuentaIVA::BuscaLinea() {
    if (!conIva_) return;
    auto it = porIdentidad_.constFind(Identidad("TC", "Sucursal", "Numero", "letra"));
    if (it == porIdentidad_.cend()) {
        Moneda iva;
        for (const char* c : {"Liva_ImpIva", "Liva_ImpIva2", "Liva_ImpIva3", "Liva_ImpIva4"})
            iva += CCur(Libro(c), s_.regional);
        it = porImporte_.constFind(ClaveImporte(Identidad("TC_real", "Sucursal_real", "Numero_real", "Letra_real"), iva));
        if (it == porImporte_.cend()) return;
    }
    encontrada_ = &lineas_[size_t(it.value())];
}

void ControlCuentaIVA::Registra() {
    if (!conIva_) return;
    if (!encontrada_) {
        archivo_.Escribe(QStringList{Campo("TC"), Campo("Sucursal") + Campo("Numero") + Campo("letra"), Campo("Importe"),
                                     Campo("CabCuenta"), Campo("CABNOMBRE"),
                                     QStringLiteral("No esta la cuenta de IVA ") + e_.cuenta +
                                         QStringLiteral(" en el asiento")}
                             .join(TabInforme));
        return;
    }
    // Only the first line found is compared; the first IVA amount it agrees with settles it.
    const Moneda importe = encontrada_->importe;
    for (const char* c : ColumnasIva) {
        const Valor v = Libro(c);
        if (Concuerda(importe, v.EsNulo() ? std::nullopt : std::optional<Moneda>(CCur(v, s_.regional)))) return;
    }
    archivo_.Escribe(QStringList{Campo("liva_tc"), Campo("liva_suc"), Campo("liva_nro"), Campo("liva_let"), Campo("TC"),
                                 Campo("Sucursal"), Campo("Numero"), Campo("letra"),
                                 encontrada_->fecha, Campo("CabCuenta"), Campo("CABNOMBRE"),
                                 QStringLiteral("Difiere importe con importe de la cuenta")}
                         .join(TabInforme));
}

void ControlCuentaIVA::Avanza() {
    if (!conIva_) return;
    s_.avance.Cede();
    const long posicion = libro_.AbsolutePosition(), total = libro_.RecordCount();
    s_.avance.Progreso(total > 0 ? double(posicion) * 100.0 / double(total) : 0.0,
                       QStringLiteral(" ") + QStringLiteral(" Leidos: ") + QString::number(posicion) +
                           QStringLiteral(" DE ") + QString::number(total));
}

}  // namespace kv
