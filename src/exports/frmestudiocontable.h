#pragma once
// Drives ExportacionEstudio (exports/exportacion_estudio.h).
// "Datos para Contadores": the window where the user prepares the data package for an
// external accounting firm (period, business unit, destination folder, which outputs), runs
// the export, registers the daily scheduled task that repeats it unattended and opens the
// file-merge window. Modeless; each opening runs the start-up again and restores the fields
// from the configuration table, each closing saves them. Started with the additional
// parameter "1" it runs the export on its first activation and closes.
#include "widgets/avance_ventana.h"
#include "widgets/marco_ventana.h"
#include "widgets/ventana_base.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {
class BarraEstado;
class CuadroImagen;
class FhOcx;

class FrmEstudioContable : public VentanaBase {
    Q_OBJECT
public:
    explicit FrmEstudioContable(QWidget* padre = nullptr);

    FhOcx* FhOcx1 = nullptr;
    std::array<QLineEdit*, 5> txtfields{};  // folder, task name, hour, day, business unit
    std::array<QCheckBox*, 8> ChkGenera{};
    std::array<QLabel*, 8> lblUltimaFecha{};
    QPushButton* CmdBuscarCarpeta = nullptr;
    QPushButton* CmdTarea = nullptr;
    QPushButton* cmdUnir = nullptr;
    QPushButton* Command1 = nullptr;
    MarcoVentana Marco;  // PicMsg, CmdGenerar, CmdSalir
    BarraEstado* sbStatusBar = nullptr;

    // The start-up string the scheduled task hands to the export program; built at load.
    QString ArgumentosTarea;

    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void CmdGenerar_Click();
    void CmdTarea_Click();
    void CmdBuscarCarpeta_Click();
    void CmdSalir_Click();
    void cmdUnir_Click();
    void Command1_Click();
    void txtfields_KeyDown(int Index, int KeyCode);
    void txtfields_GotFocus(int Index);
    void txtfields_LostFocus(int Index);

    // Opens the Task Scheduler console.
    static void EjecutarTareaProg();
    // Runs a command file and waits for its end, keeping the windows alive: CorreArchivoComandos
    // (platform/shell/comandos.h), which the merge window runs its copies with too. False, with
    // the reason, also when the file's last command failed (SCHTASKS refusing the task).
    static bool EjecutarCmd(const QString& Archivo, QString& ErrDevuelto);
    // Puts every component of the path that holds a blank between double quotes.
    static QString saneaDirectorio(const QString& Ruta);

protected:
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    // Esc and the closing of the window's box both end here: the fields are saved and the
    // window goes (at the end of a run, when one is active).
    void reject() override;

private:
    void BuscarAyudaCampo();
    void Construye();
    // Runs `trabajo` with the buttons off; a close asked for meanwhile happens at its end. An
    // error it raises is shown.
    void Trabaja(const std::function<void()>& trabajo);
    std::unique_ptr<AvanceVentana> avance_;
    int campoActual_ = 0;
    bool desatendidoHecho_ = false;
    bool descargada_ = false;
    bool camposLeidos_ = true;
};

}  // namespace kv
