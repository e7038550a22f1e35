#include "entries/control_balanceo.h"

#include "controles/informe.h"
#include "controles/literales_sql.h"
#include "controles/recorrido.h"
#include "data/db_dll.h"
#include "platform/basic/conversiones.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/utilidades.h"

#include <cmath>

namespace kv {

namespace {

const QString Procesando = QStringLiteral("Procesando Datos... Por Favor Espere...");


}  // namespace

ControlBalanceo::ControlBalanceo(EntradasBalanceo entradas, ServiciosControl servicios)
    : e_(std::move(entradas)), s_(std::move(servicios)) {
    CompletaServicios(s_);
    progreso_ = PasoProgreso([reloj = s_.reloj] { return reloj().time(); });
}

ControlBalanceo::~ControlBalanceo() = default;

QString ControlBalanceo::RutaInforme() const {
    return kv::RutaInforme(s_.carpeta, e_.controlarFechas ? NombreInformeFechas : NombreInforme);
}

bool ControlBalanceo::AnioValido(const QString& anio) { return IsDate(QStringLiteral("01/01/") + anio); }

bool ControlBalanceo::MesValido(const QString& mes) {
    const double m = Val(mes);
    return m == 0 || (m == std::floor(m) && m >= 1 && m <= 12);
}

bool ControlBalanceo::AceptaMes(const QString& mes, Dialogos& dialogos) {
    if (MesValido(mes)) return true;
    dialogos.MsgBox(QStringLiteral("Debe informar correctamente el mes!!!"), estilo::Information,
                    QStringLiteral("Aviso al usuario"));
    return false;
}

QString ControlBalanceo::SentenciaBalanceo(const QString& anio, const QString& mes, const QString& dif) {
    const QString mesLiteral = LiteralNumero(mes);
    QString s = QStringLiteral("SELECT * FROM VT_ASIENTOS_SALDO WHERE ");
    if (Val(mes) != 0) s += QStringLiteral("MES_OPERATIVO = ") + mesLiteral + QStringLiteral(" AND ");
    // After the voucher key, the date, sub-journal and entry number make "the first row of
    // each voucher" the same on every run and every engine.
    return s + QStringLiteral("YEAR(FECHA) =  ") + LiteralNumero(anio) + QStringLiteral(" AND ABS(SALDO) >=") +
           LiteralImporte(dif) +
           QStringLiteral(" ORDER BY TC + SUCURSAL + NUMERO + LETRA, FECHA, TIPO_REG, [NUMERO ASIENTO]");
}

QString ControlBalanceo::SentenciaFechas(const QString& anio, const QString& mes, const QString& dif) {
    // The record reads the sub-journal, fiscal year, operating month and entry number, so they
    // are selected and grouped; the rows of one voucher must come one after the other, by date.
    QString s = QStringLiteral(
        "SELECT FECHA, TC, SUCURSAL, Numero , Letra , Periodo , Tipo_Reg , Mes_Operativo , [numero asiento] , "
        "SUM(SALDO) AS SALDO From dbo.VT_ASIENTOS_SALDO ");
    if (Val(mes) == 0)
        s += QStringLiteral("WHERE YEAR(FECHA) =  ") + LiteralNumero(anio) + QStringLiteral(" AND ABS(SALDO) >=");
    else
        s += QStringLiteral("WHERE  YEAR(FECHA) =  ") + LiteralNumero(anio) + QStringLiteral(" AND MONTH(FECHA) =  ") +
             LiteralNumero(mes) + QStringLiteral(" AND  ABS(SALDO) >=");
    return s + LiteralImporte(dif) +
           QStringLiteral(" GROUP BY Fecha, TC, SUCURSAL, NUMERO, LETRA, Periodo, Tipo_Reg, Mes_Operativo, "
                          "[numero asiento] ORDER BY TC + SUCURSAL + NUMERO + LETRA, FECHA");
}

bool ControlBalanceo::Ejecuta() {
    // A year that is no year ends the run before the report is touched, so the last report
    // is never replaced by an empty one that reads as a clean result.
    if (!AceptaAnio()) return false;
    claveAnterior_.clear();
    fechaAnterior_.clear();
    return e_.controlarFechas ? ControlaFechas() : ControlaBalanceo();
}

bool ControlBalanceo::AceptaAnio() {
    if (AnioValido(e_.anio)) return true;
    s_.dialogos.MsgBox(QStringLiteral("Debe informar correctamente el año!!!"), estilo::Information,
                       QStringLiteral("Aviso al usuario"));
    return false;
}

QString ControlBalanceo::Texto(const char* campo) const {
    return TextoConcatena(rs_.Fields(QLatin1String(campo)).Value(), s_.regional);
}

void ControlBalanceo::Separadores(const QString& titulo, const QString& leyenda) {
    for (const QString& l : ArchivoInforme::EncabezadoAsientos(s_.reloj(), s_.db.gDBName, titulo + e_.periodo, leyenda))
        Registra(l);
}

// ---------------------------------------------------------------- balance

bool ControlBalanceo::ControlaBalanceo() {
    std::vector<Paso> pasos{
        [this] { archivo_.Abre(RutaInforme()); },
        [this] { s_.avance.Mensaje(Procesando); },
        [this] { Registra(ArchivoInforme::TitulosAsientos()); },
        [this] { s_.avance.Cede(); },
        [this] { sentencia_ = SentenciaBalanceo(e_.anio, e_.mes, e_.dif); },
        [this] {
            Separadores(QStringLiteral("Control Balanceo de Asientos, para el Periodo: "),
                        QStringLiteral("Diferencias encontradas..."));
        },
        [this] { s_.db.AbrirRecordset(sentencia_, rs_); },
    };
    AgregaRecorrido(pasos, rs_, {[this] { RegistroBalanceo(); }}, s_.respondedor, {&s_.avance, &progreso_});
    return Termina(EjecutaPasos(pasos, s_.respondedor));
}

// One line per voucher, from its first row; the other rows of the voucher follow it in
// the statement's order and are passed over.
void ControlBalanceo::RegistroBalanceo() {
    const Valor tc = rs_["TC"], sucursal = rs_["Sucursal"], numero = rs_["Numero"], letra = rs_["letra"];
    // A voucher without its whole identity cannot be told apart: no line, key kept.
    if (tc.EsNulo() || sucursal.EsNulo() || numero.EsNulo() || letra.EsNulo()) return;
    const QString tcTexto = TextoConcatena(tc, s_.regional), sucTexto = TextoConcatena(sucursal, s_.regional),
                  numTexto = TextoConcatena(numero, s_.regional), letraTexto = TextoConcatena(letra, s_.regional);
    const QString clave = tcTexto + sucTexto + numTexto + letraTexto;
    if (Iguales(clave, claveAnterior_)) return;
    s_.avance.Mensaje(QStringLiteral("Procesando... ") + Texto("Mes_Operativo") + Texto("numero asiento"));
    Registra(LineaInforme({Texto("fecha"), tcTexto, sucTexto + QLatin1Char(' ') + numTexto + QLatin1Char(' ') + letraTexto,
                           Texto("Tipo_Reg"), Texto("Mes_Operativo") + QLatin1Char('-') + Texto("numero asiento"),
                           Texto("Saldo")}));
    claveAnterior_ = clave;
}

// ---------------------------------------------------------------- dates

bool ControlBalanceo::ControlaFechas() {
    std::vector<Paso> pasos{
        [this] { archivo_.Abre(RutaInforme()); },
        [this] { s_.avance.Mensaje(Procesando); },
        [this] { s_.avance.Cede(); },
        [this] { sentencia_ = SentenciaFechas(e_.anio, e_.mes, e_.dif); },
        [this] {
            Separadores(QStringLiteral("Control fechas de Asientos, para el Periodo: "),
                        QStringLiteral("Diferencias encontradas Y CORREGIDAS..."));
        },
        [this] { s_.db.AbrirRecordset(sentencia_, rs_); },
    };
    // Its records hand control over themselves.
    AgregaRecorrido(pasos, rs_, {[this] { RegistroFechas(); }}, s_.respondedor);
    return Termina(EjecutaPasos(pasos, s_.respondedor));
}

// A voucher whose consecutive rows carry different dates.
void ControlBalanceo::RegistroFechas() {
    const QString clave =
        Texto("TC") + Texto("Sucursal") + Texto("Numero") + Texto("letra") + Texto("Periodo") + Texto("Tipo_Reg");
    const QString fecha = Texto("fecha");
    s_.avance.Cede();
    s_.avance.Mensaje(QStringLiteral("Procesando... ") + Texto("Mes_Operativo") + Texto("numero asiento"));
    if (Iguales(clave, claveAnterior_) && !Iguales(fecha, fechaAnterior_))
        Registra(QStringLiteral("Subdiario:") + Texto("Tipo_Reg") + QStringLiteral("  Comprobante: ") + Texto("TC") +
                 QLatin1Char(' ') + Texto("Sucursal") + QLatin1Char('-') + Texto("Numero") + Texto("letra") +
                 QStringLiteral("  Fecha:") + fecha);
    claveAnterior_ = clave;
    fechaAnterior_ = fecha;
}

// ---------------------------------------------------------------- end

bool ControlBalanceo::Termina(const ResultadoPasos& r) {
    // An abandoned run still lets go of its report, and the previous one comes back; so does
    // one whose report lost lines, and the user is told.
    return FinCorrida(archivo_,
                      r.Completo && EjecutaPasos({[this] { s_.avance.Mensaje({}); }, [this] { archivo_.Termina(); }},
                                                 s_.respondedor),
                      s_.dialogos);
}

}  // namespace kv
