#pragma once
// What the maker's library draws: laying a window out and the code look-up's window. This
// library never links a widget, so the program installs the drawn ones with the widgets
// (InstalaVentanasUtilidades, widgets/ventanas_utilidades.h), as it installs its dialogs. With
// none installed nothing is drawn: no window is moved and no row is chosen.
#include "platform/ado/ado.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

namespace kv {

class VentanasUtilidades {
public:
    virtual ~VentanasUtilidades() = default;
    // Fits a window to its contents and centres it over its parent or on its screen.
    virtual void PreparaFormulario(QWidget* formulario) = 0;
    // Shows the rows of `filas` under `titulo` (the first `visibles` columns, headed by `nombres`
    // where given) and gives the text of column `columnaClave` of the row chosen.
    virtual std::optional<QString> EligeFila(const QString& titulo, ado::Recordset& filas, int columnaClave,
                                             int visibles, const QStringList& nombres) = 0;
};

VentanasUtilidades& VentanasActuales();
void EstableceVentanas(std::shared_ptr<VentanasUtilidades> ventanas);  // nullptr: back to drawing nothing

}  // namespace kv
