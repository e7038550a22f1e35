#pragma once
// Drives ControlDetalle (ivabooks/control_detalle.h).
// The header-against-detail control's window: dates and a tolerance in, the check run by
// "Comprobar", its progress on the picture box, and at the end the offer to open
// ControlDetalle.xls. It is modeless; the main window keeps one instance and brings it
// forward when it is opened again. "Salir" hides it.
#include "ivabooks/control_detalle.h"
#include "widgets/avance_ventana.h"
#include "widgets/marco_ventana.h"
#include "widgets/progreso.h"
#include "widgets/ventana_base.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <array>
#include <memory>

namespace kv {

class frmKVLIVADIF3 : public VentanaBase {
    Q_OBJECT
public:
    explicit frmKVLIVADIF3(QWidget* padre = nullptr);
    ~frmKVLIVADIF3() override;

    // The window has no load handler of its own.
    void Form_Load() {}
    void cmdComprobar_Click();
    void CmdSalir_Click();
    // The detail total of one voucher from its stock lines.
    Moneda TotalSegunStock(const QString& TC, const QString& IdComprobante);

    std::array<QLineEdit*, 3> txtfields{};  // FDesde, FHasta, Cuenta (the tolerance)
    QRadioButton* optCompras = nullptr;
    QRadioButton* optVentas = nullptr;
    MarcoVentana Marco;  // cmdComprobar, CmdSalir, Picture1
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;

    // The book of the last run: empty until a check has been started.
    QString Libro() const { return libro_; }
    QString RutaInforme() const { return rutaInforme_; }

private:
    std::unique_ptr<AvanceVentana> avance_;
    QString libro_;
    QString rutaInforme_;  // set once a run has written its report
};

}  // namespace kv
