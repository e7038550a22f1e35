#include "entries/correccion_fechas.h"

#include "controles/informe.h"
#include "controles/literales_sql.h"
#include "controles/recorrido.h"
#include "controles/transaccion.h"
#include "data/db_dll.h"
#include "data/empresa_bloqueada.h"
#include "data/sentencia.h"
#include "platform/basic/conversiones.h"
#include "platform/utilidades/utilidades.h"

namespace kv {

CorreccionFechas::CorreccionFechas(QString periodo, ServiciosControl servicios)
    : periodo_(std::move(periodo)), s_(std::move(servicios)) {
    if (!s_.reloj) s_.reloj = [] { return QDateTime::currentDateTime(); };
    // Every failing step is passed over without a question, but for a company another program
    // holds: that is asked once, as every correction asks it, so that a long lock can be left.
    s_.respondedor = [db = &s_.db, dialogos = &s_.dialogos](const ErrorVB& e) {
        return RespuestaPorBloqueo(e, *db, *dialogos).value_or(respuestas::Omitir);
    };
}

CorreccionFechas::~CorreccionFechas() = default;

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

void CorreccionFechas::DelInforme(const std::function<void()>& paso) {
    try {
        paso();
    } catch (const ErrorVB& e) {
        fallaInforme_ = e;
        throw;
    }
}

void CorreccionFechas::Asienta(const QStringList& lineas, ModoArchivo modo) {
    DelInforme([&] {
        // Appending goes in before the mark, which stays the last line until the run ends.
        archivo_.Abre(RutaInforme(), modo);
        // Each line whole or not at all: a full disk leaves no half line after the last one.
        for (const QString& l : lineas) archivo_.Asienta(l);
        archivo_.Cierra();
    });
}

void CorreccionFechas::AvisaInforme(const ErrorVB& e) {
    QString texto = QStringLiteral("No se pudo escribir el informe ") + RutaInforme() + QStringLiteral("\r\n") +
                    e.Description;
    if (!e.Source.isEmpty() && e.Source != RutaInforme()) texto += QStringLiteral(" (") + e.Source + QLatin1Char(')');
    texto += corregidos_ == 0 ? QStringLiteral("\r\nNo se corrigió ninguna fecha.")
                              : QStringLiteral("\r\nEl proceso se detuvo antes de la siguiente corrección; las ") +
                                    QString::number(corregidos_) + QStringLiteral(" correcciones hechas están en el informe.");
    s_.dialogos.MsgBox(texto, estilo::Critical, {});
}

void CorreccionFechas::Encabezado() {
    Asienta(ArchivoInforme::EncabezadoAsientos(s_.reloj(), s_.db.gDBName,
                                               QStringLiteral("Control fechas de Asientos, para el Periodo: ") + periodo_,
                                               QStringLiteral("Diferencias encontradas Y CORREGIDAS...")));
}

bool CorreccionFechas::Ejecuta() {
    claveAnterior_.clear();
    fechaAnterior_.clear();
    fechaGrupo_.clear();
    corregidos_ = 0;
    fallaInforme_.reset();
    // Other failing steps are passed over; one of the report ends the run.
    const Respondedor responde = [this](const ErrorVB& e) {
        return fallaInforme_ || !archivo_.Entero() ? respuestas::Anular : s_.respondedor(e);
    };
    std::vector<Paso> pasos{
        [this] { Asienta({}, ModoArchivo::Reemplaza); },
        [this] { s_.avance.Mensaje(QStringLiteral("Procesando Datos... Por Favor Espere...")); },
        [this] { s_.avance.Cede(); },
        [this] { sentencia_ = SentenciaFechas(periodo_); },
        [this] { Encabezado(); },
        [this] { s_.db.AbrirRecordset(sentencia_, rs_); },
    };
    AgregaRecorrido(pasos, rs_, {[this] { CorrigeFila(); }}, responde);
    pasos.push_back([this] { s_.avance.Mensaje({}); });
    pasos.push_back([this] { DelInforme([this] { archivo_.Termina(); }); });
    const ResultadoPasos r = EjecutaPasos(pasos, responde);
    if (r.Completo && archivo_.Estado() == EstadoInforme::Completo) return true;
    archivo_.Abandona();
    s_.avance.Mensaje({});
    // A report that could not be opened, or a line of the window's that the disk refused, cut
    // the report too.
    if (fallaInforme_) AvisaInforme(*fallaInforme_);
    else if (archivo_.Falla()) AvisaInforme(*archivo_.Falla());
    return false;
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
        // The correction stays only once its line is on disk. One whose transaction cannot
        // begin is not made, and its line says why. A company another program holds is asked
        // about: Reintentar tries the voucher again, Omitir goes on (the vouchers after it fail
        // at once), Anular lists it and ends the run.
        std::optional<Transaccion> t;
        std::optional<QString> motivo;  // why it was not made
        bool bloqueada = false;
        std::optional<ErrorVB> sinRemedio;  // a company that cannot be written: the run ends
        for (;;) {
            try {
                t.emplace(s_.db.gCnn);
                if (const auto falla = EjecutaSentencia(
                        s_.db, SentenciaCorreccion(fechaGrupo_, tc, sucursal, numero, letra, periodo, tipoReg))) {
                    motivo = MotivoFalla(falla->error);
                    bloqueada = falla->error.NativeError == ado::nativo::EsperaBloqueo;
                    if (FallaDeEmpresa(falla->error) != FallaEmpresa::Ninguna)
                        sinRemedio = falla->ComoError(QStringLiteral("CorreccionFechas"));
                }
            } catch (const ErrorVB& e) {
                motivo = MotivoFalla(e);
                bloqueada = EsErrorBloqueo(e);
                if (FallaDeEmpresa(e) != FallaEmpresa::Ninguna) sinRemedio = e;
            }
            if (!bloqueada || RespondeBloqueo(s_.db, s_.dialogos) != respuestas::Reintentar) break;
            t.reset();
            motivo.reset();
            bloqueada = false;
        }
        if (motivo) linea += NoCorregido + *motivo;
        Asienta({linea});
        // Told once by the run's error answer, which leaves the run.
        if (sinRemedio) throw *sinRemedio;
        if (t) t->Confirma();
        if (!motivo) {
            archivo_.AnotaCambios();
            ++corregidos_;
        }
        if (bloqueada && AccionAnulada()) throw ErrorDeBloqueo();
    }
    claveAnterior_ = clave;
    fechaAnterior_ = fecha;
}

}  // namespace kv
