/*
 * Each statement runs through DB_Dll, and then the connection's error collection is read. Entries
 * whose SQLSTATE begins with 01 are dropped, the rest become one FallaSentencia, and the
 * collection is cleared. AbreSentencia learns of a failure through the open's warning callback
 * instead of a box, and builds an error from it when the collection stayed empty.
 */
#include "data/sentencia.h"

#include "data/db_dll.h"
#include "platform/basic/pasos.h"

namespace kv {

ErrorVB FallaSentencia::ComoError(const QString& origen) const {
    return ErrorVB(error.Number, error.Description + QStringLiteral("\r\n") + sentencia, origen);
}

namespace {

bool EsAviso(const ado::Error& e) { return e.SQLState.startsWith(QLatin1String("01")); }

// The errors the statement left, read once and emptied; `fallo` stands for them when the
// failure never reached the collection (no connection to send it on).
std::optional<FallaSentencia> Recoge(DB_Dll& db, const QString& sentencia, const std::optional<ErrorVB>& fallo = {}) {
    ado::Errors& coleccion = db.gCnn.Errors();
    std::vector<ado::Error> errores;
    for (int i = 0; i < coleccion.Count(); ++i)
        if (!EsAviso(coleccion.Item(i))) errores.push_back(coleccion.Item(i));
    coleccion.Clear();
    if (errores.empty() && fallo) errores.push_back({fallo->Number, {}, fallo->Description, 0, fallo->Source});
    if (errores.empty()) return std::nullopt;
    return FallaSentencia{errores.front(), std::move(errores), sentencia};
}

}  // namespace

std::optional<FallaSentencia> EjecutaSentencia(DB_Dll& db, const QString& sentencia, long* afectados) {
    db.EjecutaConsultaSQL(sentencia, afectados);
    return Recoge(db, sentencia);
}

std::optional<FallaSentencia> AbreSentencia(DB_Dll& db, const QString& sentencia, ado::Recordset& rs) {
    std::optional<ErrorVB> fallo;
    db.AbrirRecordsetAvisando(sentencia, rs, [&](const ErrorVB& e) {
        fallo = e;
        // Anular stops the open without the dialog; the error is kept so that Recoge can fall back
        // on it.
        return respuestas::Anular;
    });
    if (!fallo) {
        // Clears any notices the opened query left, so the next statement starts from an empty
        // collection.
        db.gCnn.Errors().Clear();
        return std::nullopt;
    }
    return Recoge(db, sentencia, fallo);
}

}  // namespace kv
