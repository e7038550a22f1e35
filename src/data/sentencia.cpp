#include "data/sentencia.h"

#include "data/db_dll.h"

namespace kv {

ErrorVB FallaSentencia::ComoError(const QString& origen) const {
    return ErrorVB(error.Number, error.Description + QStringLiteral("\r\n") + sentencia, origen);
}

std::optional<FallaSentencia> EjecutaSentencia(DB_Dll& db, const QString& sentencia, long* afectados) {
    db.EjecutaConsultaSQL(sentencia, afectados);
    const ado::Errors& errores = db.gCnn.Errors();
    if (errores.Count() == 0) return std::nullopt;
    return FallaSentencia{errores.Item(0), sentencia};
}

}  // namespace kv
