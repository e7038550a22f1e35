/*
 * Builds and drives the progress sign. Lbf_CtrlDisplay is a frameless, always-on-top tool window
 * with a drawn spinner, three text labels and a cancel button. Dll_Display owns one such window
 * through a QPointer, creating it on first use and deleting it on close. A cancel click only
 * relabels the button, and CartelMostrar reads that label back, so a cancel stays reported until
 * CartelCerrar deletes the window. Aparta counts the boxes that are up and hides the sign
 * meanwhile, keeping in vuelve_ whether to show it again when the count returns to zero.
 */
#include "widgets/dll_display.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

namespace kv {

namespace {
// The cancel button's text doubles as the cancelled flag: CmdDisplayCancelar_Click writes it and
// CartelMostrar compares against it.
const QString kAbortado = QStringLiteral("Abortado");

// The animation's frames are drawn rather than stored: twelve positions of a ring of dots.
QPixmap CuadroAnimacion(int n) {
    QPixmap px(32, 32);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        // Angle in radians: i steps 30 degrees around the ring, and the -90 puts dot 0 at twelve
        // o'clock on a radius-12 circle about (16,16).
        const double a = (i * 30.0 - 90.0) * M_PI / 180.0;
        // Red and green run from 0 to 198 behind frame n. For n = 3, dot 3 gets 0, dot 4 gets 18
        // and dot 2 gets 11*18 = 198, so the dark head moves one dot per frame with a bright tail
        // behind it.
        const int brillo = ((i - n + 12) % 12) * 18;
        p.setBrush(QColor(brillo, brillo, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(16 + 12 * std::cos(a), 16 + 12 * std::sin(a)), 2.5, 2.5);
    }
    return px;
}
}  // namespace

// A parentless tool window with no frame that stays on top; WA_ShowWithoutActivating keeps showing
// it from taking the focus from the window doing the work.
Lbf_CtrlDisplay::Lbf_CtrlDisplay() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Procesando Datos"));
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // About 78% opaque.
    setWindowOpacity(200.0 / 255.0);
    auto* raiz = new QHBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setFixedSize(32, 32);
    raiz->addWidget(Image1, 0, Qt::AlignTop);
    auto* columna = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        LblCtrol[size_t(i)] = new QLabel(this);
        LblCtrol[size_t(i)]->setObjectName(QStringLiteral("LblCtrol_%1").arg(i));
        LblCtrol[size_t(i)]->setMinimumWidth(260);
        columna->addWidget(LblCtrol[size_t(i)]);
    }
    CmdDisplayCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdDisplayCancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    columna->addWidget(CmdDisplayCancelar, 0, Qt::AlignRight);
    raiz->addLayout(columna);
    QObject::connect(CmdDisplayCancelar, &QPushButton::clicked, this, [this] { CmdDisplayCancelar_Click(); });
    // Frame 1 is drawn at once, before the timer's first tick 100 ms later.
    MuestraCuadro(1);
    Timer1.setInterval(100);
    QObject::connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1.start();
    // The sign is sized to its contents first so width() and height() are final, then centred in
    // the primary screen's available area: on a 1920-wide area a 300-wide sign goes 810 pixels in
    // from the left edge.
    adjustSize();
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }
}

// Nothing stops here; the work learns of the click at its next CartelMostrar.
void Lbf_CtrlDisplay::CmdDisplayCancelar_Click() { CmdDisplayCancelar->setText(kAbortado); }

// Frames run 1 to 12: the counter is drawn before the reset, so 12 is shown and the next tick
// shows 1.
void Lbf_CtrlDisplay::Timer1_Timer() {
    ++contador_;
    MuestraCuadro(contador_);
    if (contador_ >= 12) contador_ = 0;
}

void Lbf_CtrlDisplay::MuestraCuadro(int n) { Image1->setPixmap(CuadroAnimacion(n)); }

Dll_Display::~Dll_Display() {
    // The process-wide sign may outlive the application object; a widget cannot.
    if (QCoreApplication::instance()) delete ventana_.data();
}

// The window is built lazily. Because ventana_ is a QPointer, it reads null after CartelCerrar
// deletes the window, and the next call builds a fresh one with the button text reset.
Lbf_CtrlDisplay& Dll_Display::Ventana() {
    if (!ventana_) ventana_ = new Lbf_CtrlDisplay;
    return *ventana_;
}

void Dll_Display::CartelInicio(const QString& titulo, bool permiteCancelar) {
    Lbf_CtrlDisplay& v = Ventana();
    v.setWindowTitle(titulo);
    v.CmdDisplayCancelar->setVisible(permiteCancelar);
    // While a box is up the sign is not shown; it is only marked to come back when Aparta sees the
    // last box go.
    if (apartes_ > 0) vuelve_ = true;
    else v.show();
    // Lets the window paint now, since the caller usually keeps the event loop busy with its own
    // work.
    QApplication::processEvents();
}

void Dll_Display::CartelMostrar(bool& cancelado, const std::optional<QString>& linea1,
                                const std::optional<QString>& linea2, const std::optional<QString>& linea3) {
    Lbf_CtrlDisplay& v = Ventana();
    const std::optional<QString>* lineas[] = {&linea1, &linea2, &linea3};
    for (size_t i = 0; i < 3; ++i) {
        // Only the lines given are replaced; a nullopt line keeps its earlier text.
        if (lineas[i]->has_value()) v.LblCtrol[i]->setText(**lineas[i]);
    }
    // repaint() paints at once instead of queuing an update that the busy caller would delay.
    v.repaint();
    cancelado = v.CmdDisplayCancelar->text() == kAbortado;
    QApplication::processEvents();
}

// vuelve_ is cleared first, so a later Aparta(false) does not bring back a sign that was closed
// while boxes were up.
void Dll_Display::CartelCerrar() {
    vuelve_ = false;
    if (!ventana_) return;
    ventana_->hide();
    delete ventana_.data();
}

void Dll_Display::Siempre_Visible(bool valor) {
    Lbf_CtrlDisplay& v = Ventana();
    const bool visible = v.isVisible();
    // In Qt, changing a window flag hides a shown widget, so the sign is shown again only if it
    // was visible before.
    v.setWindowFlag(Qt::WindowStaysOnTopHint, valor);
    if (visible) v.show();
}

void Dll_Display::Aparta(bool apartado) {
    if (apartado) {
        // Only the first of nested calls hides the sign, and only if it exists and is visible.
        if (apartes_++ == 0 && ventana_ && ventana_->isVisible()) {
            ventana_->hide();
            vuelve_ = true;
        }
        return;
    }
    // An Aparta(false) with no box up is ignored. For example, true, true, false leaves apartes_
    // at 1 and the sign hidden; the second false brings it to 0 and shows the sign if vuelve_ is
    // set.
    if (apartes_ == 0 || --apartes_ > 0) return;
    if (vuelve_ && ventana_) ventana_->show();
    vuelve_ = false;
}

Dll_Display& gDisplay() {
    // Never destroyed: the program may end (std::exit) with the sign on screen, and a widget
    // must not be deleted during static destruction.
    static Dll_Display* display = new Dll_Display;
    return *display;
}

}  // namespace kv
