#pragma once
// Several statements run as one transaction on the main connection, with the failure kept in
// the error table AUX_ERR for support staff and told to the operator. The access log writes
// its row through here.
#include <QString>
#include <QStringList>

namespace kv::ModGlobal {

// The program's executable name without its extension.
QString AppEXEName();

// Runs the non-blank elements of `lineas` as one script inside a transaction, then commits
// it, or rolls it back when the server reported an error. Messages of the server that are
// only informational (SQLSTATE class 01, such as "The statement has been terminated.") do not
// make a run fail.
//  - hayError: the run failed and was rolled back.
//  - nroError: native number of the first error, 0 when none (kept when nothing was sent).
//  - ignora2627 / ignora547: a first error that is a duplicate key (2627) or a constraint
//    conflict (547) is not shown; mensaje then receives its description.
//  - sqlEjecutado: the script as sent (kept when nothing was sent).
//  - mensaje: one line per error, "native : description" and CR LF.
//  - mostrar: show the error in a box titled "Aviso al Operador!".
// A failed run also leaves one row in AUX_ERR.
void GActualizarDatoScript(const QStringList& lineas, bool& hayError, long& nroError, bool ignora2627,
                           bool ignora547, QString& sqlEjecutado, QString& mensaje, bool mostrar);

// One row of AUX_ERR: the statement, the process (the executable name when empty), the error
// number and its description (first 250 characters), the computer and the logged-in user.
// Nothing is ever reported: a missing table just leaves no trace.
void GrabaErrorAuxErr(const QString& sentencia, const QString& proceso, long nroError,
                      const QString& descripcion);

}  // namespace kv::ModGlobal
