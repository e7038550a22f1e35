#pragma once
// What the accounting-entry windows share besides the run guard of every check window: the
// focused field's background colour and the right-button look-up hook. Esc leaves the window
// as Salir does, as in every check window.
#include "widgets/ventana_base.h"

#include <QLineEdit>
#include <vector>

namespace kv {

class VentanaAsientos : public VentanaBase {
    Q_OBJECT
public:
    explicit VentanaAsientos(QWidget* padre = nullptr);

    // The date-consistency mode of the balance control and of the adjustment, set before the
    // load: the load captions the window for it, and the balance control runs it. The company
    // comparison has no such mode and leaves it unset.
    bool ControlarFechas = false;

    // The field look-up hook of the entry windows: it does nothing.
    void cmdConsultar() {}
    void txtfields_GotFocus(int Index);
    void txtfields_LostFocus(int Index);

protected:
    // The window's text fields, in index order, for the focus colours and the look-up hook;
    // each field sends its events here (installEventFilter(this)).
    void RegistraCampos(std::vector<QLineEdit*> campos);

    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    std::vector<QLineEdit*> campos_;
};

}  // namespace kv
