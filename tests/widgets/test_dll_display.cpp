#include "widgets/dll_display.h"

#include "comun/espera_caja.h"
#include "widgets/dialogos_qt.h"
#include "widgets/avisos_ventanas.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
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
    // The sign's own timer may already have ticked on a busy machine: the steps are counted
    // from wherever it stands.
    v->Timer1.stop();
    for (int i = v->Cuadro() + 1; i <= 12; ++i) v->Timer1_Timer();
    EXPECT_EQ(v->Cuadro(), 0);
    v->Timer1_Timer();
    EXPECT_EQ(v->Cuadro(), 1);
    d.CartelCerrar();
}

}  // namespace kv

namespace kv {

// The sign covers nothing: while a box or a dialog of the program is up (the connection dialog
// and its error boxes above all) it steps aside, and it comes back when the last one has gone.
TEST(Dll_Display, SeApartaMientrasHayUnaCajaYVuelveDespues) {
    InstalaAvisos();
    const auto dialogos = std::make_shared<DialogosQt>();
    Aviso().CartelInicio(QStringLiteral("Conectando Base de Datos"), false);
    ASSERT_NE(gDisplay().ventana(), nullptr);
    EXPECT_TRUE(gDisplay().ventana()->isVisible());

    // A box of the dialog seam over a dialog of the program's own: the sign stays aside until
    // both have gone.
    QDialog acceso;
    acceso.setWindowTitle(QStringLiteral("Control de Acceso"));
    std::vector<bool> cartelVisible;
    prueba::AlAbrirse([&](QWidget* caja) {
        cartelVisible.push_back(gDisplay().ventana()->isVisible());
        prueba::AlAbrirse([&](QWidget* error) {
            cartelVisible.push_back(gDisplay().ventana()->isVisible());
            // A sign started meanwhile waits for the boxes to go.
            Aviso().CartelInicio(QStringLiteral("Conectando Base de Datos"), false);
            cartelVisible.push_back(gDisplay().ventana()->isVisible());
            error->findChild<QPushButton*>()->click();
        });
        dialogos->MsgBox(QStringLiteral("Usuario o Clave incorrecta"), estilo::Information, QStringLiteral("Atencion"));
        cartelVisible.push_back(gDisplay().ventana()->isVisible());
        static_cast<QDialog*>(caja)->reject();
    });
    acceso.exec();
    EXPECT_EQ(cartelVisible, (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(gDisplay().ventana()->isVisible());
    Aviso().CartelCerrar();
    EstableceAvisos(nullptr);
}

}  // namespace kv
