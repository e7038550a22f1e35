#pragma once
// Drives ControlHuecos (ivabooks/control_huecos.h).
// The numbering-gap control's window: a voucher type and two dates in, the check run by
// "Comprobar", its progress on the picture box, and at the end the offer to open Huecos.xls.
// The main window keeps one instance: "Salir" only hides it, so the choice and the dates stay
// for the next opening.
#include "ivabooks/control_huecos.h"
#include "widgets/avance_ventana.h"
#include "widgets/marco_ventana.h"
#include "widgets/progreso.h"
#include "widgets/ventana_base.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <memory>

namespace kv {

class FrmHuecos : public VentanaBase {
    Q_OBJECT
public:
    explicit FrmHuecos(QWidget* padre = nullptr);
    ~FrmHuecos() override;

    void Form_Load();
    void cmdComprobar_Click();
    void CmdSalir_Click();

    QComboBox* CmbTC = nullptr;
    std::array<QLineEdit*, 2> txtfields{};  // FDesde, FHasta
    MarcoVentana Marco;  // cmdComprobar, CmdSalir, Picture1
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label2 = nullptr;

    // The path of the last run's report.
    QString RutaInforme() const { return rutaInforme_; }

private:
    std::unique_ptr<AvanceVentana> avance_;
    QString rutaInforme_;
};

}  // namespace kv
