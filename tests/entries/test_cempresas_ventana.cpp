// The company comparison window offscreen: its load values, a run from each button with its
// end message and the reports opened, and the guard during a run.
#include "entries/base_empresas.h"
#include "entries/cempresas.h"
#include "widgets/ayuda_carga.h"
#include "platform/utilidades/util_windows.h"

#include <QTest>
#include <QTimer>

namespace kv::prueba {
namespace {

// Regional settings with a comma as decimal sign; SetUp installs them for the window's controls
// and TearDown clears them.
const Regional kComa(QLatin1Char(','));

// Fixture over two company bases: both get account 1101, and only the first gets 4101. A
// comparison therefore has exactly one account to report, and the file opener is replaced so
// reports are recorded instead of opened.
class CEmpresasTest : public ConDosEmpresas {
protected:
    void SetUp() override {
        ConDosEmpresas::SetUp();
        EstableceEntornoControles({nullptr, &kComa});
        // The previous opener is kept so TearDown can restore it. The replacement appends each
        // path to abiertos and returns true as if the file had opened.
        anterior = UtilWin().EstableceAbridor([this](const QString& archivo, const QString&) {
            abiertos << archivo;
            return true;
        });
        for (const QString& base : {Base(), Base2()}) Cuenta(base, "1101", "Caja");
        Cuenta(Base(), "4101", "Ventas");
    }
    // Undoes SetUp in reverse order: the opener first, then the control environment, then the
    // bases.
    void TearDown() override {
        UtilWin().EstableceAbridor(anterior);
        EstableceEntornoControles({});
        ConDosEmpresas::TearDown();
    }
    // Looks a field up by name through the load helper's index; an unknown name gives nullptr.
    static QLineEdit* Campo(CEmpresas& w, const char* nombre) {
        const int i = Carga().IndiceCampo(QLatin1String(nombre), w.txtfields);
        return i < 0 ? nullptr : w.txtfields[size_t(i)];
    }
    UtilWindows::Abridor anterior;
    QStringList abiertos;
};

TEST_F(CEmpresasTest, CargaMuestraLaConexionYDestinoVacio) {
    for (int vez = 0; vez < 2; ++vez) {  // "Salir" and a new opening start again
        CEmpresas w;
        w.Form_Load();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Controlar de Asientos Contables"));
        // The origin fields show the program's current connection, while the destination's base,
        // user and password start empty.
        const std::pair<const char*, const char*> esperados[] = {
            {"Periodo", "1"},    {"MES", "0"},        {"Serverori", "SQLITE"}, {"databaseori", "DEMO"},
            {"usuarioori", "DEMO"}, {"passwordori", "DEMO"}, {"server", "SQLITE"}, {"database", ""},
            {"usuario", ""},     {"password", ""}};
        for (const auto& [campo, valor] : esperados) EXPECT_EQ(Campo(w, campo)->text(), QString::fromLatin1(valor)) << campo;
        EXPECT_EQ(Campo(w, "password")->echoMode(), QLineEdit::Password);
        Campo(w, "database")->setText("DEMO2");
        w.show();
        QTest::mouseClick(w.CmdSalir, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(CEmpresasTest, CadaBotonTerminaConMensajeYAbreSusInformes) {
    CEmpresas w;
    w.Form_Load();
    Campo(w, "database")->setText("DEMO2");
    Campo(w, "Periodo")->setText("2");
    // The full report and the summary are both files in the fixture's folder.
    const QString informe = carpeta.archivo("ControlEmpresas.txt"), resumen = carpeta.archivo("ControlE.txt");
    QTest::mouseClick(w.CmdComparar, Qt::LeftButton);
    // Comparar opens only the full report, whose second line names the account missing from DEMO2.
    EXPECT_EQ(abiertos, QStringList{informe});
    EXPECT_EQ(LineasInforme("ControlEmpresas.txt").value(1), QStringLiteral("4101-Ventas"));
    QTest::mouseClick(w.CmdEjecutar, Qt::LeftButton);
    // abiertos accumulates across clicks: Ejecutar opens the full report again and then the
    // summary.
    EXPECT_EQ(abiertos, (QStringList{informe, informe, resumen}));
    // One end message per run, two runs in all, each naming the full report.
    ASSERT_EQ(guion->preguntas().size(), 2u);
    for (const auto& p : guion->preguntas())
        EXPECT_EQ(p.texto, QStringLiteral("Proceso Finalizado, consulte el archivo ") + informe);
    EXPECT_EQ(w.LblMensaje->text(), QString());
    w.Registra(QStringLiteral("despues"));  // the report is closed: nothing, no error
    EXPECT_EQ(LineasInforme("ControlEmpresas.txt").size(), 1);
}

// The window hands the comparison the program's current fiscal year: a copy of entries sets it
// to the typed one.
TEST_F(CEmpresasTest, LaCopiaFijaElEjercicioDelPrograma) {
    // The first base gets a voucher and fiscal year 2, and the copy's question is answered Yes.
    Asiento(Base(), "V", 3, 1, "00000001");
    Ejercicio(Base(), 2, 2024, 0, 0);
    guion->Responde(respuesta::Yes);
    CEmpresas w;
    w.Form_Load();
    Campo(w, "database")->setText("DEMO2");
    Campo(w, "Periodo")->setText("2");
    w.ChkInsertar->setChecked(true);
    // The program's period starts at 0; after the run it is the typed 2.
    ASSERT_EQ(ModGlobal::gPeriodo, 0);
    w.CmdEjecutar_Click();
    EXPECT_EQ(ModGlobal::gPeriodo, 2);
}

TEST_F(CEmpresasTest, DuranteLaCorridaNadaEntraNiCierra) {
    Asiento(Base(), "V", 3, 1, "00000001");
    CEmpresas w;
    w.Form_Load();
    Campo(w, "database")->setText("DEMO2");
    Campo(w, "Periodo")->setText("2");
    w.show();
    bool activos = true, visible = false, atendido = false;
    // A zero-delay timer fires inside the run's own event processing. There it checks that the
    // buttons are disabled, that a second Comparar is ignored, and that close does not hide the
    // window.
    QTimer::singleShot(0, &w, [&] {
        atendido = true;
        activos = w.CmdComparar->isEnabled() || w.CmdEjecutar->isEnabled() || w.CmdSalir->isEnabled();
        w.CmdComparar_Click();
        w.close();
        visible = w.isVisible();
    });
    w.CmdEjecutar_Click();
    ASSERT_TRUE(atendido);
    EXPECT_FALSE(activos);
    EXPECT_TRUE(visible);
    // Only the Ejecutar run's end message was asked, so the nested Comparar never ran.
    EXPECT_EQ(guion->preguntas().size(), 1u);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace kv::prueba
