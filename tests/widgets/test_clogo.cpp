#include "widgets/clogo.h"
#include "comun/comun.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPicture>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

using kv::cLogo;

namespace {

constexpr quint32 Rojo = 0x0000FF, Verde = 0x00FF00, Azul = 0xFF0000, Blanco = 0xFFFFFF;

QImage Imagen(int ancho, int alto) {
    QImage img(ancho, alto, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The image painted by a logo with these colours (no caption).
QImage Pinta(int ancho, int alto, quint32 inicio, quint32 fin) {
    QImage img = Imagen(ancho, alto);
    cLogo logo;
    logo.StartColor(inicio);
    logo.EndColor(fin);
    logo.DrawingObject(&img);
    logo.Draw();
    return img;
}

// Rows of equal colour, from the bottom up, and their heights.
std::vector<int> Bandas(const QImage& img) {
    std::vector<int> alturas;
    QRgb anterior = 0;
    for (int y = img.height() - 1; y >= 0; --y) {
        const QRgb c = img.pixel(0, y);
        for (int x = 1; x < img.width(); ++x) EXPECT_EQ(img.pixel(x, y), c) << "row " << y << " is not one colour";
        if (alturas.empty() || c != anterior) alturas.push_back(0);
        ++alturas.back();
        anterior = c;
    }
    return alturas;
}

TEST(cLogo, DegradeDesdeAbajo) {
    struct Caso {
        int alto;
        int banda;  // expected height of every band but the lowest and the highest
    };
    for (const Caso c : {Caso{100, 1}, Caso{254, 1}, Caso{600, 2}, Caso{1020, 4}}) {
        const QImage img = Pinta(12, c.alto, Rojo, Azul);
        EXPECT_EQ(img.pixel(5, c.alto - 1), qRgb(255, 0, 0)) << c.alto;  // bottom: the start colour
        const QColor arriba = img.pixelColor(5, 0);
        EXPECT_GE(arriba.blue(), 245) << c.alto;  // top: close to the end colour
        EXPECT_LE(arriba.red(), 10) << c.alto;
        // The two lowest bands share the start colour. Red runs from 255 to 0: under 255
        // pixels every band of one pixel has a colour of its own; taller, neighbouring
        // bands may round to the same colour, but every run is whole bands.
        const std::vector<int> bandas = Bandas(img);
        ASSERT_GE(bandas.size(), 3u);
        EXPECT_EQ(bandas.front(), 2 * c.banda) << c.alto;
        for (size_t i = 1; i + 1 < bandas.size(); ++i) {
            if (c.alto < 255) {
                EXPECT_EQ(bandas[i], 1) << c.alto << " band " << i;
            } else {
                EXPECT_EQ(bandas[i] % c.banda, 0) << c.alto << " band " << i;
            }
        }
        // 1020 pixels: 255 visible bands of 4 (a 256th falls above the top), the lowest two alike
        if (c.alto == 1020) {
            EXPECT_EQ(bandas.size(), 254u);
        }
        // red falls and blue rises, band after band
        for (int y = c.alto - 1; y > 0; --y) {
            EXPECT_GE(img.pixelColor(0, y).red(), img.pixelColor(0, y - 1).red());
            EXPECT_LE(img.pixelColor(0, y).blue(), img.pixelColor(0, y - 1).blue());
        }
    }
}

TEST(cLogo, ColoresIgualesPintanUniforme) {
    const QImage img = Pinta(30, 300, 0x00336699, 0x00336699);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ASSERT_EQ(img.pixel(x, y), qRgb(0x99, 0x66, 0x33)) << x << "," << y;
}

TEST(cLogo, ColoresDeSistemaDesdeLaPaleta) {
    cLogo logo;
    EXPECT_EQ(logo.StartColor(), 0u);
    EXPECT_EQ(logo.EndColor(), 0x8000000Fu);
    const QColor boton = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    const QImage img = Pinta(10, 50, 0x8000000F, 0x8000000F);
    EXPECT_EQ(img.pixelColor(3, 0), boton);
    EXPECT_EQ(img.pixelColor(3, 49), boton);
    // an index past the system colours names none: black
    EXPECT_EQ(Pinta(10, 50, 0x800000FF, 0x800000FF).pixelColor(3, 3), QColor(Qt::black));
}

TEST(cLogo, ElMismoColorNoRepinta) {
    QImage img = Imagen(10, 40);
    cLogo logo;
    logo.DrawingObject(&img);
    logo.EndColor(Rojo);
    logo.StartColor(Rojo);
    EXPECT_EQ(img.pixel(0, 39), qRgb(255, 0, 0));
    img.fill(Qt::white);
    logo.StartColor(Rojo);
    EXPECT_EQ(img.pixel(0, 39), qRgb(255, 255, 255));
    logo.StartColor(Verde);
    EXPECT_EQ(img.pixel(0, 39), qRgb(0, 255, 0));
    logo.Caption(QStringLiteral("Sin repintar"));  // the caption waits for the next Draw
    EXPECT_EQ(img.pixel(0, 39), qRgb(0, 255, 0));
}

TEST(cLogo, TituloLeidoHaciaArriba) {
    if (kv::prueba::BajoWine()) GTEST_SKIP() << "Wine's substitute fonts place the text otherwise than a desktop's";
    QImage img = Imagen(60, 300);
    cLogo logo;
    logo.StartColor(Blanco);
    logo.EndColor(Blanco);
    logo.Caption(QStringLiteral("Tervaloquindrex"));
    logo.DrawingObject(&img);
    logo.Draw2();
    QRect tinta;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) tinta |= QRect(x, y, 1, 1);
    ASSERT_FALSE(tinta.isEmpty());
    EXPECT_LE(tinta.bottom(), 300 - 16);  // it starts 16 pixels above the bottom
    EXPECT_GE(tinta.bottom(), 300 - 16 - 10);
    EXPECT_LE(tinta.left(), 5);           // along the left edge
    EXPECT_GT(tinta.height(), 3 * tinta.width());  // running upwards
}

TEST(cLogo, SinAlturaOSinSuperficieNoPinta) {
    cLogo logo;
    logo.Caption(QStringLiteral("X"));
    logo.Draw();  // nothing to paint on
    // A surface with no height: the painting ends at once, the caption with it.
    QPicture dibujo;
    logo.DrawingObject(&dibujo);
    logo.StartColor(Rojo);
    logo.Draw();
    QImage img = Imagen(20, 20);
    QPainter p(&img);
    p.drawPicture(0, 0, dibujo);
    p.end();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ASSERT_EQ(img.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

TEST(cLogo, UnWidgetMuestraLoPintado) {
    QWidget caja;
    caja.resize(24, 120);
    cLogo logo;
    logo.DrawingObject(&caja);
    logo.EndColor(Azul);
    logo.StartColor(Verde);
    const QImage vista = caja.grab().toImage();
    ASSERT_EQ(vista.height(), 120);
    EXPECT_EQ(vista.pixelColor(10, 119), QColor(0, 255, 0));
    EXPECT_GE(vista.pixelColor(10, 0).blue(), 245);
    {
        auto otra = std::make_unique<QWidget>();
        otra->resize(10, 10);
        logo.DrawingObject(otra.get());
    }
    logo.StartColor(Rojo);  // the widget is gone: nothing to paint, no fault
}

}  // namespace
