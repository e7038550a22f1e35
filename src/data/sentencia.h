#pragma once
// A statement the check runs on its connection. The data layer does not raise for a failed
// statement: its failure stays in the connection's error collection, which is read here once.
#include "platform/ado/ado.h"
#include "platform/basic/error_vb.h"

#include <QString>
#include <optional>

namespace kv {

class DB_Dll;

// The first error a statement left, with the statement.
struct FallaSentencia {
    ado::Error error;
    QString sentencia;
    // As a runtime error of `origen`: the number, and the description followed by the
    // statement on a line of its own.
    ErrorVB ComoError(const QString& origen) const;
};

// Runs the statement; nothing when the connection kept no error. `afectados` receives the
// rows it changed.
std::optional<FallaSentencia> EjecutaSentencia(DB_Dll& db, const QString& sentencia, long* afectados = nullptr);

}  // namespace kv
