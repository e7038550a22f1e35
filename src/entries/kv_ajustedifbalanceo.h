#pragma once
// Drives AjusteBalanceo and CorreccionFechas (entries/ajuste_balanceo.h, entries/correccion_fechas.h).
// The balancing adjustment's window: year, month, tolerance, voucher type and the accounts
// in, the adjustment run by "&Ejecutar", its progress on the picture box, and at the end the
// report opened. It also carries the date-consistency correction, which only a caller runs.
//
// While a run is active the buttons are disabled and closing the window waits for the run, so
// nothing re-enters it.
#include "entries/ajuste_balanceo.h"
#include "entries/correccion_fechas.h"
#include "entries/ventana_asientos.h"
#include "widgets/avance_ventana.h"
#include "widgets/marco_ventana.h"
#include "widgets/progreso.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <memory>

namespace kv {

class KV_AjusteDifBalanceo : public VentanaAsientos {
    Q_OBJECT
public:
    explicit KV_AjusteDifBalanceo(QWidget* padre = nullptr);
    ~KV_AjusteDifBalanceo() override;

    // One line to the report of the last run; nothing without one.
    void Registra(const QString& Mensaje);
    // Gives every line of a voucher's entry in the fiscal year of the Periodo box one date.
    void ControlFechas();

    void Form_Load();
    void CmdEjecutar_Click();
    void CmdSalir_Click();

    // Controls. txtfields is bound by field: Periodo, Mes, Anio, Dif, TC, Cuenta, CuentaEF,
    // CuentaCF.
    std::array<QLineEdit*, 8> txtfields{};
    QCheckBox* Chkiva = nullptr;
    QLabel* LblMensaje = nullptr;
    QLabel* Label2 = nullptr;
    MarcoVentana Marco;  // PicMsg, CmdEjecutar, CmdSalir

    // The report of the last run.
    QString RutaInforme() const { return rutaInforme_; }

private:
    QLineEdit* Campo(const char* nombre) const;
    QString Texto(const char* nombre) const;
    template <class Corrida>
    void Corre(Corrida corrida);

    std::unique_ptr<AvanceVentana> avance_;
    std::unique_ptr<AjusteBalanceo> ajuste_;      // the last adjustment, with its result set
    std::unique_ptr<CorreccionFechas> fechas_;    // the last date correction
    bool ultimaFechas_ = false;
    ado::Recordset rsCuentas_;
    QString rutaInforme_;
};

}  // namespace kv
