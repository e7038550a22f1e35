#include "widgets/progreso.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kv {

TEST(MuestraProgreso, TextoDelCartel) {
    EXPECT_EQ(TextoProgreso(0, "Procesando"), "Procesando %");
    EXPECT_EQ(TextoProgreso(37.6, "Procesando"), "Procesando 38%");
    EXPECT_EQ(TextoProgreso(100, "x"), "x 100%");
    EXPECT_EQ(TextoProgreso(0.4, "x"), "x %");
}

// Where the bar covers the white background it shows the given colour; past it the box
// stays white; the bar never goes past the box, whatever the percentage.
TEST(MuestraProgreso, PintaLaBarraHastaElPorcentaje) {
    CuadroImagen cuadro;
    cuadro.resize(200, 20);
    const QRgb rojo = qRgb(255, 0, 0);
    const QRgb blanco = qRgb(255, 255, 255);
    struct Caso {
        double porcentaje;
        int pintadosEsperados;
    } casos[] = {{0, 0}, {38, 76}, {100, 200}, {250, 200}};
    for (const Caso& c : casos) {
        MuestraProgreso(cuadro, c.porcentaje, 255, QString());
        const QImage& img = cuadro.imagen();
        // Row 1 holds no caption pixels (the caption is centred vertically).
        int pintados = 0;
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, 1) & 0xFFFFFF;
            if (px == (rojo & 0xFFFFFF)) ++pintados;
            else EXPECT_EQ(px, blanco & 0xFFFFFF) << c.porcentaje << " x=" << x;
        }
        EXPECT_EQ(pintados, c.pintadosEsperados) << c.porcentaje;
    }
}

// The caption under the bar stays readable: white on a dark bar, black on a light one, never
// the inverse colour (cyan on red). Every pixel lies between the bar's colour and the caption's
// (its smoothed edges mix the two), and the caption's own colour is there.
TEST(MuestraProgreso, ElTextoSobreLaBarraSeLee) {
    const struct {
        quint32 colorVB;
        QColor texto;
    } casos[] = {{255, Qt::white}, {0xFF0000, Qt::white}, {0x00FFFF, Qt::black}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.colorVB);
        CuadroImagen cuadro;
        cuadro.resize(300, 30);
        MuestraProgreso(cuadro, 100, c.colorVB, QStringLiteral("MMMMMMMM"));
        const QImage& img = cuadro.imagen();
        const QColor fondo = ColorVB(c.colorVB);
        const int canales[3][2] = {{fondo.red(), c.texto.red()}, {fondo.green(), c.texto.green()}, {fondo.blue(), c.texto.blue()}};
        int lleno = 0, fuera = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor px = img.pixelColor(x, y);
                const int v[3] = {px.red(), px.green(), px.blue()};
                double t = -1;
                for (int k = 0; k < 3; ++k)
                    if (canales[k][0] != canales[k][1]) t = double(v[k] - canales[k][0]) / (canales[k][1] - canales[k][0]);
                bool enLinea = t >= -0.02 && t <= 1.02;
                for (int k = 0; k < 3; ++k)
                    enLinea = enLinea && std::abs(canales[k][0] + t * (canales[k][1] - canales[k][0]) - v[k]) <= 3;
                fuera += !enLinea;
                lleno += t > 0.9;
            }
        EXPECT_EQ(fuera, 0);
        EXPECT_GT(lleno, 20);
    }
    // Half way, the caption's part past the bar is black on white.
    CuadroImagen cuadro;
    cuadro.resize(300, 30);
    MuestraProgreso(cuadro, 10, 255, QStringLiteral("MMMMMMMM"));
    const QImage& img = cuadro.imagen();
    int negros = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 40; x < img.width(); ++x) negros += (img.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_GT(negros, 20);
}

}  // namespace kv
