#pragma once
// Drives ControlCuentaIVA (ivabooks/control_cuenta_iva.h).
// The IVA-account control's window: book, date range and IVA account in, the check run by
// "Comprobar", its progress on the picture box, and at the end the offer to open the report.
// Picking a book puts that book's IVA account into the account box. "Salir" only hides the
// window, so the next opening shows the last values.
//
// While a run is active the buttons are disabled and closing the window waits for the run, so
// nothing re-enters it.
#include "ivabooks/control_cuenta_iva.h"
#include "widgets/avance_ventana.h"
#include "widgets/marco_ventana.h"
#include "widgets/progreso.h"
#include "widgets/ventana_base.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <memory>

namespace kv {

class frmKVLIVADIF2 : public VentanaBase {
    Q_OBJECT
public:
    explicit frmKVLIVADIF2(QWidget* padre = nullptr);
    ~frmKVLIVADIF2() override;

    // The window has no load routine of its own; the menu's hook does nothing.
    void Form_Load() {}

    void cmdComprobar_Click();
    void CmdSalir_Click();
    void optCompras_Click();
    void optVentas_Click();

    // The IVA account of the chosen book into the account box.
    void ObtieneCuentasIVA();

    // Controls. txtfields: FDesde, FHasta, Cuenta.
    std::array<QLineEdit*, 3> txtfields{};
    QRadioButton* optCompras = nullptr;
    QRadioButton* optVentas = nullptr;
    MarcoVentana Marco;  // Picture1, cmdComprobar, cmdSalir
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label5 = nullptr;

    QString RutaInforme() const { return rutaInforme_; }

private:
    void Comprueba();

    AvanceVentana avance_;
    QString rutaInforme_;
};

}  // namespace kv
