#include "entries/correccion_fechas.h"

#include "controles/informe.h"
#include "controles/literales_sql.h"
#include "controles/sentencia.h"
#include "data/db_dll.h"
#include "platform/basic/conversiones.h"
#include "platform/utilidades/utilidades.h"

namespace kv {

CorreccionFechas::CorreccionFechas(QString periodo, ServiciosControl servicios)
    : periodo_(std::move(periodo)), s_(std::move(servicios)) {
    if (!s_.reloj) s_.reloj = [] { return QDateTime::currentDateTime(); };
    // Every failing step is passed over without a question.
    s_.respondedor = [](const ErrorVB&) { return respuestas::Omitir; };
}

CorreccionFechas::~CorreccionFechas() {
    archivo_.CierraSinError();
}

QString CorreccionFechas::RutaInforme() const { return kv::RutaInforme(s_.carpeta, NombreInforme); }

QString CorreccionFechas::SentenciaFechas(const QString& periodo) {
    // The rows of one voucher must come one after the other, in date order, for its further
    // dates to be found and for its first date to be the one kept.
    return QStringLiteral("SELECT PERIODO, TIPO_REG, FECHA, TC, SUCURSAL, Numero , Letra From dbo.MV_ASIENTOS "
                          "WHERE PERIODO =  ") +
           TextoDoble(Val(periodo), QLatin1Char('.')) +
           QStringLiteral(" GROUP BY TC, SUCURSAL, NUMERO, LETRA, PERIODO,  Tipo_Reg , Fecha "
                          "ORDER BY TC, SUCURSAL, NUMERO, LETRA, PERIODO, Tipo_Reg, Fecha");
}

QString CorreccionFechas::SentenciaCorreccion(const QString& fecha, const QString& tc, const QString& sucursal,
                                              const QString& numero, const QString& letra, const QString& periodo,
                                              const QString& tipoReg) {
    return QStringLiteral("UPDATE MV_ASIENTOS SET FECHA = '") + DentroDeLiteral(fecha) + QStringLiteral("' WHERE ") +
           QStringLiteral(" TC  = '") + DentroDeLiteral(tc) + QStringLiteral("' AND Sucursal = '") + DentroDeLiteral(sucursal) +
           QStringLiteral("' AND Numero = '") + DentroDeLiteral(numero) + QStringLiteral("' AND Letra = '") + DentroDeLiteral(letra) +
           QStringLiteral("' AND Periodo = '") + DentroDeLiteral(periodo) + QStringLiteral("' AND Tipo_Reg = '") + DentroDeLiteral(tipoReg) +
           QStringLiteral("'");
}

void CorreccionFechas::Registra(const QString& mensaje) {
    if (!archivo_.Abierto()) return;
    try {
        archivo_.Escribe(mensaje);
    } catch (const ErrorVB&) {
    }
}

void CorreccionFechas::Encabezado() {
    Registra(QString(69, QLatin1Char('*')));
    Registra(QStringLiteral("Fecha: ") + TextoFecha(s_.reloj()) + QStringLiteral("   Base de Datos: ") +
             s_.db.gDBName);
    Registra(QString(69, QLatin1Char('-')));
    Registra(QStringLiteral("Control fechas de Asientos, para el Periodo: ") + periodo_);
    Registra(QStringLiteral("Diferencias encontradas Y CORREGIDAS..."));
    Registra(QString(69, QLatin1Char('*')));
}

bool CorreccionFechas::Ejecuta() {
    claveAnterior_.clear();
    fechaAnterior_.clear();
    fechaGrupo_.clear();
    corregidos_ = 0;
    const ResultadoPasos r = EjecutaPasos(
        {
            [this] { archivo_.Abre(RutaInforme()); },
            [this] { s_.avance.Mensaje(QStringLiteral("Procesando Datos... Por Favor Espere...")); },
            [this] { s_.avance.Cede(); },
            [this] { sentencia_ = SentenciaFechas(periodo_); },
            [this] { Encabezado(); },
            [this] { s_.db.AbrirRecordset(sentencia_, rs_); },
            [this] {
                if (!rs_.EOF_()) rs_.MoveFirst();
            },
            PasoMientras([this] { return !rs_.EOF_(); }, {[this] { CorrigeFila(); }, [this] { rs_.MoveNext(); }},
                         s_.respondedor),
            [this] { s_.avance.Mensaje({}); },
            [this] { archivo_.Cierra(); },
        },
        s_.respondedor);
    return r.Completo;
}

void CorreccionFechas::CorrigeFila() {
    auto texto = [this](const char* campo) { return TextoConcatena(rs_.Fields(QLatin1String(campo)).Value(), s_.regional); };
    const QString tc = texto("TC"), sucursal = texto("Sucursal"), numero = texto("Numero"), letra = texto("letra"),
                  periodo = texto("Periodo"), tipoReg = texto("Tipo_Reg");
    const QString clave = tc + sucursal + numero + letra + periodo + tipoReg;
    const Valor valorFecha = rs_["FECHA"];
    // A row without a date is left alone; the voucher is compared on with the last date read.
    if (valorFecha.EsNulo()) return;
    const QString fecha = TextoFecha(CDate(valorFecha));
    s_.avance.Cede();
    if (!Iguales(clave, claveAnterior_)) {
        fechaGrupo_ = fecha;
    } else if (!Iguales(fecha, fechaAnterior_)) {
        // Every line goes to the voucher's first date, so a third date does not move the
        // lines again to the second one.
        QString linea = QStringLiteral("Subdiario:") + tipoReg + QStringLiteral("  Comprobante: ") + tc +
                        QLatin1Char(' ') + sucursal + QLatin1Char('-') + numero + letra + QStringLiteral("  Fecha:") +
                        fecha;
        const auto falla =
            EjecutaSentencia(s_.db, SentenciaCorreccion(fechaGrupo_, tc, sucursal, numero, letra, periodo, tipoReg));
        if (!falla) ++corregidos_;
        else linea += NoCorregido + falla->error.Description;
        Registra(linea);
    }
    claveAnterior_ = clave;
    fechaAnterior_ = fecha;
}

}  // namespace kv
