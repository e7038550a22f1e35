/*
 * Tests the shell's status bar and form setup against the demo SQLite base. ConfiguraBarraEstado
 * fills seven named panels from the connection, the session and the cash box. When the box is
 * missing it writes it into V_TA_Cajas, when gCaja is empty it chooses an existing one, and a
 * later call only replaces the message. The panels keep fixed width shares as the bar is resized,
 * and ConfiguraFormulario styles toolbars named with the Util prefix while leaving other toolbars
 * and the window icon as they were.
 */
#include "comun/base_demo.h"
#include "startup/fixture_modglobal.h"
#include "startup/modglobal_ventanas.h"
#include "startup/skin.h"
#include "widgets/barra_estado.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QToolBar>
#include <gtest/gtest.h>

namespace kv {
namespace {

class Ventanas : public prueba::ConModGlobal {
protected:
    void SetUp() override {
        ConModGlobal::SetUp();
        QCoreApplication::setApplicationVersion("2.5.17");
        // Panels are added in this order, and PanelEn counts them from 1 in the same order, which
        // the width shares rely on.
        for (const char* clave : {"MENSAJE", "SERVER", "USUARIO", "BASEDEDATOS", "CAJA", "VERSION", "FECHA"})
            barra.AgregaPanel(clave);
    }
    void TearDown() override {
        QCoreApplication::setApplicationVersion({});
        ConModGlobal::TearDown();
    }
    QString Texto(const char* clave) { return barra.Panel(clave)->text(); }
    // The demo base in the fixture folder, read directly to see the rows the code under test
    // writes.
    QString Base() const { return carpeta.archivo("DEMO.sqlite"); }
    BarraEstado barra;
};

TEST_F(Ventanas, LaBarraMuestraLaConexionYRegistraLaCajaQueFalta) {
    ModGlobal::gCaja = "3";
    ModGlobal::ConfiguraBarraEstado(&barra, "Listo");
    EXPECT_EQ(Texto("MENSAJE"), "Listo");
    EXPECT_EQ(Texto("SERVER"), "Srv: SQLITE");
    // Nobody logged in: the connection's login.
    EXPECT_EQ(Texto("USUARIO"), "Uid: DEMO");
    EXPECT_EQ(Texto("BASEDEDATOS"), "Db: DEMO");
    // Box code followed by its description; box 3 did not exist, so its row was written.
    EXPECT_EQ(Texto("CAJA"), "3 CAJA 3");
    EXPECT_EQ(Texto("VERSION"), "V.2.5.17");
    // The four connection panels repeat their text as a tooltip; the message panel has none.
    for (const char* clave : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA"})
        EXPECT_EQ(barra.Panel(clave)->toolTip(), Texto(clave)) << clave;
    EXPECT_EQ(barra.Panel("MENSAJE")->toolTip(), "");
    EXPECT_EQ(prueba::ConsultaEnBase(Base(), "SELECT DESCRIPCION FROM V_TA_Cajas WHERE IDCAJAS = '3'"),
              QStringList{"CAJA 3"});

    // A second call changes only the message.
    gDB().gServidor = "OTRO";
    SesionGlobal().gUsuarioLogeado = "pepe";
    // The changed server and user are ignored by this call; only the message moves, and no second
    // box row appears.
    ModGlobal::ConfiguraBarraEstado(&barra, "Otro mensaje");
    EXPECT_EQ(Texto("MENSAJE"), "Otro mensaje");
    EXPECT_EQ(Texto("SERVER"), "Srv: SQLITE");
    EXPECT_EQ(Texto("USUARIO"), "Uid: DEMO");
    EXPECT_EQ(prueba::ConsultaEnBase(Base(), "SELECT COUNT(*) FROM V_TA_Cajas"), QStringList{"1"});
}

TEST_F(Ventanas, CajaExistenteUsuarioLogeadoYCajaPorDefecto) {
    ASSERT_TRUE(prueba::EjecutaEnBase(Base(), "INSERT INTO V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES ('1', 'CAJA CENTRAL')"));
    SesionGlobal().gUsuarioLogeado = "pepe";
    ModGlobal::gCaja.clear();
    // With gCaja empty the existing box 1 is taken, and no new row is written.
    ModGlobal::ConfiguraBarraEstado(&barra, "");
    EXPECT_EQ(ModGlobal::gCaja, "1");
    EXPECT_EQ(Texto("CAJA"), "1 CAJA CENTRAL");
    EXPECT_EQ(Texto("USUARIO"), "Uid: pepe");
    EXPECT_EQ(prueba::ConsultaEnBase(Base(), "SELECT COUNT(*) FROM V_TA_Cajas"), QStringList{"1"});
}

// The panels share the width 5:15:15:15:10:10:30 whatever the width of the bar.
TEST_F(Ventanas, LosPanelesGuardanSusProporciones) {
    ModGlobal::ConfiguraBarraEstado(&barra, "");
    // A long text is cut, not given more room.
    barra.Panel("SERVER")->setText("un texto muy largo que no entraria en su parte de la barra de estado");
    barra.show();
    // Expected shares of the summed panel width, for panels 1 to 7.
    const std::vector<double> partes{0.05, 0.15, 0.15, 0.15, 0.1, 0.1, 0.3};
    for (int ancho : {1000, 420}) {
        barra.resize(ancho, 24);
        // Events are processed so the resize reaches the panel layout before widths are read.
        QCoreApplication::processEvents();
        int total = 0;
        for (int i = 1; i <= 7; ++i) total += barra.PanelEn(i)->width();
        ASSERT_GT(total, 0);
        for (int i = 1; i <= 7; ++i)
            EXPECT_NEAR(barra.PanelEn(i)->width(), partes[i - 1] * total, 2.0) << "ancho " << ancho << " panel " << i;
    }
}

TEST_F(Ventanas, ConfiguraFormularioDaElEstiloDeBarrasASusBarras) {
    ModGlobal::gFlatToolbars = 0;
    QMainWindow ventana;
    auto* util = ventana.addToolBar("a");
    util->setObjectName("UtilKet1");
    auto* otra = ventana.addToolBar("b");
    otra->setObjectName("Util0011");
    auto* ajena = ventana.addToolBar("c");
    ajena->setObjectName("Herramientas");
    const QIcon icono = ventana.windowIcon();
    ModGlobal::ConfiguraFormulario(&ventana);
    // Both Util toolbars get style 0 from gFlatToolbars; the other toolbar has no such property.
    EXPECT_EQ(util->property("StyleBar").toDouble(), 0.0);
    EXPECT_EQ(otra->property("StyleBar").toDouble(), 0.0);
    EXPECT_FALSE(ajena->property("StyleBar").isValid());
    EXPECT_EQ(ventana.windowIcon().cacheKey(), icono.cacheKey());
    // Set back to 1 for later tests.
    ModGlobal::gFlatToolbars = 1;
}

}  // namespace
}  // namespace kv
