#pragma once
// The dress every window of the program shares: its icon, its layout and the toolbar style
// of this workstation. (The status bar's set-up is beside the bar, in widgets/barra_estado.h.)
#include <QObject>
#include <QString>

namespace kv::ModGlobal {

// Called from a window's load handler. Toolbars named "UtilKet1", "TBarRep1" and "Util0011"
// get gFlatToolbars in their "StyleBar" property; a window without them is dressed all the same.
// The window is reached late-bound, through its properties and children by name, so the
// start-up dresses any window without knowing a widget.
void ConfiguraFormulario(QObject* formulario);

// "V." and the program's major, minor and revision numbers.
QString TextoVersion();

}  // namespace kv::ModGlobal
