#pragma once
// The shell's error dialog: shows the error, appends the operator's answer to VQERR.LOG in
// the temporary folder and returns the answer (4 retry, 5 go on, anything else leave).
#include "platform/basic/error_vb.h"

#include <QString>
#include <optional>

namespace kv::ModGlobal {

// Style 18 (Abort, Retry, Ignore, critical icon) unless Botones says otherwise; for error
// number 0 nothing is shown and 0 is returned.
int MuestraError(const ErrorVB& error, std::optional<int> Botones = std::nullopt,
                 std::optional<QString> Rutina = std::nullopt);

// The log file of MuestraError.
QString ArchivoLogErrores();

}  // namespace kv::ModGlobal
