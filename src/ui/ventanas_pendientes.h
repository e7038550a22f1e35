#pragma once
// The check and export windows that the main window opens, each holding, until its own
// check is written, only its caption and its "Salir" button. Each keeps the name, the load
// handler and the "Salir" button the main window relies on.
#include "entries/casientos.h"  // balance control; released after each opening
#include "exports/frmestudiocontable.h"  // accounting-firm export; modeless
#include "entries/kv_ajustedifbalanceo.h"  // balancing adjustment; kept between openings
#include "ivabooks/frmhuecos.h"  // numbering-gap control; kept between openings
#include "ivabooks/frmkvlivadif3.h"  // header-against-detail control; modeless
#include "ivabooks/frmkvlivadif.h"  // net-taxed control; released after each opening
#include "ivabooks/frmkvlivadif2.h"  // IVA-account control; kept between openings

#include <QDialog>
#include <QPushButton>

namespace kv {

class VentanaPendiente : public QDialog {
    Q_OBJECT
public:
    VentanaPendiente(const QString& titulo, QWidget* padre);
    QPushButton* CmdSalir = nullptr;
    virtual void Form_Load() {}
    // Hides the window; the main window decides whether the instance is released.
    void CmdSalir_Click();
};

}  // namespace kv
