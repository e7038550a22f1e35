#pragma once
// The check and export windows that the main window opens, each holding, until its own
// check is written, only its caption and its "Salir" button. Each keeps the name, the load
// handler and the "Salir" button the main window relies on.
#include "entries/casientos.h"  // balance control; released after each opening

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

// Automatic balancing adjustment; kept between openings.
class KV_AjusteDifBalanceo : public VentanaPendiente {
    Q_OBJECT
public:
    explicit KV_AjusteDifBalanceo(QWidget* padre = nullptr);
};

// Numbering-gap control; kept between openings.
class FrmHuecos : public VentanaPendiente {
    Q_OBJECT
public:
    explicit FrmHuecos(QWidget* padre = nullptr);
};

// Net-taxed control; released after each opening.
class frmKVLIVADIF : public VentanaPendiente {
    Q_OBJECT
public:
    explicit frmKVLIVADIF(QWidget* padre = nullptr);
};

// IVA-account control; kept between openings.
class frmKVLIVADIF2 : public VentanaPendiente {
    Q_OBJECT
public:
    explicit frmKVLIVADIF2(QWidget* padre = nullptr);
};

// Header-against-detail control; modeless.
class frmKVLIVADIF3 : public VentanaPendiente {
    Q_OBJECT
public:
    explicit frmKVLIVADIF3(QWidget* padre = nullptr);
};

// Accounting-firm export; modeless. Opening it runs the start-up again: the configuration is
// reloaded, the login checked and one more access row written.
class FrmEstudioContable : public VentanaPendiente {
    Q_OBJECT
public:
    explicit FrmEstudioContable(QWidget* padre = nullptr);
    void Form_Load() override;
};

}  // namespace kv
