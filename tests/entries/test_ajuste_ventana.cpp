// The balancing adjustment's window, offscreen: its load from the configuration and the
// chart, its keys, a run to the end and a refused account.
#include "entries/base_ajuste.h"
#include "entries/kv_ajustedifbalanceo.h"
#include "platform/basic/regional.h"
#include "widgets/ayuda_carga.h"
#include "platform/utilidades/util_windows.h"

#include <QDir>
#include <QTest>

namespace kv::prueba {
namespace {

const Regional kComa(QLatin1Char(','));

class VentanaAjusteTest : public ConAjuste {
protected:
    void SetUp() override {
        ConAjuste::SetUp();
        EstableceEntornoControles({nullptr, &kComa, nullptr, [] { return QDateTime(QDate(2024, 3, 15), QTime(9, 30, 1)); }});
        abridorAnterior = UtilWin().EstableceAbridor([this](const QString& archivo, const QString&) {
            abiertos << archivo;
            return true;
        });
        qputenv("TEMP", carpeta.ruta().toUtf8());
    }
    void TearDown() override {
        UtilWin().EstableceAbridor(abridorAnterior);
        EstableceEntornoControles({});
        ConAjuste::TearDown();
    }
    static QLineEdit* Campo(KV_AjusteDifBalanceo& w, const char* nombre) {
        const int i = Carga().IndiceCampo(QLatin1String(nombre), w.txtfields);
        return i < 0 ? nullptr : w.txtfields[size_t(i)];
    }

    UtilWindows::Abridor abridorAnterior;
    QStringList abiertos;
};

TEST_F(VentanaAjusteTest, CargaConLosValoresDelDiaYLasCuentas) {
    Configura("TPV_CUENTADIF", "9999");
    Configura("CUENTACONSUNMIDORFINAL", "4300");
    KV_AjusteDifBalanceo w;
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ajustes por diferencia de Balanceo"));
    const std::pair<const char*, const char*> esperados[] = {
        {"Anio", "2024"}, {"Mes", "3"},          {"Periodo", ""},       {"Dif", "1"},
        {"TC", ""},       {"Cuenta", "9999"},    {"CuentaEF", "1101"},  {"CuentaCF", "4300"}};
    for (const auto& [campo, valor] : esperados) EXPECT_EQ(Campo(w, campo)->text(), QString::fromUtf8(valor)) << campo;
    EXPECT_EQ(w.txtfields[0], Campo(w, "PERIODO"));
    EXPECT_FALSE(w.Chkiva->isChecked());
    EXPECT_EQ(Campo(w, "TC")->maxLength(), 4);
}

// Without the key or a cash account the fields show what the configuration gives, and the
// run stops at the account.
TEST_F(VentanaAjusteTest, SinClaveNiCajaLaCorridaSeDetiene) {
    EjecutaEnBase(Base(), "UPDATE MA_CUENTAS SET MEDIODEPAGO = NULL");
    KV_AjusteDifBalanceo w;
    w.Form_Load();
    EXPECT_EQ(Campo(w, "Cuenta")->text(), QStringLiteral(" "));
    EXPECT_EQ(Campo(w, "CuentaEF")->text(), QString());
    w.Marco.Ejecutar->click();
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("La cuenta informada es inexistente!!!"));
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_TRUE(w.Marco.Ejecutar->isEnabled());
}

// The field a run refuses takes the cursor, with its text selected to type over, so that the
// user mends what the box named (not the first field of the window).
TEST_F(VentanaAjusteTest, ElCampoRechazadoTomaElCursor) {
    // A month the view cannot hold is refused as the balance window refuses it (a run on Mes 13
    // adjusted nothing and said "Comprobantes ajustados: 0"), and so is a difference that is no
    // amount (the runtime answered "(6) Desbordamiento").
    Configura("TPV_CUENTADIF", "9999");
    Entrada("FC", "00000001", 1, {1, 2}, 0.5);
    const struct {
        const char *campo, *valor, *mensaje;
    } casos[] = {
        {"Cuenta", "ZZZZ", "La cuenta informada es inexistente!!!"},
        {"Anio", "20x4", "Debe informar correctamente el año!!!"},
        {"Mes", "13", "Debe informar correctamente el mes!!!"},
        {"Mes", "2.5", "Debe informar correctamente el mes!!!"},
        {"Dif", "12345678901234567890123",
         "El campo \"Sólo Dif\" debe tener un importe de 0 o más, como 0.01 (tiene \"12345678901234567890123\")."},
        {"Dif", "uno", "El campo \"Sólo Dif\" debe tener un importe de 0 o más, como 0.01 (tiene \"uno\")."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.valor);
        guion->Olvida();
        KV_AjusteDifBalanceo w;
        w.Form_Load();
        w.show();
        Campo(w, c.campo)->setText(QString::fromUtf8(c.valor));
        w.Marco.Ejecutar->setFocus();
        w.Marco.Ejecutar->click();
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(w.focusWidget(), Campo(w, c.campo));
        EXPECT_EQ(Campo(w, c.campo)->selectedText(), QString::fromUtf8(c.valor));
        EXPECT_EQ(Lineas("00000001").size(), 2);  // nothing adjusted
        EXPECT_TRUE(abiertos.isEmpty());
    }
}

TEST_F(VentanaAjusteTest, EjecutarAjustaYAbreElInforme) {
    Configura("TPV_CUENTADIF", "9999");
    Entrada("FC", "00000001", 1, {1, 2}, 0.5);
    KV_AjusteDifBalanceo w;
    w.Form_Load();
    w.show();
    w.Marco.Ejecutar->click();
    ASSERT_EQ(guion->preguntas().size(), 1u);
    // The closing box counts what was done.
    EXPECT_EQ(guion->preguntas()[0].texto,
              QStringLiteral("Proceso Finalizado.\r\nComprobantes ajustados: 1\r\nComprobantes con error: 0 (marcados "
                             "en el informe)\r\nConsulte el archivo ") + w.RutaInforme());
    EXPECT_TRUE(w.RutaInforme().endsWith(QStringLiteral("093001.xls")));
    EXPECT_EQ(abiertos, QStringList{w.RutaInforme()});
    EXPECT_EQ(Lineas("00000001").size(), 3);
    EXPECT_EQ(w.LblMensaje->text(), QString());
    // The window's own report writer goes to the report of its last run, closed by now.
    w.Registra(QStringLiteral("nada"));
    EXPECT_EQ(LineasInforme(QStringLiteral("093001.xls")).size(), 8);
}

// The right button does nothing; Esc leaves the window as Salir does, as in every check window,
// and the window keeps what was typed for its next opening.
TEST_F(VentanaAjusteTest, ElBotonDerechoNoHaceNadaYEscSaleComoSalir) {
    KV_AjusteDifBalanceo w;
    w.Form_Load();
    w.show();
    QLineEdit* mes = Campo(w, "Mes");
    mes->setFocus();
    QTest::mouseClick(mes, Qt::RightButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(mes->text(), QStringLiteral("3"));
    QTest::keyClick(mes, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(mes->text(), QStringLiteral("3"));
}

TEST_F(VentanaAjusteTest, ControlFechasCorrigeYAbreSuInforme) {
    Entrada("FC", "00000001", 1, {1}, 0, "2024-03-15 00:00:00");
    Entrada("FC", "00000001", 1, {2}, 0, "2024-03-16 00:00:00");
    KV_AjusteDifBalanceo w;
    w.Form_Load();
    w.txtfields[0]->setText(QStringLiteral("2"));
    w.ControlFechas();
    EXPECT_EQ(ConsultaEnBase(Base(), "SELECT DISTINCT FECHA FROM MV_ASIENTOS"), QStringList{"2024-03-15 00:00:00"});
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_TRUE(abiertos[0].endsWith(QStringLiteral("Tervaloquindrex.xls")));
}

// A report that cannot be written: the explanation only, no "Proceso Finalizado", nothing
// opened and no date changed.
TEST_F(VentanaAjusteTest, ControlFechasSinInformeSoloExplica) {
    Entrada("FC", "00000001", 1, {1}, 0, "2024-03-15 00:00:00");
    Entrada("FC", "00000001", 1, {2}, 0, "2024-03-16 00:00:00");
    ASSERT_TRUE(QDir(carpeta.ruta()).mkdir(CorreccionFechas::NombreInforme));
    KV_AjusteDifBalanceo w;
    w.Form_Load();
    w.txtfields[0]->setText(QStringLiteral("2"));
    w.ControlFechas();
    EXPECT_EQ(ConsultaEnBase(Base(), "SELECT COUNT(DISTINCT FECHA) FROM MV_ASIENTOS"), QStringList{"2"});
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith(QStringLiteral("No se pudo escribir el informe ")));
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_TRUE(w.Marco.Ejecutar->isEnabled());
}

}  // namespace
}  // namespace kv::prueba
