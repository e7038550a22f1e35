#pragma once
// The program's main window: its load runs the whole start-up, its menu opens every check
// and export window (and runs the line-total check itself), and closing it ends the program.
#include "entries/casientos.h"             // balance control; released after each opening
#include "entries/kv_ajustedifbalanceo.h"  // balancing adjustment; kept between openings
#include "exports/frmestudiocontable.h"    // accounting-firm export; modeless
#include "ivabooks/frmhuecos.h"            // numbering-gap control; kept between openings
#include "ivabooks/frmkvlivadif.h"         // net-taxed control; released after each opening
#include "ivabooks/frmkvlivadif2.h"        // IVA-account control; kept between openings
#include "ivabooks/frmkvlivadif3.h"        // header-against-detail control; modeless
#include "startup/skin.h"
#include "widgets/progreso.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>

namespace kv {

class FrmControl : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmControl(QWidget* padre = nullptr);
    ~FrmControl() override;

    QMenu* mnu_Ctrol = nullptr;
    QAction* mnu_CtrolHuecos = nullptr;
    QAction* mnu_CtrolNGrav = nullptr;
    QAction* mnu_CtrolLineal = nullptr;
    QAction* mnu_Balanceo = nullptr;
    QAction* mnuAjBalanceo = nullptr;
    QAction* Mnu_CuentaIVA = nullptr;
    QAction* mnu_CtrolLibroIVA = nullptr;
    QAction* mnu_EstudiosContables = nullptr;
    QAction* mnu_Salir = nullptr;
    QLineEdit* txtStatus = nullptr;  // status line of the line-total check
    CuadroImagen* Pic = nullptr;     // progress bar of the line-total check
    SkinFramework* SkinFramework1 = nullptr;

    // The start-up; the window is shown only after it returns.
    void Form_Load();
    // Ends the program, every window and connection with it; asks nothing.
    void Form_Unload();

    void mnu_CtrolHuecos_Click();
    void mnu_CtrolNGrav_Click();
    void mnu_CtrolLineal_Click();
    void mnu_Balanceo_Click();
    void mnuAjBalanceo_Click();
    void Mnu_CuentaIVA_Click();
    void mnu_CtrolLibroIVA_Click();
    void mnu_EstudiosContables_Click();
    void mnu_Salir_Click();

    // The desktop asked to close this window while a modal check blocked it (Qt drops that
    // request): during the check's run the program closes when the run ends, and the status
    // line says so.
    void CierrePedidoDuranteModal();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    VentanaBase* Vigila(VentanaBase* ventana);
    // The check items on or off after a modeless window's run started or ended, or after the
    // window went (it is no longer asked).
    void ActualizaMenu();
    void VentanaDestruida(QObject* destruida);
    // Whether a run is under way: the line-total check here, or a run of one of the windows.
    bool Ocupado() const;
    // A close asked for during a run goes ahead once the run has ended and left its work.
    void CierraSiPendiente();
    // Keeps a close asked for during a run, and says so.
    void CierraAlTerminar();
    QAction* Item(const QString& nombre, const QString& titulo, void (FrmControl::*manejador)());

    QPointer<FrmHuecos> frmHuecos_;
    QPointer<KV_AjusteDifBalanceo> ajuste_;
    QPointer<frmKVLIVADIF2> livaDif2_;
    QPointer<frmKVLIVADIF3> livaDif3_;
    QPointer<FrmEstudioContable> estudio_;
    bool cierrePendiente_ = false;
};

// Shows a window modally and returns once it is hidden or destroyed.
void MuestraModal(QWidget* ventana);

}  // namespace kv
