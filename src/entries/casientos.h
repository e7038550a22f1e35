#pragma once
// Drives ControlBalanceo (entries/control_balanceo.h).
// The balance control's window: year, month and threshold in, the check run by "&Ejecutar",
// its progress on the picture box, and at the end the report opened. With ControlarFechas set
// before it loads it runs the date-consistency mode instead.
//
// While a run is active the buttons are disabled and closing the window waits for the run, so
// nothing re-enters it.
#include "entries/control_balanceo.h"
#include "entries/ventana_asientos.h"
#include "widgets/avance_ventana.h"
#include "widgets/marco_ventana.h"
#include "widgets/progreso.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <memory>

namespace kv {

class CAsientos : public VentanaAsientos {
    Q_OBJECT
public:
    explicit CAsientos(QWidget* padre = nullptr);
    ~CAsientos() override;

    // One line to the open report of the current run; nothing without one.
    void Registra(const QString& Mensaje);
    // The date-consistency report.
    void ControlFechas();

    void Form_Load();
    void CmdEjecutar_Click();
    void CmdSalir_Click();

    // Controls. txtfields is bound by field: Periodo (hidden), Mes, Anio, Dif.
    std::array<QLineEdit*, 4> txtfields{};
    QLabel* LblMensaje = nullptr;
    MarcoVentana Marco;  // PicMsg, CmdEjecutar, CmdSalir

    // The path of the last run's report.
    QString RutaInforme() const { return rutaInforme_; }

private:
    void Corre(bool fechas);
    QLineEdit* Campo(const QString& nombre) const;

    std::unique_ptr<AvanceVentana> avance_;
    std::unique_ptr<ControlBalanceo> control_;  // the last run, with its result set
    QString rutaInforme_;
};

}  // namespace kv
