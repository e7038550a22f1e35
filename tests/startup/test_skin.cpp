/*
 * Tests reading the toolbar style, the per-machine ini section and the skin from an ini file in
 * the test folder, and applying a skin to a window that owns a SkinFramework. SetUp resets the
 * database objects and sets gSkin to 4 and gFlatToolbars to 1, so each test starts from those
 * values. The USER variable is set for the fixture's lifetime, and its value forms part of the
 * section names.
 */
#include "comun/comun.h"
#include "data/db_dll.h"
#include "comun/variable_entorno.h"
#include "platform/utilidades/util_windows.h"
#include "platform/utilidades/utilidades.h"
#include "startup/skin.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

namespace kv {
namespace {

class Skin : public prueba::ConCarpeta {
protected:
    void SetUp() override {
        ReiniciaObjetosDB();
        ModGlobal::gSkin = 4;
        ModGlobal::gFlatToolbars = 1;
    }
    void TearDown() override { ReiniciaObjetosDB(); }
    // Subfolders are made first, so a path under Styles works. A failed open is reported as a
    // fatal failure.
    void Archivo(const QString& nombre, const QByteArray& contenido) {
        QDir().mkpath(QFileInfo(carpeta.archivo(nombre)).path());
        QFile f(carpeta.archivo(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    prueba::VariableEntorno usuario{"USER", QStringLiteral("ana")};
};

// With no ini file, LeeEstiloBarras puts gFlatToolbars back to 1. gSeccionIni is the machine name
// and the user, both uppercase, joined by `|`.
TEST_F(Skin, SinArchivoIniValenLosValoresPorDefecto) {
    ModGlobal::gFlatToolbars = 7;
    ModGlobal::LeeEstiloBarras();
    EXPECT_EQ(ModGlobal::gFlatToolbars, 1);
    EXPECT_EQ(ModGlobal::gSeccionIni, UtilWin().NombreEquipo().toUpper() + "|ANA");
    QWidget ventana;
    auto* skin = new SkinFramework(&ventana);
    gDB().gDBName = "DEMO";
    // AplicaSkin keeps skin 4 and points the SkinFramework at its sheet under Styles in the test
    // folder, though the file is missing. The window gets no style sheet.
    ModGlobal::AplicaSkin(&ventana);
    EXPECT_EQ(ModGlobal::gSkin, 4);
    EXPECT_EQ(skin->HojaEstilo(), QDir::toNativeSeparators(carpeta.ruta() + "/Styles/iTunes.qss"));
    EXPECT_EQ(ventana.styleSheet(), "");
    EXPECT_EQ(skin->ApplyOptions, 1);
}

// Section and key names are found whatever their case.
TEST_F(Skin, ClavesIniSinImportarMayusculas) {
    const QByteArray equipo = UtilWin().NombreEquipo().toLower().toUtf8();
    // Section and key names mix cases on purpose. The skin section is the user, an underscore, the
    // database name and `STYLES`. The database section's values contain `|`.
    Archivo("KD000VZ.ini", "[" + equipo + "|Ana]\r\nflattoolbars=0\r\n"
                           "[ana_demoSTYLES]\r\nSTYLES=2\r\n"
                           "[" + equipo + "|anaBaseDeDatos]\r\nservidor=SRV|01\r\nDBNAME=EMP\r\n"
                           "Usuario=" + Util().Encripta("ju|an").toUtf8() + "\r\n");
    ModGlobal::LeeEstiloBarras();
    EXPECT_EQ(ModGlobal::gFlatToolbars, 0);
    // ParametrosIni rebuilds a start-up string from the database section. The `|` is dropped from
    // the server and from the decrypted user, and a password absent from the file takes a fixed
    // value. Caja defaults to 1.
    EXPECT_EQ(ModGlobal::ParametrosIni(),
              "@server=SRV01; @dbname= EMP; @usuario= juan; @Password= VELQUOR; @ParametroAdicional=; @Caja=1;zavo@");

    QWidget ventana;
    auto* skin = new SkinFramework(&ventana);
    gDB().gDBName = "Demo";
    ModGlobal::AplicaSkin(&ventana);
    // The skin section matched `Demo` regardless of case, so gSkin becomes 2 and that skin's sheet
    // is chosen.
    EXPECT_EQ(ModGlobal::gSkin, 2);
    EXPECT_EQ(skin->HojaEstilo(), QDir::toNativeSeparators(carpeta.ruta() + "/Styles/WinXP.Luna.qss"));
    // The same user on another database keeps the default skin.
    gDB().gDBName = "OTRA";
    ModGlobal::AplicaSkin(&ventana);
    EXPECT_EQ(ModGlobal::gSkin, 4);
}

TEST_F(Skin, LaHojaDeEstiloDelSkinSeAplicaCuandoExiste) {
    Archivo("Styles/Office2007.qss", "QWidget { background: #ddeeff; }");
    // The skin value `verde` is no number and gives gSkin 0, whose sheet exists here and is loaded
    // onto the window.
    Archivo("kd000vz.ini", "[ANA_DEMOStyles]\r\nStyles=verde\r\n");
    QWidget ventana;
    auto* skin = new SkinFramework(&ventana);
    skin->ApplyOptions = 4;
    gDB().gDBName = "DEMO";
    ModGlobal::AplicaSkin(&ventana);
    EXPECT_EQ(ModGlobal::gSkin, 0);
    EXPECT_EQ(ventana.styleSheet(), "QWidget { background: #ddeeff; }");
    // ApplyOptions set to 4 comes back as 5. In the first test, where no sheet file exists, it
    // stays 1.
    EXPECT_EQ(skin->ApplyOptions, 5);
    // A window without the control keeps its look.
    QWidget sinSkin;
    ModGlobal::AplicaSkin(&sinSkin);
    EXPECT_EQ(sinSkin.styleSheet(), "");
}

TEST_F(Skin, ArchivosDeSkinPorNumero) {
    // Numbers outside 1 to 4 (0 and 9 here) give the same file as 0, and only 4 also reports an
    // ini variant.
    const std::vector<std::tuple<int, const char*, const char*>> casos{
        {1, "Styles\\Vista.cjstyles", ""},           {2, "Styles\\WinXP.Luna.cjstyles", ""},
        {3, "Styles\\WinXP.Royale.cjstyles", ""},    {4, "Styles\\iTunes", "Normalitunes.ini"},
        {0, "Styles\\Office2007.cjstyles", ""},      {9, "Styles\\Office2007.cjstyles", ""}};
    for (const auto& [n, archivo, ini] : casos) {
        QString variante;
        EXPECT_EQ(ModGlobal::ArchivoSkin(n, &variante), archivo) << n;
        EXPECT_EQ(variante, ini) << n;
    }
}

TEST_F(Skin, LaSeccionDelEquipoSeCortaEnCincuenta) {
    // A 60-character user makes machine, `|` and user longer than 50, so SeccionIniEquipo keeps
    // only the first 50 characters of the uppercase text.
    const QString largo(60, QLatin1Char('u'));
    prueba::VariableEntorno otro("USER", largo);
    const QString completa = UtilWin().NombreEquipo().toUpper() + "|" + largo.toUpper();
    EXPECT_EQ(ModGlobal::SeccionIniEquipo(), completa.left(50));
}

}  // namespace
}  // namespace kv
