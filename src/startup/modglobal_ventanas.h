#pragma once
// The dress every window of the program shares: its icon, its layout and the toolbar style
// of this workstation; and the status bar with the server, user, database, cash register
// and program version.
#include <QString>

class QWidget;

namespace kv {
class BarraEstado;

namespace ModGlobal {

// Called from a window's load handler. Toolbars named "UtilKet1", "TBarRep1" and "Util0011"
// get gFlatToolbars in their "StyleBar" property; a window without them is dressed all the same.
void ConfiguraFormulario(QWidget* formulario);

// Sets the message panel; on the first call also the panels "SERVER", "USUARIO",
// "BASEDEDATOS", "CAJA" and "VERSION" and the panels' proportions, and registers the cash
// register gCaja ("1" when empty) when the table lacks it. Later calls change only the message.
void ConfiguraBarraEstado(BarraEstado* barra, const QString& mensaje);

// "V." and the program's major, minor and revision numbers.
QString TextoVersion();

}  // namespace ModGlobal
}  // namespace kv
