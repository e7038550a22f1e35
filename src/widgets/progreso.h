#pragma once
// The percentage bar that long checks paint on a picture box of their window.
#include <QImage>
#include <QWidget>

namespace kv {

// A picture box: a widget backed by an image that keeps what was drawn on it (the
// "AutoRedraw" of the original control), so a bar painted between two events survives
// repaints.
class CuadroImagen : public QWidget {
    Q_OBJECT
public:
    explicit CuadroImagen(QWidget* padre = nullptr);
    QImage& imagen();  // sized to the widget, white when new
    void Cls();        // clears to the background colour

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QImage imagen_;
};

// Paints "texto NN%" centred and a filled bar from the left edge to the percentage of the
// width. The caption is black past the bar and, over it, black or white as stands out from the
// bar's colour, so it reads the same all along. colorVB is a colour as the runtime writes it
// (&HBBGGRR: 255 is red). The bar never goes past the box, whatever the percentage.
void MuestraProgreso(CuadroImagen& cuadro, double porcentaje, quint32 colorVB, const QString& texto);

// The caption MuestraProgreso prints: the text, a blank, the whole percentage without
// leading zeros (nothing for 0) and "%".
QString TextoProgreso(double porcentaje, const QString& texto);

// A runtime colour (&HBBGGRR) as a Qt colour.
QColor ColorVB(quint32 colorVB);

}  // namespace kv
