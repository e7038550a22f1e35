#include "widgets/clogo.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <cmath>

namespace kv {

namespace {

// System colour indexes (the low bits of 0x80000000 + index) and the palette colour
// that plays each part here.
QColor ColorDeSistema(quint32 indice, bool& valido) {
    struct Rol {
        QPalette::ColorGroup grupo;
        QPalette::ColorRole rol;
    };
    static const Rol roles[] = {
        {QPalette::Active, QPalette::Button},           // 0 scroll bar
        {QPalette::Active, QPalette::Dark},             // 1 desktop
        {QPalette::Active, QPalette::Highlight},        // 2 active caption
        {QPalette::Inactive, QPalette::Highlight},      // 3 inactive caption
        {QPalette::Active, QPalette::Window},           // 4 menu
        {QPalette::Active, QPalette::Base},             // 5 window
        {QPalette::Active, QPalette::WindowText},       // 6 window frame
        {QPalette::Active, QPalette::WindowText},       // 7 menu text
        {QPalette::Active, QPalette::Text},             // 8 window text
        {QPalette::Active, QPalette::HighlightedText},  // 9 caption text
        {QPalette::Active, QPalette::Button},           // 10 active border
        {QPalette::Inactive, QPalette::Button},         // 11 inactive border
        {QPalette::Active, QPalette::Mid},              // 12 application workspace
        {QPalette::Active, QPalette::Highlight},        // 13 highlight
        {QPalette::Active, QPalette::HighlightedText},  // 14 highlight text
        {QPalette::Active, QPalette::Button},           // 15 button face
        {QPalette::Active, QPalette::Dark},             // 16 button shadow
        {QPalette::Disabled, QPalette::Text},           // 17 grey text
        {QPalette::Active, QPalette::ButtonText},       // 18 button text
        {QPalette::Inactive, QPalette::HighlightedText},// 19 inactive caption text
        {QPalette::Active, QPalette::Light},            // 20 button highlight
        {QPalette::Active, QPalette::Shadow},           // 21 3D dark shadow
        {QPalette::Active, QPalette::Midlight},         // 22 3D light
        {QPalette::Active, QPalette::ToolTipText},      // 23 tooltip text
        {QPalette::Active, QPalette::ToolTipBase},      // 24 tooltip background
        {QPalette::Active, QPalette::NoRole},           // 25 unused
        {QPalette::Active, QPalette::Link},             // 26 hot-tracked item
        {QPalette::Active, QPalette::Highlight},        // 27 active caption gradient
        {QPalette::Inactive, QPalette::Highlight},      // 28 inactive caption gradient
        {QPalette::Active, QPalette::Highlight},        // 29 menu highlight
        {QPalette::Active, QPalette::Window},           // 30 menu bar
    };
    valido = indice < std::size(roles) && roles[indice].rol != QPalette::NoRole;
    if (!valido) return {};
    return QGuiApplication::palette().color(roles[indice].grupo, roles[indice].rol);
}

// The colour a runtime colour value stands for. A value that names no colour (an
// unknown system index, a palette index without a palette) gives black.
QColor TraduceColor(quint32 valor) {
    switch (valor >> 24) {
    case 0x00:
    case 0x02: return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
    case 0x80: {
        bool valido = false;
        const QColor c = ColorDeSistema(valor & 0xFFFFFF, valido);
        return valido ? c : QColor(Qt::black);
    }
    default: return QColor(Qt::black);
    }
}

}  // namespace

// A widget's persistent picture: painted by Draw, shown by the widget's repaints.
class cLogo::Lienzo : public QObject {
public:
    explicit Lienzo(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~Lienzo() override {
        if (widget_) widget_->removeEventFilter(this);
    }
    QWidget* widget() const { return widget_; }
    QImage imagen;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto != widget_ || evento->type() != QEvent::Paint || imagen.isNull()) return false;
        QPainter p(widget_);
        p.drawImage(0, 0, imagen);
        return true;
    }

private:
    QPointer<QWidget> widget_;
};

cLogo::cLogo() {
    StartColor(0);
    EndColor(0x8000000F);
}

cLogo::~cLogo() = default;

void cLogo::DrawingObject(QPaintDevice* dispositivo) {
    dispositivo_ = dispositivo;
    lienzo_.reset();
    if (auto* widget = dynamic_cast<QWidget*>(dispositivo)) lienzo_ = std::make_unique<Lienzo>(widget);
}

void cLogo::EscribeColor(Color& color, quint32 valor) {
    if (valor == color.valor) return;
    color.valor = valor;
    const QColor rgb = TraduceColor(valor);
    color.rojo = rgb.red();
    color.verde = rgb.green();
    color.azul = rgb.blue();
    if (dispositivo_) Draw();
}

void cLogo::Draw() {
    if (!dispositivo_) return;
    QWidget* widget = lienzo_ ? lienzo_->widget() : nullptr;
    if (lienzo_ && !widget) return;  // the widget is gone

    QImage* imagen = nullptr;
    if (widget) {
        if (lienzo_->imagen.size() != widget->size()) {
            lienzo_->imagen = QImage(widget->size(), QImage::Format_ARGB32_Premultiplied);
            lienzo_->imagen.fill(widget->palette().color(widget->backgroundRole()));
        }
        imagen = &lienzo_->imagen;
    }
    QPaintDevice* destino = imagen ? static_cast<QPaintDevice*>(imagen) : dispositivo_;
    QPainter p;
    if (!p.begin(destino)) return;

    const int H = destino->height(), W = destino->width();
    int banda = H / 255;
    if (banda == 0) banda = 1;
    int r = inicio_.rojo, g = inicio_.verde, b = inicio_.azul;
    const int dr = fin_.rojo - inicio_.rojo, dg = fin_.verde - inicio_.verde,
              db = fin_.azul - inicio_.azul;
    // Each band takes the colour computed after the band below it: the two lowest bands
    // both have the start colour.
    int fondo = H;
    for (int i = H; i >= 0; i -= banda) {
        const int arriba = fondo - banda;
        p.fillRect(QRect(0, arriba, W, banda), QColor(r, g, b));
        fondo = arriba;
        if (H == 0) return;  // the colour step would divide by zero: the painting ends here
        const double k = H - i;
        // std::nearbyint rounds half to even, as the runtime's integer conversion does
        r = int(std::nearbyint(k * dr / H + inicio_.rojo));
        g = int(std::nearbyint(k * dg / H + inicio_.verde));
        b = int(std::nearbyint(k * db / H + inicio_.azul));
    }

    QFont fuente = widget ? widget->font() : QGuiApplication::font();
    if (fuente.family().size() <= 33) {  // longer face names never fitted the logical font
        fuente.setWeight(fuente.bold() ? QFont::Bold : QFont::Normal);
        p.setFont(fuente);
        p.setPen(widget ? widget->palette().color(widget->foregroundRole())
                        : QGuiApplication::palette().color(QPalette::WindowText));
        // Turned a quarter to the left about its top-left corner, 16 pixels above the
        // bottom: the caption reads upwards from there along the left edge.
        p.translate(0, H - 16);
        p.rotate(-90);
        p.drawText(QPointF(0, p.fontMetrics().ascent()), caption_);
    }
    p.end();
    if (widget) widget->update();
}

}  // namespace kv
