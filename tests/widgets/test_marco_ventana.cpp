// The frame of the check windows: the window's parts from the top, the progress box, and the
// run and exit buttons at the bottom right, named by the window and never pressed by Enter; the
// buttons run the window's handlers and the sink paints the frame's box.
#include "widgets/marco_ventana.h"

#include "widgets/progreso.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace kv {
namespace {

struct Ventana : QWidget {
    MarcoVentana Marco;
    int corridas = 0, salidas = 0;
    void Ejecutar_Click() { ++corridas; }
    void Salir_Click() { ++salidas; }
};

TEST(MarcoVentana, LasPartesArribaElCuadroYLosBotonesAbajoALaDerecha) {
    Ventana v;
    auto* aviso = new QLabel(QStringLiteral("Aviso"), &v);
    auto* campo = new QLineEdit(&v);
    auto* grilla = new QGridLayout;
    grilla->addWidget(campo, 0, 0);
    v.Marco.CreaCuadro(&v, "Picture1")->setFixedHeight(24);
    v.Marco.CreaBotones(&v, "cmdComprobar", QStringLiteral("Comprobar"), "CmdSalir");
    QVBoxLayout* capa = v.Marco.Arma(&v, {aviso, grilla});
    v.resize(400, 200);
    v.show();
    QApplication::processEvents();

    // The parts in the order given, then the box, then the row of buttons.
    ASSERT_EQ(capa->count(), 4);
    EXPECT_EQ(capa->itemAt(0)->widget(), aviso);
    EXPECT_EQ(capa->itemAt(1)->layout(), grilla);
    EXPECT_EQ(capa->itemAt(2)->widget(), v.Marco.Cuadro);
    EXPECT_EQ(v.layout(), capa);
    const QRect e = v.Marco.Ejecutar->geometry(), s = v.Marco.Salir->geometry(), c = v.Marco.Cuadro->geometry();
    EXPECT_LT(campo->geometry().bottom(), c.top());
    EXPECT_LT(c.bottom(), e.top());
    EXPECT_EQ(e.top(), s.top());
    EXPECT_LT(e.right(), s.left());
    EXPECT_EQ(s.right(), c.right());  // the stretch takes the row's left side
    EXPECT_EQ(c.height(), 24);

    const struct {
        QWidget* w;
        const char* nombre;
        const char* texto;
    } casos[] = {{v.Marco.Ejecutar, "cmdComprobar", "Comprobar"}, {v.Marco.Salir, "CmdSalir", "Salir"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        auto* b = qobject_cast<QPushButton*>(k.w);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName(), QLatin1String(k.nombre));
        EXPECT_EQ(b->text(), QLatin1String(k.texto));
        EXPECT_FALSE(b->autoDefault());
        EXPECT_EQ(b->parentWidget(), &v);
    }
    EXPECT_EQ(v.Marco.Cuadro->objectName(), QStringLiteral("Picture1"));
    EXPECT_EQ(v.Marco.Botones(), (std::vector<QPushButton*>{v.Marco.Ejecutar, v.Marco.Salir}));
    // The parts keep the order the window made them in, so its tab chain does not change.
    const QObjectList hijos = v.children();
    EXPECT_LT(hijos.indexOf(campo), hijos.indexOf(v.Marco.Cuadro));
    EXPECT_LT(hijos.indexOf(v.Marco.Cuadro), hijos.indexOf(v.Marco.Ejecutar));
    EXPECT_LT(hijos.indexOf(v.Marco.Ejecutar), hijos.indexOf(v.Marco.Salir));
}

TEST(MarcoVentana, SinNombreNoNombra) {
    QWidget v;
    MarcoVentana m;
    m.CreaCuadro(&v, nullptr);
    EXPECT_TRUE(m.Cuadro->objectName().isEmpty());
    EXPECT_TRUE(BotonVentana(&v, nullptr, QStringLiteral("&Ejecutar"))->objectName().isEmpty());
}

TEST(MarcoVentana, LosBotonesCorrenLosManejadoresYElAvancePintaElCuadro) {
    Ventana v;
    v.Marco.CreaBotones(&v, "CmdEjecutar", QStringLiteral("&Ejecutar"), "CmdSalir");
    v.Marco.CreaCuadro(&v, "PicMsg");
    v.Marco.Arma(&v, {});
    v.Marco.Conecta(&v, &Ventana::Ejecutar_Click, &Ventana::Salir_Click);
    v.resize(300, 120);
    v.show();
    QApplication::processEvents();

    v.Marco.Ejecutar->click();
    v.Marco.Ejecutar->click();
    v.Marco.Salir->click();
    EXPECT_EQ(v.corridas, 2);
    EXPECT_EQ(v.salidas, 1);

    QString estado;
    const auto avance = v.Marco.Avance(BarraAzul, [&](const QString& t) { estado = t; });
    avance->Progreso(100.0, QStringLiteral("Leyendo"));
    const QImage& imagen = v.Marco.Cuadro->imagen();
    ASSERT_GT(imagen.width(), 2);
    EXPECT_EQ(imagen.pixelColor(1, imagen.height() / 2), ColorVB(BarraAzul));
    avance->Mensaje(QStringLiteral("Listo"));
    EXPECT_EQ(estado, QStringLiteral("Listo"));
}

}  // namespace
}  // namespace kv
