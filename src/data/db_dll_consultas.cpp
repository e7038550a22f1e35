// Key look-ups: does a row with this key exist, and what does one of its columns hold.
#include "data/db_dll.h"

#include "data/empresa_bloqueada.h"
#include "data/sentencias_consulta.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/utilidades.h"

namespace kv {

// A lock answer from RespuestaPorBloqueo is returned without a box. Otherwise the operator's
// Abort, Retry or Ignore answer goes back to EjecutaPasos, which reruns the step on Retry and goes
// past it on Ignore.
int DB_Dll::AvisoAlOperador(const ErrorVB& e) {
    if (const auto r = RespuestaPorBloqueo(e, *this)) return *r;
    return Dlg().MsgBox(e.Description, estilo::Critical | estilo::AbortRetryIgnore, QStringLiteral("Aviso al Operador"));
}

// contador belongs to one look-up. It counts successful reconnects on the first two paths and
// failed ones on the last. Example without preguntaPronto: the attempt here fails, then the loop
// fails three times and contador reaches 3, so the operator is first asked after four failed
// attempts.
DB_Dll::Recuperacion DB_Dll::RecuperaConexionConsulta(int& contador, bool preguntaPronto) {
    ReintentaConectar();
    // A reconnect that works asks for the step again, up to the third one of the look-up; after
    // that the error is shown.
    if (gOpenFlag) return ++contador < 3 ? Recuperacion::Reintentar : Recuperacion::MuestraError;
    if (preguntaPronto) {
        // One more attempt at once, then the operator decides after every failed one.
        for (;;) {
            ReintentaConectar();
            if (gOpenFlag) return ++contador < 3 ? Recuperacion::Reintentar : Recuperacion::MuestraError;
            PreguntaConexionPerdida();
        }
    }
    // Keeps reconnecting; from the third failure on the operator decides after each one.
    for (;;) {
        ReintentaConectar();
        if (gOpenFlag) return Recuperacion::Reintentar;
        if (++contador >= 3) PreguntaConexionPerdida();
    }
}

// Without LRCS a throw-away recordset is opened and closed; a row exists when that recordset does
// not start at BOF.
bool DB_Dll::AbreConsulta(const QString& sql, ado::Recordset* LRCS, bool SoloLectura, bool rewrite) {
    if (!LRCS) {
        ado::Recordset rs;
        rs.Open(rewrite && EsOracle() ? ORACLE_Dicc(sql) : sql, &gCnn, 0, 1, -1);
        const bool hay = !rs.BOF();
        rs.Close();
        return hay;
    }
    // Opening a recordset that is already open fails in ADO, so the caller's recordset is closed
    // first.
    if (LRCS->State() != ado::adStateClosed) LRCS->Close();
    // The recordsets are read on the client, so the caller's cursor and lock types need no
    // keeping when SoloLectura is off.
    LRCS->Open(sql, &gCnn, SoloLectura ? 0 : 3, SoloLectura ? 1 : 3, -1);
    return !LRCS->BOF();
}

bool DB_Dll::ExisteConsulta(const std::function<QString()>& sentencia, ado::Recordset* LRCS, bool SoloLectura,
                            bool conSinonimos) {
    bool existe = false;
    int contador = 0;
    QString sql;
    // The statement is built inside a step so that a failure there meets the same handler, and a
    // retried open reuses the built text.
    EjecutaPasos(
        {
            [&] { sql = conSinonimos ? SS_TSinonimos(sentencia()) : sentencia(); },
            [&] { existe = AbreConsulta(sql, LRCS, SoloLectura, conSinonimos); },
        },
        [&](const ErrorVB& e) -> int {
            // Only a lost connection is reconnected. Any other error, or a recovery that gives up,
            // goes to the operator.
            if (ConexionPerdidaEn(gCnn) && RecuperaConexionConsulta(contador, true) == Recuperacion::Reintentar)
                return respuestas::Reintentar;
            return AvisoAlOperador(e);
        });
    return existe;
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           ado::Recordset* LRCS, const Valor& Tipodato, const QString& Condicion,
                           bool SoloLectura) {
    return ExisteConsulta(
        [&] { return SentenciaExisteEnTabla(Tabla, ValorBuscado, Campo, CodigoTipoConsulta(Tipodato), Condicion); },
        LRCS, SoloLectura, true);
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             ado::Recordset* LRCS, const Valor& Tipodato, const QString& Condicion,
                             bool SoloLectura) {
    return ExisteConsulta(
        [&] { return SentenciaExisteEnTablaST(Tabla, ValorBuscado, Campo, CodigoTipoConsulta(Tipodato), Condicion); },
        LRCS, SoloLectura, false);
}

Valor DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                         const QString& Campo, Valor Tipodato, const QString& Condicion, bool UsaTrim,
                         bool IgnoraError) {
    // A type given as an apostrophe is read as text, code 8.
    if (Tipodato.tipo() == Valor::Tipo::Texto && std::get<QString>(Tipodato.dato()) == QLatin1String("'"))
        Tipodato = 8;
    Valor resultado;
    int contador = 0;
    QString sql;
    ado::Recordset rs;
    bool salir = false;
    EjecutaPasos(
        {
            [&] { sql = SentenciaDatosTabla(Tabla, ValorBuscado, Campo, CodigoTipoConsulta(Tipodato), Condicion, UsaTrim); },
            [&] { AbrirRecordset(sql, rs); },
            [&] { salir = !gOpenFlag; },
            [&] {
                // When AbrirRecordset left the connection unusable, resultado stays Empty and only
                // the close still runs.
                if (salir) return;
                resultado = rs.BOF() ? Valor(QString()) : Valor(Util().NzTexto(rs[CampoDevuelto]));
            },
            [&] { CierraRecordset(rs); },
        },
        [&](const ErrorVB& e) -> int {
            // With IgnoraError, any failing step, the closing one included, leaves the empty text
            // and stops without a box.
            if (IgnoraError) {
                resultado = QString();
                return respuestas::Anular;
            }
            if (ConexionPerdidaEn(gCnn) && RecuperaConexionConsulta(contador, false) == Recuperacion::Reintentar)
                return respuestas::Reintentar;
            return AvisoAlOperador(e);
        });
    return resultado;
}

}  // namespace kv
