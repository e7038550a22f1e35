#pragma once
// The one way to run a statement and learn whether it failed. The data layer does not raise
// for a failed statement: its failure stays in the connection's error collection, which is
// read here once and emptied, so that no caller reads the collection itself.
#include "platform/ado/ado.h"
#include "platform/basic/error_vb.h"

#include <QString>
#include <optional>
#include <vector>

namespace kv {

class DB_Dll;

// What a statement left that is an error: the server's notices (SQLSTATE class 01: PRINT
// output, a changed database context, "The statement has been terminated.") are none.
struct FallaSentencia {
    ado::Error error;                  // the first error
    std::vector<ado::Error> errores;   // every error, the first included, in the server's order
    QString sentencia;
    // As a runtime error of `origen`: the number, and the description followed by the
    // statement on a line of its own.
    ErrorVB ComoError(const QString& origen) const;
};

// Runs the statement; nothing when it left no error. `afectados` receives the rows it
// changed.
std::optional<FallaSentencia> EjecutaSentencia(DB_Dll& db, const QString& sentencia, long* afectados = nullptr);

// Opens `rs` on a query as DB_Dll::AbrirRecordset does (the synonym rule, Oracle's rewrite, a
// lost connection reopened), but a statement the database refuses shows no box: nothing when
// it opened, else its error, for the caller to tell where it belongs.
std::optional<FallaSentencia> AbreSentencia(DB_Dll& db, const QString& sentencia, ado::Recordset& rs);

}  // namespace kv
