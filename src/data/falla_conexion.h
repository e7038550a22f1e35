#pragma once
// What a connection that could not be opened means to the user, in Spanish, for the causes that
// a wrong login does not explain: a company that another program holds, one that the server
// does not have, or one whose file is damaged. None is mended by typing the user and password
// again.
#include "platform/ado/ado.h"

#include <QString>

namespace kv {

enum class CausaConexion { Otra, EnUso, Inexistente, Danada };

// The cause told by the first error of a failed opening.
CausaConexion CausaFallaConexion(const ado::Errors& errores);

// The words for a known cause, naming the company and the server (and the damaged file that
// `descripcion`, the error's, names); empty for any other cause.
QString TextoCausaConexion(CausaConexion causa, const QString& base, const QString& servidor,
                           const QString& descripcion = {});

// The same words for a statement of the session that met the lock (data/empresa_bloqueada.h).
QString TextoEmpresaBloqueada(const QString& base);

}  // namespace kv
