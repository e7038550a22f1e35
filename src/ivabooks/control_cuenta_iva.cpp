#include "ivabooks/control_cuenta_iva.h"

#include "controles/informe.h"
#include "controles/literales_sql.h"
#include "data/db_dll.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"

namespace kv {

namespace {

const char* const ColumnasIva[] = {"Liva_ImpIva", "Liva_ImpIvaRec", "Liva_ImpIva2", "Liva_ImpIva3", "Liva_ImpIva4"};
const Moneda Tolerancia = Moneda::DesdeDiezmilesimos(1000);  // 0.1

// The book's columns the check reads; the statement adds the amount and the date of the
// account's line it found.
const char* const ColumnasLibro[] = {"TC", "Sucursal", "Numero", "letra", "Importe", "CabCuenta", "CABNOMBRE",
                                     "liva_tc", "liva_suc", "liva_nro", "liva_let", "Liva_ImpIva", "Liva_ImpIvaRec",
                                     "Liva_ImpIva2", "Liva_ImpIva3", "Liva_ImpIva4"};
const QLatin1String ImporteCuenta("ImporteCuenta"), FechaCuenta("FechaCuenta");

// An IVA amount of the book row as the statement reads it: a Null is 0.
QString Iva(const char* columna) {
    return QStringLiteral("COALESCE(b.") + QLatin1String(columna) + QStringLiteral(", 0)");
}

}  // namespace

ControlCuentaIVA::ControlCuentaIVA(EntradasCuentaIVA entradas, ServiciosControl servicios)
    : e_(std::move(entradas)), s_(std::move(servicios)) {
    CompletaServicios(s_);
}

ControlCuentaIVA::~ControlCuentaIVA() = default;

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

// The two look-ups of a voucher, as two values for COALESCE: `valor` from the first line of
// the account under the voucher's own identity, else from the first one under its second
// identity whose amount is the IVA without the further IVA.
QString ControlCuentaIVA::Busquedas(const QString& valor) const {
    const QString linea = QStringLiteral("(SELECT TOP 1 ") + valor +
                          QStringLiteral(" From MV_ASIENTOS a WHERE a.CUENTA = '") + DentroDeLiteral(e_.cuenta) +
                          QStringLiteral("' AND a.TC = b.");
    return linea + QStringLiteral("TC AND a.SUCURSAL = b.Sucursal AND a.NUMERO = b.Numero AND a.LETRA = b.letra), ") +
           linea +
           QStringLiteral("TC_real AND a.SUCURSAL = b.Sucursal_real AND a.NUMERO = b.Numero_real "
                          "AND a.LETRA = b.Letra_real AND ROUND(a.IMPORTE, 4) = ROUND(") +
           Iva("Liva_ImpIva") + QStringLiteral(" + ") + Iva("Liva_ImpIva2") + QStringLiteral(" + ") +
           Iva("Liva_ImpIva3") + QStringLiteral(" + ") + Iva("Liva_ImpIva4") + QStringLiteral(", 4))");
}

// One statement makes the look-ups of every voucher that carries IVA and leaves out those whose
// line surely agrees with one of its IVA amounts. The check judges the rest itself, so the
// database's binary arithmetic never decides a case near the tolerance. The dates go in
// through the runtime's date literal, so any form the box accepts reaches the database as the
// day it names.
QString ControlCuentaIVA::SentenciaLibro() const {
    FormaRango forma;
    forma.primero = QStringLiteral(" WHERE ");
    forma.siguiente = QStringLiteral(" and ");
    forma.fin.clear();
    forma.campo = QStringLiteral("b.fecha");
    forma.omite = FormaRango::Omite::Ninguna;
    QStringList columnas, conIva, concuerda;
    for (const char* c : ColumnasLibro) columnas << QStringLiteral("b.") + QLatin1String(c);
    for (const char* c : ColumnasIva) {
        conIva << QStringLiteral("ABS(") + Iva(c) + QLatin1Char(')');
        concuerda << QStringLiteral("ABS(ABS(a.IMPORTE) - ABS(") + Iva(c) + QStringLiteral(")) < 0.09");
    }
    return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(", COALESCE(") +
           Busquedas(QStringLiteral("a.IMPORTE")) + QStringLiteral(") AS ") + ImporteCuenta +
           QStringLiteral(", COALESCE(") + Busquedas(QStringLiteral("a.FECHA")) + QStringLiteral(") AS ") + FechaCuenta +
           QStringLiteral(" From ") + Vista() + QStringLiteral(" b") + FiltroRango(e_.desde, e_.hasta, forma) +
           QStringLiteral(" and ") + conIva.join(QStringLiteral(" + ")) + QStringLiteral(" > 0 and COALESCE(") +
           Busquedas(QStringLiteral("CASE WHEN ") + concuerda.join(QStringLiteral(" OR ")) +
                     QStringLiteral(" THEN 0 ELSE 1 END")) +
           QStringLiteral(", 2) <> 0");
}

Valor ControlCuentaIVA::Libro(QLatin1String campo) const {
    auto it = columnas_.constFind(campo.data());
    if (it == columnas_.cend()) {
        const int i = libro_.IndiceDe(campo);
        if (i < 0) return libro_[campo];  // raises the missing column's error
        it = columnas_.insert(campo.data(), i);
    }
    return libro_.Fields(it.value()).Value();
}

QString ControlCuentaIVA::Campo(const char* campo) const {
    return TextoConcatena(Libro(QLatin1String(campo)), s_.regional);
}

// An IVA amount of the book row: a Null is 0.
Moneda ControlCuentaIVA::Importe(const char* campo) const {
    const Valor v = Libro(QLatin1String(campo));
    return v.EsNulo() ? Moneda() : CCur(v, s_.regional);
}

bool ControlCuentaIVA::Concuerda(Moneda importe, Moneda iva) {
    if (importe == iva) return true;
    return (importe.Abs() - iva.Abs()).Abs() <= Tolerancia;
}

// A to date that is no date would stop the statement or, ignored, leave an empty report that
// looks like a clean book: it is refused as a missing one is.
bool ControlCuentaIVA::AceptaFechas() {
    if (!IsDate(e_.desde)) {
        s_.dialogos.MsgBox(QStringLiteral("Debe informar el periodo"), estilo::OK, {});
        return false;
    }
    if (e_.hasta.trimmed().isEmpty() || !IsDate(e_.hasta)) {
        s_.dialogos.MsgBox(QStringLiteral("Debe informar la fecha hasta"), estilo::OK, {});
        return false;
    }
    return true;
}

bool ControlCuentaIVA::Ejecuta() {
    if (!AceptaFechas()) return false;
    bool leido = false;
    const ResultadoPasos r = EjecutaPasos(
        {
            [this] {
                s_.dialogos.MsgBox(QStringLiteral("Control Libro de IVA ") + Libro() + QStringLiteral(" (cuenta ") +
                                       e_.cuenta + QStringLiteral("), se genera el archivo ") + RutaInforme(),
                                   estilo::OK, {});
            },
            [this] { s_.avance.Cede(); },
            [this] { archivo_.Abre(RutaInforme()); },
            [this, &leido] {
                columnas_.clear();
                s_.db.AbrirRecordset(SentenciaLibro(), libro_);
                leido = libro_.State() != ado::adStateClosed;
            },
            PasoMientras([this] { return !libro_.EOF_(); },
                         {[this] { Registra(); }, [this] { Avanza(); }, [this] { libro_.MoveNext(); }},
                         s_.respondedor),
            [this] { s_.db.CierraRecordset(libro_); },
            [this, &leido] {
                // A book that was never read is no clean book: the report is not ended.
                if (leido) archivo_.Termina();
            },
        },
        s_.respondedor);
    // Otherwise the report is not offered, and the previous one comes back.
    return FinCorrida(archivo_, r.Completo && leido, s_.dialogos);
}

// Each row the statement gives carries IVA and either no line of the account or a line that
// may not agree; only the first line found is compared, and the first IVA amount it agrees
// with settles it.
void ControlCuentaIVA::Registra() {
    const Valor importe = Libro(ImporteCuenta);
    if (importe.EsNulo()) {
        archivo_.Escribe(QStringList{Campo("TC"), Campo("Sucursal") + Campo("Numero") + Campo("letra"), Campo("Importe"),
                                       Campo("CabCuenta"), Campo("CABNOMBRE"),
                                       QStringLiteral("No esta la cuenta de IVA ") + e_.cuenta +
                                           QStringLiteral(" en el asiento")});
        return;
    }
    const Moneda linea = CCur(importe, s_.regional);
    for (const char* c : ColumnasIva)
        if (Concuerda(linea, Importe(c))) return;
    // The date of the line as the database keeps a date, whatever type the engine gives it.
    const Valor fecha = Libro(FechaCuenta);
    archivo_.Escribe(QStringList{Campo("liva_tc"), Campo("liva_suc"), Campo("liva_nro"), Campo("liva_let"), Campo("TC"),
                                   Campo("Sucursal"), Campo("Numero"), Campo("letra"),
                                   TextoConcatena(fecha.EsNulo() ? fecha : Valor(CDate(fecha)), s_.regional),
                                   Campo("CabCuenta"), Campo("CABNOMBRE"),
                                   QStringLiteral("Difiere importe con importe de la cuenta")});
}

void ControlCuentaIVA::Avanza() {
    s_.avance.Cede();
    const long posicion = libro_.AbsolutePosition(), total = libro_.RecordCount();
    s_.avance.Progreso(total > 0 ? double(posicion) * 100.0 / double(total) : 0.0,
                       QStringLiteral(" ") + QStringLiteral(" Leidos: ") + QString::number(posicion) +
                           QStringLiteral(" DE ") + QString::number(total));
}

bool ControlCuentaIVA::CuentaExiste(DB_Dll& db, const QString& cuenta) {
    return db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), cuenta.trimmed(), QStringLiteral("CODIGO"), nullptr, 8, {}, true);
}

}  // namespace kv
