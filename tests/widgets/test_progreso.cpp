#include "widgets/progreso.h"

#include <gtest/gtest.h>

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

TEST(MuestraProgreso, ElTextoBajoLaBarraSeInvierte) {
    CuadroImagen cuadro;
    cuadro.resize(300, 30);
    MuestraProgreso(cuadro, 100, 255, QStringLiteral("MMMMMMMM"));
    const QImage& img = cuadro.imagen();
    bool cian = false;
    for (int y = 0; y < img.height() && !cian; ++y)
        for (int x = 0; x < img.width() && !cian; ++x)
            cian = (img.pixel(x, y) & 0xFFFFFF) == 0x00FFFF;
    EXPECT_TRUE(cian) << "the black caption under a red bar shows as its inverse";
}

}  // namespace kv
