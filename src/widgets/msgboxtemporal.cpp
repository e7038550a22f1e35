#include "widgets/msgboxtemporal.h"

#include "widgets/dialogos_qt.h"
#include "widgets/ventana_base.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace kv {

namespace {

FrmMsgBox::RelojEspera& Reloj() {
    static FrmMsgBox::RelojEspera reloj;
    return reloj;
}

qint64 Ahora() {
    if (Reloj()) return Reloj()();
    static QElapsedTimer monotono;
    if (!monotono.isValid()) monotono.start();
    return monotono.elapsed();
}

MsgBoxTemporal::Presentador& PresentadorActual() {
    static MsgBoxTemporal::Presentador presentador;
    return presentador;
}

// How often the timed wait looks at its clock.
constexpr int kIntervaloEspera = 25;

// The fifth picture, the one the box shows: a clock face, for a notice that goes by itself.
QPixmap Reloj32() {
    QPixmap px(32, 32);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 60, 140), 2));
    p.setBrush(QColor(235, 242, 255));
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.drawLine(QPointF(16, 16), QPointF(16, 7));
    p.drawLine(QPointF(16, 16), QPointF(23, 19));
    return px;
}

}  // namespace

FrmMsgBox::RelojEspera FrmMsgBox::EstableceReloj(RelojEspera reloj) {
    std::swap(Reloj(), reloj);
    return reloj;
}

FrmMsgBox::FrmMsgBox(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("FrmMsgBox"));
    setWindowTitle(QStringLiteral("Aviso al operador"));
    setModal(true);
    auto* capa = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    const QStyle::StandardPixmap iconos[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion,
                                             QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxWarning};
    for (size_t i = 0; i < Image1.size(); ++i) {
        auto* imagen = new QLabel(this);
        imagen->setObjectName(QStringLiteral("Image1_%1").arg(i));
        imagen->setFixedSize(32, 32);
        imagen->setPixmap(i < 4 ? style()->standardIcon(iconos[i]).pixmap(32, 32) : Reloj32());
        Image1[i] = imagen;
        fila->addWidget(imagen, 0, Qt::AlignTop);
    }
    LblMensaje = new QLabel(QStringLiteral("Atencion!"), this);
    LblMensaje->setObjectName(QStringLiteral("LblMensaje"));
    LblMensaje->setWordWrap(true);
    LblMensaje->setMinimumWidth(320);
    LblMensaje->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fila->addWidget(LblMensaje, 1);
    capa->addLayout(fila);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setDefault(true);
    capa->addWidget(CmdAceptar, 0, Qt::AlignHCenter);
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });

    espera_.setInterval(kIntervaloEspera);
    connect(&espera_, &QTimer::timeout, this, [this] { RevisaEspera(); });
}

void FrmMsgBox::ActualizarLeyenda() {
    setWindowTitle(Titulo);
    LblMensaje->setText(Mensaje);
    AjustaAlTexto();
    LblMensaje->repaint();
}

// The box grows to its text: as wide as its longest line (within two thirds of the screen) and
// as tall as the wrapped text needs at that width. A top-level window is not held by its
// label's height for its width, so the label states it as its minimum.
void FrmMsgBox::AjustaAlTexto() {
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    const int tope = pantalla ? pantalla->availableGeometry().width() * 2 / 3 : 800;
    const QFontMetrics medida(LblMensaje->font());
    int ancho = 320;
    for (const QString& linea : LblMensaje->text().split(QLatin1Char('\n')))
        ancho = std::max(ancho, medida.horizontalAdvance(linea) + 2 * LblMensaje->margin() + 4);
    ancho = std::min(ancho, std::max(320, tope));
    LblMensaje->setMinimumWidth(ancho);
    LblMensaje->setMinimumHeight(LblMensaje->heightForWidth(ancho));
    if (layout()) layout()->activate();
    adjustSize();
    resize(size().expandedTo(minimumSizeHint()));
}

void FrmMsgBox::Form_Load() {
    setWindowTitle(Titulo);
    LblMensaje->setText(Mensaje);
    AjustaAlTexto();
    if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }
}

void FrmMsgBox::showEvent(QShowEvent* evento) {
    if (!cargado_) {
        cargado_ = true;
        Form_Load();
    }
    QDialog::showEvent(evento);
    // A modal box is activated as it is shown; the wait starts then even where the platform
    // reports no activation (a screen without a window manager).
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

bool FrmMsgBox::event(QEvent* evento) {
    if (evento->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(evento);
}

void FrmMsgBox::Form_Activate() {
    if (esperaIniciada_ || Espera <= 0 || !isVisible()) return;
    esperaIniciada_ = true;
    inicio_ = Ahora();
    espera_.start();
}

void FrmMsgBox::RevisaEspera() {
    if (Ahora() - inicio_ < qint64(Espera) * 1000) return;
    espera_.stop();
    hide();  // ends the modal show
    emit EsperaCumplida();
}

void FrmMsgBox::CmdAceptar_Click() {
    // Clicked before the box was activated (the platform had not got to it): the wait
    // starts now, so the call still lasts the whole wait.
    Form_Activate();
    setWindowTitle(QStringLiteral("ATENCION"));
    LblMensaje->clear();
    hide();
}

void FrmMsgBox::reject() { CmdAceptar_Click(); }

namespace MsgBoxTemporal {

namespace {

// While the box is up it holds the input of every other window, as a modal box does, and lets
// through the one thing a modal box would drop unseen: the close of the window whose run shows
// it. That window keeps the close for the end of its run, as it does when closed between two
// notices. The loop it runs ends when the box is hidden or released.
class MuestraRetenida : public QObject {
public:
    explicit MuestraRetenida(FrmMsgBox* caja) : caja_(caja), duenia_(caja->parentWidget()) {
        caja->setProperty(PropiedadRetieneEntrada, true);
        caja->installEventFilter(this);
        qApp->installEventFilter(this);
        connect(caja, &QObject::destroyed, &bucle_, &QEventLoop::quit);
        caja->show();
        bucle_.exec(QEventLoop::DialogExec);
    }
    ~MuestraRetenida() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == caja_ && evento->type() == QEvent::Hide) bucle_.quit();
        auto* w = qobject_cast<QWidget*>(objeto);
        const bool deLaCaja = w && caja_ && (w == caja_ || caja_->isAncestorOf(w));
        switch (evento->type()) {
        case QEvent::Close: {
            if (!w || deLaCaja) return false;
            const auto* ventana = qobject_cast<const VentanaBase*>(w);
            if (w == duenia_ && ventana && ventana->Corriendo()) return false;
            evento->ignore();
            return true;
        }
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride: return !deLaCaja;  // a menu's shortcut goes to its action
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Drop:
            // The platform window passes them on to its widgets, where they are held.
            return w && !deLaCaja;
        default: return false;
        }
    }

private:
    QPointer<FrmMsgBox> caja_;
    QPointer<QWidget> duenia_;
    QEventLoop bucle_;
};

}  // namespace

Presentador EstablecePresentador(Presentador presentador) {
    std::swap(PresentadorActual(), presentador);
    return presentador;
}

void MostrarAviso(const QString& mensaje, const QString& titulo, qint16 espera) {
    if (const Presentador& presentador = PresentadorActual()) {
        presentador(mensaje, titulo, espera);
        return;
    }
    // Created for this call and released after it, so every call starts from the design state.
    QPointer<FrmMsgBox> caja = new FrmMsgBox(VentanaDuenia());
    caja->Mensaje = mensaje;
    caja->Titulo = titulo;
    caja->Espera = espera;
    for (QLabel* imagen : caja->Image1) imagen->setVisible(false);
    caja->Image1[4]->setVisible(true);
    caja->setModal(false);
    { MuestraRetenida muestra(caja); }
    // Gone from the screen, its platform window goes too, at once: a hidden window kept for
    // the rest of the wait could still stand over what it covered (under Wine the windows
    // beneath were not repainted until it was released).
    if (caja && caja->windowHandle()) caja->windowHandle()->destroy();
    if (caja && caja->EsperaEnCurso()) {
        // "&Aceptar" hid the box before its time: the call still lasts the whole wait.
        QEventLoop bucle;
        QObject::connect(caja.data(), &FrmMsgBox::EsperaCumplida, &bucle, &QEventLoop::quit);
        QObject::connect(caja.data(), &QObject::destroyed, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    delete caja.data();
}

}  // namespace MsgBoxTemporal
}  // namespace kv
