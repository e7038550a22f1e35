#pragma once
// Drives ComparacionEmpresas (entries/comparacion_empresas.h).
// The company comparison window: the current company (ORIGEN, shown only) against a second
// company database (DESTINO) typed by server and database. "&Comparar Plan de Cuentas" lists
// (and copies when asked) the accounts DESTINO lacks; "&Ejecutar" the entries of a fiscal
// year. No menu opens it.
//
// While a run is active the buttons are disabled and closing the window waits for the run.
#include "entries/comparacion_empresas.h"
#include "entries/ventana_asientos.h"
#include "widgets/avance_ventana.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <memory>

namespace kv {

class CEmpresas : public VentanaAsientos {
    Q_OBJECT
public:
    explicit CEmpresas(QWidget* padre = nullptr);
    ~CEmpresas() override;

    // One line to ControlEmpresas.txt while a run has it open; nothing otherwise.
    void Registra(const QString& Mensaje);
    // The state of the fiscal year gPeriodo on the current connection (see the check).
    bool ValidaEstadoPeriodoActual(QString& Mensaje, QString& fhd, QString& FHH);

    void Form_Load();
    void CmdComparar_Click();
    void CmdEjecutar_Click();
    void CmdSalir_Click();

    // Bound by field: Periodo, Mes, Serverori, databaseori, usuarioori, passwordori, Server,
    // database, usuario, password.
    std::array<QLineEdit*, 10> txtfields{};
    QGroupBox* FrmSql = nullptr;
    QGroupBox* FrmSqlDest = nullptr;
    QPushButton* CmdComparar = nullptr;
    QPushButton* CmdEjecutar = nullptr;
    QPushButton* CmdSalir = nullptr;
    QCheckBox* ChkInsertaPDC = nullptr;
    QCheckBox* ChkInsertar = nullptr;
    QCheckBox* ChkSoloMovClientes = nullptr;  // shown only: nothing reads it
    QLabel* LblMensaje = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;

    // The reports of the last run.
    QStringList Informes() const { return informes_; }

private:
    QLineEdit* Campo(const QString& nombre) const;
    QString Texto(const char* campo) const;
    void Corre(bool asientos);

    std::unique_ptr<AvanceVentana> avance_;
    std::unique_ptr<ComparacionEmpresas> control_;
    QStringList informes_;
};

}  // namespace kv
