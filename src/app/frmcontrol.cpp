#include "app/frmcontrol.h"

#include "data/empresa_bloqueada.h"
#include "ivabooks/control_lineal.h"
#include "ivabooks/fin_control.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/util_windows.h"
#include "startup/modglobal_inicio.h"
#include "startup/skin.h"
#include "widgets/avance_ventana.h"
#include "widgets/cierre_bloqueado.h"
#include "widgets/servicios_programa.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMenuBar>
#include <QThread>
#include <QVBoxLayout>
#include <functional>

namespace kv {

namespace {

constexpr quint32 ColorLineal = 0xFF0000;  // &HFF0000, blue

// Ends the local loop of a modal show when its window is hidden.
class AlOcultarse : public QObject {
public:
    explicit AlOcultarse(QEventLoop& bucle) : bucle_(bucle) {}
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Hide) bucle_.quit();
        return false;
    }

private:
    QEventLoop& bucle_;
};

// The end of the program raised by the dialog seam must not cross Qt's event dispatch: it
// becomes the end of the running event loops, which ends main. Outside any loop there is
// nothing left to stop (and an exit asked then would end the next loop at once).
void Atiende(const std::function<void()>& manejador) {
    try {
        manejador();
    } catch (const ProgramaTerminado& fin) {
        if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(fin.codigo);
    }
}

// A window opened from the menu: created and loaded on first use. Its load is one action of
// the user: a company another program holds is asked about once, and after Anular the window
// does not open (nothing for the caller); it goes without saving the fields it could not read.
template <class Ventana>
Ventana* Instancia(QPointer<Ventana>& instancia, QWidget* padre) {
    if (!instancia) {
        const AccionUsuario accion;
        instancia = new Ventana(padre);
        instancia->Form_Load();
        if (AccionAnulada()) delete instancia.data();
    }
    return instancia;
}

// Modeless: shown beside the main window; opened again, it comes forward.
void MuestraNoModal(QWidget* ventana) {
    if (!ventana) return;
    ventana->show();
    ventana->raise();
    ventana->activateWindow();
}

}  // namespace

void MuestraModal(QWidget* ventana) {
    if (!ventana) return;
    QPointer<QWidget> vigilada(ventana);
    QEventLoop bucle;
    AlOcultarse filtro(bucle);
    ventana->setWindowModality(Qt::ApplicationModal);
    ventana->installEventFilter(&filtro);
    QObject::connect(ventana, &QObject::destroyed, &bucle, &QEventLoop::quit);
    ventana->show();
    if (ventana->isVisible()) bucle.exec(QEventLoop::DialogExec);
    if (vigilada) vigilada->removeEventFilter(&filtro);
}

FrmControl::FrmControl(QWidget* padre) : QMainWindow(padre) {
    setObjectName(QStringLiteral("FrmControl"));
    setWindowTitle(QStringLiteral("Control de Asientos"));
    mnu_Ctrol = menuBar()->addMenu(QStringLiteral("&Controles"));
    mnu_Ctrol->setObjectName(QStringLiteral("mnu_Ctrol"));
    mnu_CtrolHuecos = Item(QStringLiteral("mnu_CtrolHuecos"), QStringLiteral("Control C&orrelatividad en numeración"),
                           &FrmControl::mnu_CtrolHuecos_Click);
    mnu_CtrolNGrav = Item(QStringLiteral("mnu_CtrolNGrav"), QStringLiteral("Control de &Netos Gravados"),
                          &FrmControl::mnu_CtrolNGrav_Click);
    mnu_CtrolLineal = Item(QStringLiteral("mnu_CtrolLineal"), QStringLiteral("Control &Lineal de Totales"),
                           &FrmControl::mnu_CtrolLineal_Click);
    mnu_Balanceo = Item(QStringLiteral("mnu_Balanceo"), QStringLiteral("Control &Balanceo de Asientos"),
                        &FrmControl::mnu_Balanceo_Click);
    mnuAjBalanceo = Item(QStringLiteral("mnuAjBalanceo"), QStringLiteral("Ajuste por Diferencia Balanceo de &Asientos"),
                         &FrmControl::mnuAjBalanceo_Click);
    Mnu_CuentaIVA = Item(QStringLiteral("Mnu_CuentaIVA"), QStringLiteral("Control cuenta de IVA con IVA en Libro de IVA"),
                         &FrmControl::Mnu_CuentaIVA_Click);
    mnu_CtrolLibroIVA = Item(QStringLiteral("mnu_CtrolLibroIVA"),
                             QStringLiteral("Control Libro de IVA - Detalle del Comprobante"),
                             &FrmControl::mnu_CtrolLibroIVA_Click);
    mnu_EstudiosContables = Item(QStringLiteral("mnu_EstudiosContables"),
                                 QStringLiteral("Generar Archivos Estudios Contables"),
                                 &FrmControl::mnu_EstudiosContables_Click);
    mnu_Salir = Item(QStringLiteral("mnu_Salir"), QStringLiteral("&Salir"), &FrmControl::mnu_Salir_Click);

    auto* centro = new QWidget(this);
    auto* capa = new QVBoxLayout(centro);
    txtStatus = new QLineEdit(centro);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    Pic = new CuadroImagen(centro);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setFixedHeight(24);
    capa->addWidget(txtStatus);
    capa->addWidget(Pic);
    capa->addStretch();
    setCentralWidget(centro);
    SkinFramework1 = new SkinFramework(this);
    resize(640, 180);
    // Qt drops the close box's request while a modal check blocks this window.
    AlPedirCierreBloqueado(this, [this] { CierrePedidoDuranteModal(); });
}

FrmControl::~FrmControl() {
    // The windows go with this one, after its menu: they must not reach it on their way out.
    for (QObject* v : {static_cast<QObject*>(livaDif3_.data()), static_cast<QObject*>(estudio_.data())})
        if (v) disconnect(v, nullptr, this, nullptr);
}

QAction* FrmControl::Item(const QString& nombre, const QString& titulo, void (FrmControl::*manejador)()) {
    QAction* item = mnu_Ctrol->addAction(titulo);
    item->setObjectName(nombre);
    connect(item, &QAction::triggered, this, [this, manejador] { Atiende([this, manejador] { (this->*manejador)(); }); });
    return item;
}

void FrmControl::Form_Load() {
    QString cadena;
    ModGlobal::IniciaAplicacion(false, QString(), cadena, 3);
    ModGlobal::AplicaSkin(this);
}

void FrmControl::Form_Unload() { Dlg().TerminaPrograma(0); }

// Ending the program in the middle of a run would end it with the run's work half done: an
// export's workbook and scratch folder left behind, the export window's fields unsaved. As a
// check window does with its own close, the close waits for the end of the run; then the
// windows still open close as their users close them (saving what they save), and the program
// ends.
void FrmControl::closeEvent(QCloseEvent* evento) {
    evento->ignore();
    if (Ocupado()) {
        CierraAlTerminar();
        return;
    }
    for (VentanaBase* v : {static_cast<VentanaBase*>(livaDif3_.data()), static_cast<VentanaBase*>(estudio_.data())})
        if (v && v->isVisible()) v->close();
    Atiende([this] { Form_Unload(); });
}

void FrmControl::CierraAlTerminar() {
    cierrePendiente_ = true;
    for (VentanaBase* v : findChildren<VentanaBase*>())
        connect(v, &VentanaBase::CorridaCambia, this, &FrmControl::CierraSiPendiente, Qt::UniqueConnection);
    if (mnu_Ctrol->isEnabled()) txtStatus->setText(QStringLiteral("El programa se cerrará al terminar la tarea en curso."));
}

void FrmControl::CierrePedidoDuranteModal() {
    // With the modal check idle the box is closed first, as in any program; during its run the
    // close is kept for the run's end and said, as a close during an export is.
    if (Ocupado()) CierraAlTerminar();
}

bool FrmControl::Ocupado() const {
    if (!mnu_Ctrol->isEnabled()) return true;
    for (const VentanaBase* v : findChildren<VentanaBase*>())
        if (v->Corriendo()) return true;
    return false;
}

void FrmControl::CierraSiPendiente() {
    if (!cierrePendiente_) return;
    // Queued: the run's own code (its destructors included) finishes first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!cierrePendiente_ || Ocupado()) return;
            cierrePendiente_ = false;
            close();
        },
        Qt::QueuedConnection);
}

void FrmControl::mnu_CtrolHuecos_Click() { MuestraModal(Instancia(frmHuecos_, this)); }

void FrmControl::mnu_CtrolNGrav_Click() {
    QPointer<frmKVLIVADIF> ventana;
    MuestraModal(Instancia(ventana, this));
    delete ventana;
}

void FrmControl::mnu_CtrolLineal_Click() {
    // The check runs here, on txtStatus and Pic. The menu stays disabled meanwhile, so no
    // command starts inside the run's hand-overs to the event loop.
    if (!mnu_Ctrol->isEnabled()) return;
    std::optional<FiltrosLineal> filtros = ControlLineal::PideFiltros(Dlg());
    if (!filtros) return;  // Cancel at the book prompt
    // The run is the user's one action: a lock's answer holds to its end.
    const AccionUsuario accion;
    mnu_Ctrol->setEnabled(false);
    struct Fin {
        FrmControl& f;
        ~Fin() {
            f.Pic->Cls();
            f.Pic->update();
            f.txtStatus->clear();
            f.mnu_Ctrol->setEnabled(true);
            f.CierraSiPendiente();
        }
    } fin{*this};
    // The book being read in the status box, the bar in blue; the empty text clears both.
    AvanceVentana avance(Pic, ColorLineal, [estado = QPointer<QLineEdit>(txtStatus)](const QString& t) {
        if (estado) estado->setText(t);
    }, AvanceVentana::Vacio::LimpiaCuadro);
    ControlLineal control(std::move(*filtros), ServiciosPrograma(avance, UtilWin().CarpetaTemporal()));
    if (control.Ejecuta()) OfreceAbrirInforme(DialogosControles(), control.RutaInforme(), qintptr(effectiveWinId()));
}

void FrmControl::mnu_Balanceo_Click() {
    QPointer<CAsientos> ventana;
    MuestraModal(Instancia(ventana, this));
    delete ventana;
}

void FrmControl::mnuAjBalanceo_Click() { MuestraModal(Instancia(ajuste_, this)); }

void FrmControl::Mnu_CuentaIVA_Click() { MuestraModal(Instancia(livaDif2_, this)); }

void FrmControl::mnu_CtrolLibroIVA_Click() { MuestraNoModal(Vigila(Instancia(livaDif3_, this))); }

void FrmControl::mnu_EstudiosContables_Click() { MuestraNoModal(Vigila(Instancia(estudio_, this))); }

// A modeless window runs its work by handing control to the event loop; a check opened from the
// menu meanwhile would hold that work, unseen, until the check's window closed. While one of
// them runs, the items that open a modal check or run one here are off.
VentanaBase* FrmControl::Vigila(VentanaBase* ventana) {
    if (!ventana) return nullptr;
    connect(ventana, &VentanaBase::CorridaCambia, this, &FrmControl::ActualizaMenu, Qt::UniqueConnection);
    connect(ventana, &QObject::destroyed, this, &FrmControl::VentanaDestruida, Qt::UniqueConnection);
    return ventana;
}

void FrmControl::ActualizaMenu() { VentanaDestruida(nullptr); }

void FrmControl::VentanaDestruida(QObject* destruida) {
    bool ocupado = false;
    for (VentanaBase* v : {static_cast<VentanaBase*>(livaDif3_.data()), static_cast<VentanaBase*>(estudio_.data())})
        if (v && v != destruida && v->Corriendo()) ocupado = true;
    for (QAction* item : {mnu_CtrolHuecos, mnu_CtrolNGrav, mnu_CtrolLineal, mnu_Balanceo, mnuAjBalanceo, Mnu_CuentaIVA})
        item->setEnabled(!ocupado);
}

void FrmControl::mnu_Salir_Click() { Form_Unload(); }

}  // namespace kv
