#include "data/sentencia.h"

#include "data/db_dll.h"

namespace kv {

namespace {

bool EsAviso(const ado::Error& e) { return e.SQLState.startsWith(QLatin1String("01")); }

}  // namespace

ErrorVB FallaSentencia::ComoError(const QString& origen) const {
    return ErrorVB(error.Number, error.Description + QStringLiteral("\r\n") + sentencia, origen);
}

std::optional<FallaSentencia> EjecutaSentencia(DB_Dll& db, const QString& sentencia, long* afectados) {
    db.EjecutaConsultaSQL(sentencia, afectados);
    ado::Errors& coleccion = db.gCnn.Errors();
    std::vector<ado::Error> errores;
    for (int i = 0; i < coleccion.Count(); ++i)
        if (!EsAviso(coleccion.Item(i))) errores.push_back(coleccion.Item(i));
    coleccion.Clear();
    if (errores.empty()) return std::nullopt;
    return FallaSentencia{errores.front(), std::move(errores), sentencia};
}

}  // namespace kv
