#include "data/empresa_bloqueada.h"

#include "data/db_dll.h"
#include "data/falla_conexion.h"
#include "data/log_errores.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QThread>

namespace kv {

namespace {

int& Respuesta() {
    static int respuesta = 0;  // 0: nothing answered in this action
    return respuesta;
}

int& AccionesAbiertas() {
    static int abiertas = 0;
    return abiertas;
}

// The action ends when the event loop is about to wait for the user; the loop that a box runs
// ends it too, but the answer is kept after its box is closed. The lock's own wait lets
// events through without waiting, so it never ends the action. Inside an AccionUsuario the
// loops of its notices do not end it: its own end does.
void TerminaAlEsperarUsuario() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(app->thread());
    if (!d) return;
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, app, [] {
        if (AccionesAbiertas() == 0) TerminaAccionBloqueo();
    },
                     Qt::SingleShotConnection);
}

}  // namespace

bool EsEsperaBloqueo(const ado::Connection& cnn) {
    const ado::Errors& errores = cnn.Errors();
    return errores.Count() > 0 && errores.Item(0).NativeError == ado::nativo::EsperaBloqueo;
}

bool EsErrorBloqueo(const ErrorVB& e) {
    return e.Description.contains(QLatin1String("Lock request time out period exceeded"), Qt::CaseInsensitive);
}

std::optional<int> RespuestaPorBloqueo(const ErrorVB& e, DB_Dll& db, Dialogos& dialogos) {
    if (Respuesta() == respuestas::Anular) return respuestas::Anular;
    if (EsErrorBloqueo(e)) return RespondeBloqueo(db, dialogos);
    return std::nullopt;
}

int RespondeBloqueo(DB_Dll& db, Dialogos& dialogos) {
    if (Respuesta() != 0) return Respuesta();
    const int r = dialogos.MsgBox(TextoEmpresaBloqueada(db.gDBName), estilo::Critical | estilo::AbortRetryIgnore,
                                  QStringLiteral("Empresa en uso"));
    const QString archivo = db.gLogErr.isEmpty() ? Ruta(CarpetaDatos(), QStringLiteral("VQERR.LOG")) : db.gLogErr;
    AgregaLineaLog(archivo, LineaLogErrores(AhoraLog(), QStringLiteral("EmpresaBloqueada"),
                                            TextoEmpresaBloqueada(db.gDBName), r));
    if (r == respuestas::Reintentar) return r;
    Respuesta() = r == respuestas::Omitir ? respuestas::Omitir : respuestas::Anular;
    ado::CortaEsperaBloqueo(true);
    TerminaAlEsperarUsuario();
    return Respuesta();
}

ErrorVB ErrorDeBloqueo() { return ErrorVB(-2147217871, QStringLiteral("Lock request time out period exceeded.")); }

bool AccionAnuladaPorBloqueo(ado::Connection& cnn) {
    if (Respuesta() != respuestas::Anular) return false;
    cnn.Errors().Clear();
    const ErrorVB e = ErrorDeBloqueo();
    cnn.Errors().Add({e.Number, QStringLiteral("HYT00"), e.Description, ado::nativo::EsperaBloqueo, {}});
    return true;
}

void TerminaAccionBloqueo() {
    Respuesta() = 0;
    ado::CortaEsperaBloqueo(false);
}

bool AccionAnulada() { return Respuesta() == respuestas::Anular; }

bool AccionSinLoBloqueado() { return Respuesta() != 0; }

namespace {
const QString MotivoBloqueo = QStringLiteral("la empresa está en uso por otro programa, que la tiene bloqueada");
}

QString MotivoFalla(const ErrorVB& e) { return EsErrorBloqueo(e) ? MotivoBloqueo : e.Description; }

QString MotivoFalla(const ado::Error& e) {
    return e.NativeError == ado::nativo::EsperaBloqueo ? MotivoBloqueo : e.Description;
}

AccionUsuario::AccionUsuario() {
    if (AccionesAbiertas()++ == 0) TerminaAccionBloqueo();
}

AccionUsuario::~AccionUsuario() {
    if (--AccionesAbiertas() == 0) TerminaAccionBloqueo();
}

}  // namespace kv
