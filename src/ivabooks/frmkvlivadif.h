#pragma once
// Drives ControlNetos (ivabooks/control_netos.h).
// The net-taxed control's window: a date range, the book (Ventas or Compras) and the
// non-taxed option in, the check run by "Comprobar" with its progress on the picture box, and
// at the end the question whether to open the report. The main window creates it for each
// opening and releases it once it is hidden.
//
// While a run is active the buttons and options are disabled and closing the window waits for
// the run, so nothing re-enters it or changes its inputs.
#include "widgets/avance_ventana.h"
#include "widgets/marco_ventana.h"
#include "widgets/progreso.h"
#include "widgets/ventana_base.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

namespace kv {

class frmKVLIVADIF : public VentanaBase {
    Q_OBJECT
public:
    explicit frmKVLIVADIF(QWidget* padre = nullptr);
    ~frmKVLIVADIF() override;

    // The window opens with its design-time values: nothing to load.
    void Form_Load() {}
    void cmdComprobar_Click();
    void CmdSalir_Click();
    void txtfields_KeyDown(int Index, int KeyCode, int Shift);
    void txtfields_KeyPress(int Index, int& KeyAscii);

    // Controls. Elements 3 (FDesde) and 4 (FHasta) of the array exist.
    std::array<QLineEdit*, 5> txtfields{};
    QLabel* Label5 = nullptr;
    QLabel* Label1 = nullptr;
    MarcoVentana Marco;  // cmdComprobar, cmdSalir, Picture1
    QRadioButton* optVentas = nullptr;
    QRadioButton* optCompras = nullptr;
    QCheckBox* ChkMurgal = nullptr;

    QString RutaInforme() const { return rutaInforme_; }

private:
    QLineEdit* Campo(const QString& nombre) const;
    void Corrida();

    AvanceVentana avance_;
    QString rutaInforme_;
};

}  // namespace kv
