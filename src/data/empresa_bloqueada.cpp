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
#include <QRegularExpression>
#include <QThread>

namespace kv {

namespace {

int& Respuesta() {
    static int respuesta = 0;  // 0: nothing answered in this action
    return respuesta;
}

// The error the action was left for, when it was not the lock: a company that cannot be
// written or is damaged.
std::optional<ado::Error>& Causa() {
    static std::optional<ado::Error> causa;
    return causa;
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

FallaEmpresa FallaDeEmpresa(const ErrorVB& e) {
    const auto dice = [&](const char* texto) { return e.Description.contains(QLatin1String(texto), Qt::CaseInsensitive); };
    // The servers' own words, which the embedded engine keeps.
    if (dice("because the database is read-only")) return FallaEmpresa::SoloLectura;
    if (dice("logical consistency-based I/O error") || dice("is not a valid database file header"))
        return FallaEmpresa::Danada;
    return FallaEmpresa::Ninguna;
}

FallaEmpresa FallaDeEmpresa(const ado::Error& e) {
    switch (e.NativeError) {
    case ado::nativo::SoloLectura: return FallaEmpresa::SoloLectura;
    case ado::nativo::ArchivoDanado:
    case ado::nativo::NoEsBase: return FallaEmpresa::Danada;
    default: return FallaEmpresa::Ninguna;
    }
}

namespace {

// The file an error names ("... in file 'C:\x\EMPRESA.sqlite' ..."), as both the server and
// the embedded engine name it; empty when it names none.
QString ArchivoNombrado(const QString& descripcion) {
    static const QRegularExpression archivo(QStringLiteral("file '([^']+)'"), QRegularExpression::CaseInsensitiveOption);
    return archivo.match(descripcion).captured(1);
}

}  // namespace

QString TextoFallaEmpresa(FallaEmpresa falla, const QString& base, const QString& descripcion) {
    const QString empresa = base.trimmed();
    const QString archivo = ArchivoNombrado(descripcion);
    switch (falla) {
    case FallaEmpresa::SoloLectura:
        if (archivo.isEmpty())
            return QStringLiteral("La empresa %1 no se puede escribir: la base de datos es de sólo lectura. Pida que se "
                                  "la habilite para escritura e intente nuevamente.")
                .arg(empresa);
        return QStringLiteral("La empresa %1 no se puede escribir: su archivo %2 es de sólo lectura, o lo es la carpeta "
                              "que lo contiene (donde se anotan los cambios mientras se hacen). Pida permiso de "
                              "escritura sobre el archivo y su carpeta, o copie la empresa a una carpeta donde pueda "
                              "escribir, e intente nuevamente.")
            .arg(empresa, archivo);
    case FallaEmpresa::Danada:
        return QStringLiteral("El archivo de la empresa %1 está dañado%2: no se puede leer ni escribir como base de "
                              "datos. Restáurelo desde una copia de seguridad o hágalo reparar antes de volver a "
                              "usarlo.")
            .arg(empresa, archivo.isEmpty() ? QString() : QStringLiteral(" (") + archivo + QLatin1Char(')'));
    case FallaEmpresa::Ninguna: break;
    }
    return {};
}

FallaEmpresa FallaDeLaAccion() {
    return Respuesta() == respuestas::Anular && Causa() ? FallaDeEmpresa(*Causa()) : FallaEmpresa::Ninguna;
}

std::optional<int> RespuestaPorBloqueo(const ErrorVB& e, DB_Dll& db, Dialogos& dialogos) {
    if (Respuesta() == respuestas::Anular) return respuestas::Anular;
    if (EsErrorBloqueo(e)) return RespondeBloqueo(db, dialogos);
    const FallaEmpresa falla = FallaDeEmpresa(e);
    if (falla == FallaEmpresa::Ninguna) return std::nullopt;
    // Told once: the action is left, so its later statements and errors ask nothing.
    const QString texto = TextoFallaEmpresa(falla, db.gDBName, e.Description);
    dialogos.MsgBox(texto, estilo::Critical,
                    falla == FallaEmpresa::SoloLectura ? QStringLiteral("Empresa de sólo lectura")
                                                       : QStringLiteral("Empresa dañada"));
    const QString archivo = db.gLogErr.isEmpty() ? Ruta(CarpetaDatos(), QStringLiteral("VQERR.LOG")) : db.gLogErr;
    AgregaLineaLog(archivo, LineaLogErrores(AhoraLog(), QStringLiteral("EmpresaInutilizable"), texto, respuestas::Anular));
    Respuesta() = respuestas::Anular;
    Causa() = ado::Error{e.Number, QStringLiteral("HY000"), e.Description,
                         falla == FallaEmpresa::SoloLectura ? ado::nativo::SoloLectura : ado::nativo::ArchivoDanado,
                         e.Source};
    TerminaAlEsperarUsuario();
    return respuestas::Anular;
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
    // A company that cannot be written still reads: what the action reads on its way out (the
    // window's settings) is not refused for it.
    if (Causa() && FallaDeEmpresa(*Causa()) == FallaEmpresa::SoloLectura) return false;
    cnn.Errors().Clear();
    if (Causa()) {
        cnn.Errors().Add(*Causa());
        return true;
    }
    const ErrorVB e = ErrorDeBloqueo();
    cnn.Errors().Add({e.Number, QStringLiteral("HYT00"), e.Description, ado::nativo::EsperaBloqueo, {}});
    return true;
}

void TerminaAccionBloqueo() {
    Respuesta() = 0;
    Causa().reset();
    ado::CortaEsperaBloqueo(false);
}

bool AccionAnulada() { return Respuesta() == respuestas::Anular; }

bool AccionSinLoBloqueado() { return Respuesta() != 0; }

namespace {

const QString MotivoBloqueo = QStringLiteral("la empresa está en uso por otro programa, que la tiene bloqueada");

QString Motivo(FallaEmpresa falla, const QString& descripcion) {
    switch (falla) {
    case FallaEmpresa::SoloLectura: return QStringLiteral("la empresa no se puede escribir (es de sólo lectura)");
    case FallaEmpresa::Danada: return QStringLiteral("el archivo de la empresa está dañado");
    case FallaEmpresa::Ninguna: break;
    }
    return descripcion;
}

}  // namespace

QString MotivoFalla(const ErrorVB& e) { return EsErrorBloqueo(e) ? MotivoBloqueo : Motivo(FallaDeEmpresa(e), e.Description); }

QString MotivoFalla(const ado::Error& e) {
    return e.NativeError == ado::nativo::EsperaBloqueo ? MotivoBloqueo : Motivo(FallaDeEmpresa(e), e.Description);
}

AccionUsuario::AccionUsuario() {
    if (AccionesAbiertas()++ == 0) TerminaAccionBloqueo();
}

AccionUsuario::~AccionUsuario() {
    if (--AccionesAbiertas() == 0) TerminaAccionBloqueo();
}

}  // namespace kv
