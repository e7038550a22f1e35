// Recordsets, action statements and the recovery of a lost connection.
#include "data/db_dll.h"

#include "data/empresa_bloqueada.h"
#include "data/sesion.h"
#include "data/sinonimos.h"
#include "platform/ado/ado.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"

#include <QCoreApplication>

namespace kv {

namespace {

const QString kLinea = QStringLiteral("\r\n");

bool Contiene(const QString& texto, const char* que) {
    return texto.contains(QLatin1String(que), Qt::CaseInsensitive);
}

}  // namespace

void DB_Dll::PreguntaConexionPerdida() {
    const QString texto = kLinea + kLinea + kLinea + QStringLiteral("Se perdio la conexion con la base de datos ") +
                          gDB().gDBName + kLinea + QStringLiteral(" Servidor ") + gDB().gServidor + kLinea +
                          kLinea + QStringLiteral("Elija SI para reintentar conectarse") + kLinea +
                          QStringLiteral("Elija NO para cerrar la aplicacion") + kLinea + kLinea + kLinea;
    if (Dlg().MsgBox(texto, estilo::Critical | estilo::YesNo, QStringLiteral("AVISO AL OPERADOR")) != respuesta::Yes)
        Dlg().TerminaPrograma(0);
}

// ---------------------------------------------------------------- ReintentaConectar

void DB_Dll::ReintentaConectar() {
    // What the connection had before it was dropped goes back on it after reopening: the
    // start-up sets a configured time-out and read-uncommitted isolation on it.
    const int tiempoEspera = gCnn.CommandTimeout;
    const int aislamiento = gCnn.IsolationLevel;
    if (gCnn.State() == ado::adStateOpen && !gCnn.DefaultDatabase().isEmpty())
        baseReconexion_ = gCnn.DefaultDatabase();
    const QString baseDefecto = baseReconexion_;
    EjecutaPasos(
        {
            [&] { gOpenFlag = false; },
            [&] { gCnn.Close(); },
            [&] {
                gCnn.CommandTimeout = tiempoEspera;
                gCnn.IsolationLevel = aislamiento;
                // Each object reopens with its own login (the statistics connection has its own).
                gCnn.Open(gCnn.ConnectionString, gUsuario, gUserPassWord, -1);
            },
            [&] {
                if (!baseDefecto.isEmpty() && baseDefecto.compare(gCnn.DefaultDatabase(), Qt::CaseInsensitive) != 0)
                    gCnn.SetDefaultDatabase(baseDefecto);
            },
            [&] { gOpenFlag = true; },
        },
        [&](const ErrorVB& e) -> int {
            if (e.Number == errores::ObjetoCerrado) return respuestas::Omitir;
            gOpenFlag = false;
            if (e.Number == errores::ErrorProveedor) return respuestas::Anular;
            return gDB().TratamientoErrores(e, std::nullopt, QStringLiteral("AbrirRecordset"));
        });
}

// ---------------------------------------------------------------- recordsets

void DB_Dll::CierraRecordset(ado::Recordset& LrcsTemp) {
    EjecutaPasos({[&] {
                     if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
                 }},
                 [&](const ErrorVB& e) -> int {
                     if (e.Number == errores::OperacionNoPermitida) {
                         // A pending edit: cancel it and close, whatever else fails.
                         try {
                             LrcsTemp.CancelUpdate();
                             if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
                         } catch (const ErrorVB&) {
                         }
                         return respuestas::Anular;
                     }
                     return TratamientoErrores(e, std::nullopt, QStringLiteral("CierraRecordset"));
                 });
}

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& LRCS, ado::Connection* Conexionactiva,
                            int CursorType, int LockType, long Options, bool ConvOracle) {
    QString sentencia = SentenciaSQL;
    AbrirRecordset(sentencia, LRCS, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, ado::Recordset& LRCS, ado::Connection* Conexionactiva,
                            int CursorType, int LockType, long Options, bool ConvOracle) {
    AbreRecordset(SentenciaSQL, LRCS, Conexionactiva, CursorType, LockType, Options, ConvOracle,
                  [this](const ErrorVB& e) { return TratamientoErrores(e, std::nullopt, QStringLiteral("AbrirRecordset")); });
}

void DB_Dll::AbrirRecordsetAvisando(const QString& SentenciaSQL, ado::Recordset& LRCS,
                                    const std::function<int(const ErrorVB&)>& aviso) {
    QString sentencia = SentenciaSQL;
    AbreRecordset(sentencia, LRCS, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdUnspecified, true,
                  aviso);
}

void DB_Dll::AbreRecordset(QString& SentenciaSQL, ado::Recordset& LRCS, ado::Connection* Conexionactiva,
                           int CursorType, int LockType, long Options, bool ConvOracle,
                           const std::function<int(const ErrorVB&)>& aviso) {
    int contador = 2;
    if (AccionAnuladaPorBloqueo(Conexionactiva ? *Conexionactiva : gCnn)) {
        CierraRecordset(LRCS);
        return;
    }
    EjecutaPasos(
        {
            [&] { CierraRecordset(LRCS); },
            [&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); },
            [&] {
                ado::Connection* cnn = Conexionactiva ? Conexionactiva : &gCnn;
                if (ConvOracle && EsOracle())
                    LRCS.Open(ORACLE_Dicc(SentenciaSQL), cnn, CursorType, LockType, Options);
                else
                    LRCS.Open(SentenciaSQL, cnn, CursorType, LockType, Options);
            },
            [&] { QCoreApplication::processEvents(); },
        },
        [&](const ErrorVB& e) -> int {
            // Only a dropped or closed connection is worth reopening; any other failure of
            // the provider (a syntax error among them) goes straight to the dialog.
            const bool perdida = e.Number == errores::ConexionNoValida ||
                                 (e.Number == errores::ErrorProveedor && ConexionPerdidaEn(gCnn));
            if (perdida) {
                ReintentaConectar();
                if (gOpenFlag) {
                    // On the first success the counter is already at its limit, so the
                    // operator always sees the error and decides whether to retry.
                    if (++contador < 3) return respuestas::Reintentar;
                } else {
                    for (;;) {
                        ReintentaConectar();
                        if (gOpenFlag) return respuestas::Reintentar;
                        if (++contador >= 3) PreguntaConexionPerdida();
                    }
                }
            }
            // The company held by another program is told in its own words, once per action,
            // whoever else would tell this failure.
            if (EsEsperaBloqueo(Conexionactiva ? *Conexionactiva : gCnn)) {
                const int r = RespondeBloqueo(*this);
                if (r == respuestas::Reintentar) return r;
                aviso(e);
                return respuestas::Anular;
            }
            return aviso(e);
        });
}

// ---------------------------------------------------------------- action statements

namespace {

// "@Admin_" asks for the real object and never reaches the server. Only a statement that
// both creates and drops (a work-table script) without deleting and without the marker
// goes through the synonym views.
QString ReglaMarca(const DB_Dll& db, const QString& s) {
    if (!(Contiene(s, "CREATE") && Contiene(s, "DROP"))) return QuitaMarcaAdmin(s);
    if (Contiene(s, "DELETE") || Contiene(s, "@Admin_")) return QuitaMarcaAdmin(s);
    return db.SS_TSinonimos(s);
}

}  // namespace

void DB_Dll::EjecutaEnConexion(QString& SentenciaSQL, long& RecordsAffected, std::shared_ptr<ado::Recordset>* LRCS) {
    if (EsOracle()) {
        EjecutaScriptOracle(SentenciaSQL, RecordsAffected);
    } else if (!LRCS) {
        gCnn.Execute(SentenciaSQL, &RecordsAffected, -1);
    } else {
        *LRCS = gCnn.Execute(SentenciaSQL, &RecordsAffected, -1);
    }
}

void DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL, long* RecordsAffected,
                                std::shared_ptr<ado::Recordset>* LRCS) {
    QString sentencia = SentenciaSQL;
    long afectados = 0;
    EjecutaConsultaSQL(sentencia, afectados, LRCS);
    if (RecordsAffected) *RecordsAffected = afectados;
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected,
                                std::shared_ptr<ado::Recordset>* LRCS) {
    int contador = 0;
    if (AccionAnuladaPorBloqueo(gCnn)) return;
    // The Oracle script runner consumes the statement variable and rewrites its transaction
    // commands, so the tests of the text look at the statement as it was sent.
    QString enviada;
    EjecutaPasos(
        {
            [&] { enviada = SentenciaSQL = ReglaMarca(*this, SentenciaSQL); },
            [&] { EjecutaEnConexion(SentenciaSQL, RecordsAffected, LRCS); },
        },
        [&](const ErrorVB&) -> int {
            // The lock's error stays in the collection for the caller, whatever the answer.
            if (EsEsperaBloqueo(gCnn)) {
                const ado::Errors bloqueo = gCnn.Errors();
                if (RespondeBloqueo(*this) == respuestas::Reintentar && !Contiene(enviada, "TRANS"))
                    return respuestas::Reintentar;
                gCnn.Errors() = bloqueo;
                return respuestas::Anular;
            }
            // A transaction script is never run twice: part of it may already be committed.
            if (!ConexionPerdidaEn(gCnn) || Contiene(enviada, "TRANS")) return respuestas::Anular;
            const ado::Errors perdida = gCnn.Errors();
            ReintentaConectar();
            if (gOpenFlag) {
                if (++contador < 3) return respuestas::Reintentar;
                // The statement never ran: say so where the callers look.
                gCnn.Errors() = perdida;
                return respuestas::Anular;
            }
            for (;;) {
                ReintentaConectar();
                if (gOpenFlag) return respuestas::Reintentar;
                if (++contador >= 3) PreguntaConexionPerdida();
            }
        });
}

void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long& RecordsAffected,
                                 std::shared_ptr<ado::Recordset>* LRCS) {
    QString enviada;
    EjecutaPasos(
        {
            [&] { enviada = SentenciaSQL = ReglaMarca(*this, SentenciaSQL); },
            [&] { EjecutaEnConexion(SentenciaSQL, RecordsAffected, LRCS); },
        },
        [&](const ErrorVB& e) -> int {
            // A truncation stays in the collection for the caller: nothing was written.
            const ado::Errors& lista = gDBAux().gCnn.Errors();
            const bool truncado = lista.Count() > 0 && lista.Count() < 3 &&
                                  lista.Item(0).NativeError == ado::nativo::Truncado;
            const bool esperado = e.Number == errores::ErrorProveedor || e.Number == errores::ErrorSintaxis ||
                                  e.Number == errores::ErrorParametros || e.Number == errores::ErrorConversion;
            if (!truncado && !esperado && !Contiene(enviada, "TRANS"))
                Dlg().MsgBox(e.Description, estilo::Critical, QStringLiteral("Aviso al operador!!!"));
            return respuestas::Anular;
        });
}

// ---------------------------------------------------------------- synonyms

QString DB_Dll::SS_TSinonimos(const QString& SentenciaSQL) const {
    return SinonimosConfidenciales(SentenciaSQL, gEsAdmin, SesionGlobal().gSSConfidencialidad);
}

}  // namespace kv
