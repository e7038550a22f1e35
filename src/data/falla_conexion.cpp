/*
 * Turns a failed connection or a locked statement into the Spanish text the user sees.
 * CausaFallaConexion reads only the first error, by its native number and SQL state, and
 * TextoCausaConexion words the cause it chose. EnUso is the opening shared by the lock message of
 * the opening and the one of the session, so both read alike.
 */
#include "data/falla_conexion.h"

#include "data/empresa_bloqueada.h"
#include "platform/ado/motor.h"

namespace kv {

namespace {

// The text ends in ": " so that each caller appends its own sentence; the name is trimmed, so a
// padded database name reads cleanly.
QString EnUso(const QString& base) {
    return QStringLiteral("La empresa %1 está en uso por otro programa, que la tiene bloqueada: ").arg(base.trimmed());
}

}  // namespace

QString TextoEmpresaBloqueada(const QString& base) {
    return EnUso(base) + QStringLiteral("lo pedido no se pudo hacer en el tiempo de espera. Cierre ese programa o espere "
                                        "a que termine y elija Reintentar. Omitir sigue sin lo que no se pudo hacer, "
                                        "sin volver a esperar; Anular deja lo que estaba haciendo.");
}

CausaConexion CausaFallaConexion(const ado::Errors& errores) {
    // An empty collection is Otra, so Item(0) is read only when there is an error.
    if (errores.Count() == 0) return CausaConexion::Otra;
    const ado::Error& e = errores.Item(0);
    if (e.NativeError == ado::nativo::EsperaBloqueo) return CausaConexion::EnUso;
    // The same number with another state is the embedded engine's failure to read a file that
    // is there; only the login's own state says the database is not.
    if (e.NativeError == ado::nativo::BaseNoAbre && e.SQLState == QLatin1String("42000")) return CausaConexion::Inexistente;
    // Only a damaged file counts here; a read-only company falls through to Otra.
    if (FallaDeEmpresa(e) == FallaEmpresa::Danada) return CausaConexion::Danada;
    return CausaConexion::Otra;
}

// `servidor` is used only for Inexistente and `descripcion` only for Danada.
QString TextoCausaConexion(CausaConexion causa, const QString& base, const QString& servidor, const QString& descripcion) {
    const QString empresa = base.trimmed();
    switch (causa) {
    case CausaConexion::EnUso:
        return EnUso(empresa) + QStringLiteral("no se pudo abrir en el tiempo de espera. Cierre ese programa o espere a "
                                               "que termine, e intente nuevamente.");
    case CausaConexion::Inexistente:
        return QStringLiteral("La empresa %1 no existe en el servidor %2 (o su usuario no tiene permiso para "
                              "abrirla). Verifique el nombre de la base de datos.")
            .arg(empresa, servidor.trimmed());
    case CausaConexion::Danada: return TextoFallaEmpresa(FallaEmpresa::Danada, empresa, descripcion);
    case CausaConexion::Otra: break;
    }
    // Otra gives the empty text, which callers take as no known cause.
    return {};
}

}  // namespace kv
