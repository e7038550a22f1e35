#pragma once
// Confidential tables are read through their "SS_" synonym views by users who are not
// administrators; "@Admin_" in front of a name asks for the real object and never reaches
// the server.
#include <QString>

namespace kv {

// The rewrite of one statement. Every whole identifier outside string literals that names a
// confidential object is mapped, wherever it stands in the text.
QString SinonimosConfidenciales(const QString& sentencia, bool esAdmin, bool ssConfidencialidad);

// Removes every "@Admin_" marker, whatever the case of its letters.
QString QuitaMarcaAdmin(const QString& sentencia);

}  // namespace kv
