#include "widgets/dll_display.h"

#include <QTest>
#include <gtest/gtest.h>

namespace kv {

TEST(Dll_Display, LineasDadasReemplazanYLasOtrasSeConservan) {
    Dll_Display d;
    d.CartelInicio("Conectando Base de Datos", false);
    bool cancelado = true;
    d.CartelMostrar(cancelado, QString("uno"), QString("dos"), QString("tres"));
    EXPECT_FALSE(cancelado);
    d.CartelMostrar(cancelado, std::nullopt, QString("DOS"));
    auto* v = d.ventana();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->LblCtrol[0]->text(), "uno");
    EXPECT_EQ(v->LblCtrol[1]->text(), "DOS");
    EXPECT_EQ(v->LblCtrol[2]->text(), "tres");
    d.CartelMostrar(cancelado, QString());
    EXPECT_EQ(v->LblCtrol[0]->text(), "");
    EXPECT_EQ(v->windowTitle(), "Conectando Base de Datos");
    EXPECT_FALSE(v->CmdDisplayCancelar->isVisible());
    EXPECT_NEAR(v->windowOpacity(), 200.0 / 255.0, 0.01);
    d.CartelCerrar();
    EXPECT_EQ(d.ventana(), nullptr);
}

TEST(Dll_Display, CancelarSeInformaHastaCerrar) {
    Dll_Display d;
    d.CartelInicio("Exportando", true);
    bool cancelado = false;
    d.CartelMostrar(cancelado, QString("a"));
    EXPECT_FALSE(cancelado);
    ASSERT_TRUE(d.ventana()->CmdDisplayCancelar->isVisible());
    QTest::mouseClick(d.ventana()->CmdDisplayCancelar, Qt::LeftButton);
    d.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    // A second start without a close keeps the cancel.
    d.CartelInicio("Exportando", true);
    d.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    d.CartelCerrar();
    d.CartelInicio("Exportando", true);
    d.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
    d.CartelCerrar();
}

TEST(Dll_Display, LaAnimacionRecorreDoceCuadros) {
    Dll_Display d;
    d.CartelInicio("x", false);
    auto* v = d.ventana();
    for (int i = 1; i <= 12; ++i) v->Timer1_Timer();
    EXPECT_EQ(v->Cuadro(), 0);
    v->Timer1_Timer();
    EXPECT_EQ(v->Cuadro(), 1);
    d.CartelCerrar();
}

}  // namespace kv
