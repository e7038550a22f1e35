#include "widgets/progreso.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace kv {

CuadroImagen::CuadroImagen(QWidget* padre) : QWidget(padre) {
    setMinimumHeight(20);
}

QImage& CuadroImagen::imagen() {
    const QSize tam = size().isEmpty() ? QSize(1, 1) : size();
    if (imagen_.size() != tam) {
        QImage nueva(tam, QImage::Format_RGB32);
        nueva.fill(Qt::white);
        if (!imagen_.isNull()) {
            QPainter p(&nueva);
            p.drawImage(0, 0, imagen_);
        }
        imagen_ = nueva;
    }
    return imagen_;
}

void CuadroImagen::Cls() { imagen().fill(Qt::white); }

void CuadroImagen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, imagen());
}

void CuadroImagen::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    imagen();
}

QColor ColorVB(quint32 colorVB) {
    return QColor(int(colorVB & 0xFF), int((colorVB >> 8) & 0xFF), int((colorVB >> 16) & 0xFF));
}

QString TextoProgreso(double porcentaje, const QString& texto) {
    // "###": rounded to a whole number, half away from zero, and no digit at all for 0.
    const long long entero = std::llround(porcentaje);
    const QString cifras = entero == 0 ? QString() : QString::number(entero);
    return texto + QStringLiteral(" ") + cifras + QStringLiteral("%");
}

void MuestraProgreso(CuadroImagen& cuadro, double porcentaje, quint32 colorVB, const QString& texto) {
    cuadro.Cls();
    QImage& img = cuadro.imagen();
    const QString caption = TextoProgreso(porcentaje, texto);
    {
        QPainter p(&img);
        p.setFont(cuadro.font());
        const QFontMetrics fm(cuadro.font());
        const int x = (img.width() - fm.horizontalAdvance(caption)) / 2;
        const int y = (img.height() - fm.height()) / 2 + fm.ascent();
        const double ancho = std::clamp(porcentaje, 0.0, 1e6) * img.width() / 100.0;
        const QColor color = ColorVB(colorVB);
        const QRectF barra(0, 0, ancho, img.height());
        if (ancho > 0) p.fillRect(barra, color);
        // The caption reads the same over the bar as past it: black on the white, and on the
        // bar whichever of black and white stands out from its colour (an inverted caption
        // would come out cyan on a red bar).
        p.setClipRect(QRectF(ancho, 0, img.width(), img.height()));
        p.setPen(Qt::black);
        p.drawText(x, y, caption);
        if (ancho > 0) {
            const double luz = 0.299 * color.red() + 0.587 * color.green() + 0.114 * color.blue();
            p.setClipRect(barra);
            p.setPen(luz < 128 ? Qt::white : Qt::black);
            p.drawText(x, y, caption);
        }
    }
    cuadro.update();
    cuadro.repaint();
}

}  // namespace kv
