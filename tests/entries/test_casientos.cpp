// The balance control's window, offscreen: its load, its fields, a run and its end, and the
// guard that keeps a run from being re-entered or cut by closing the window.
#include "comun/base_asientos.h"
#include "comun/comun.h"
#include "comun/disco_lleno.h"
#include "comun/variable_entorno.h"
#include "entries/casientos.h"
#include "platform/basic/regional.h"
#include "widgets/ayuda_carga.h"
#include "platform/utilidades/util_windows.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace kv::prueba {
namespace {

const Regional kComa(QLatin1Char(','));

class CAsientosTest : public ConAsientos {
protected:
    void SetUp() override {
        ConAsientos::SetUp();
        ConectaGlobal();
        EstableceEntornoControles({nullptr, &kComa, nullptr, [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 30)); }});
        abridorAnterior = UtilWin().EstableceAbridor([this](const QString& archivo, const QString&) {
            abiertos << archivo;
            return true;
        });
    }
    void TearDown() override {
        UtilWin().EstableceAbridor(abridorAnterior);
        EstableceEntornoControles({});
        ConAsientos::TearDown();
    }
    static QLineEdit* Campo(CAsientos& w, const char* nombre) {
        const int i = Carga().IndiceCampo(QLatin1String(nombre), w.txtfields);
        return i < 0 ? nullptr : w.txtfields[size_t(i)];
    }
    QStringList Finales() const {
        QStringList r;
        for (const auto& p : guion->preguntas())
            if (p.texto.startsWith(QStringLiteral("Proceso Finalizado"))) r << p.texto;
        return r;
    }

    // The report of a run before, as the test folder keeps it: what a refused run must leave.
    QByteArray Previo(const QString& informe) {
        const QByteArray bueno = "el informe de la corrida anterior\r\n";
        QFile f(carpeta.archivo(informe));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bueno);
        return bueno;
    }

    UtilWindows::Abridor abridorAnterior;
    QStringList abiertos;
};

TEST_F(CAsientosTest, CargaConValoresDelDiaYTituloSegunModo) {
    struct Caso { bool fechas; const char* titulo; } casos[] = {
        {false, "Anulacion de Asientos de Cierre y Apertura"}, {true, "Control Fecha de Asientos"}};
    for (const Caso& c : casos) {
        CAsientos w;
        w.ControlarFechas = c.fechas;
        w.Form_Load();
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(Campo(w, "anio")->text(), QStringLiteral("2026"));
        EXPECT_EQ(Campo(w, "MES")->text(), QStringLiteral("3"));
        EXPECT_EQ(Campo(w, "dif")->text(), QStringLiteral("1"));
        EXPECT_EQ(Campo(w, "Periodo")->text(), QString());
        EXPECT_TRUE(Campo(w, "Periodo")->isHidden());
        // Fitted to its contents, the window still reads the instruction in two lines.
        w.show();
        const QLabel* instruccion = w.findChild<QLabel*>(QStringLiteral("LblInstruccion"));
        ASSERT_NE(instruccion, nullptr);
        // Wine's substitute fonts are wider than any desktop's: there the lines are not measured.
        if (!prueba::BajoWine()) {
            EXPECT_LE(instruccion->heightForWidth(instruccion->width()), 2 * instruccion->fontMetrics().lineSpacing() + 2);
        }
    }
}

// A month the view cannot hold is refused as the year is, before the report is touched, in both
// modes; an empty month, 0 or a text that is no number still mean the whole year.
TEST_F(CAsientosTest, UnMesFueraDeRangoSeRechazaSinTocarElInforme) {
    Comprobante("2024-03-01", "00000001", 5);
    struct Caso {
        const char* mes;
        bool rechazado;
    } casos[] = {{"13", true}, {"0.5", true}, {"2,5", false}, {"-1", true}, {"12abc", false},
                 {"", false},  {"0", false},  {"abc", false}, {"3", false}};
    for (bool fechas : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.mes) + (fechas ? " fechas" : ""));
            const QByteArray bueno = Previo(QStringLiteral("Tervaloquindrex.XLS"));
            guion->Olvida();
            CAsientos w;
            w.ControlarFechas = fechas;
            w.Form_Load();
            Campo(w, "Anio")->setText(QStringLiteral("2024"));
            Campo(w, "Mes")->setText(QString::fromUtf8(c.mes));
            w.Marco.Ejecutar->click();
            ASSERT_FALSE(guion->preguntas().empty());
            if (c.rechazado) {
                ASSERT_EQ(guion->preguntas().size(), 1u);
                EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("Debe informar correctamente el mes!!!"));
                EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Aviso al usuario"));
                EXPECT_EQ(carpeta.Lee(QStringLiteral("Tervaloquindrex.XLS")), bueno);
            } else if (!fechas) {
                EXPECT_EQ(Finales().size(), 1);
                EXPECT_NE(carpeta.Lee(QStringLiteral("Tervaloquindrex.XLS")), bueno);
            }
        }
    }
}

TEST_F(CAsientosTest, CampoConFocoEnCianYSinFocoEnBlanco) {
    CAsientos w;
    w.Form_Load();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QLineEdit* anio = Campo(w, "Anio");
    QLineEdit* mes = Campo(w, "Mes");
    anio->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(anio->palette().color(QPalette::Base), QColor(0, 255, 255));
    // Enter moves to the next field, which takes the colour from it.
    QTest::keyClick(anio, Qt::Key_Return);
    EXPECT_TRUE(mes->hasFocus());
    EXPECT_EQ(mes->palette().color(QPalette::Base), QColor(0, 255, 255));
    EXPECT_EQ(anio->palette().color(QPalette::Base), QColor(255, 255, 255));
    // Esc leaves the window, as in every check window.
    QTest::keyClick(mes, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(CAsientosTest, EjecutarTerminaConMensajeYAbreElInforme) {
    Comprobante("2024-03-01", "00000001", 5);
    CAsientos w;
    w.Form_Load();
    Campo(w, "Anio")->setText("2024");
    w.Registra(QStringLiteral("sin informe abierto"));  // no run yet: nothing, no error
    QTest::mouseClick(w.Marco.Ejecutar, Qt::LeftButton);
    w.Registra(QStringLiteral("despues de la corrida"));  // the report is closed
    const QString ruta = carpeta.archivo(QStringLiteral("Tervaloquindrex.XLS"));
    EXPECT_EQ(w.RutaInforme(), ruta);
    EXPECT_EQ(Finales(), QStringList{"Proceso Finalizado, consulte el archivo " + ruta});
    EXPECT_EQ(abiertos, QStringList{ruta});
    EXPECT_EQ(LineasInforme("Tervaloquindrex.XLS").size(), 8);
    EXPECT_EQ(w.LblMensaje->text(), QString());
    EXPECT_TRUE(w.Marco.Ejecutar->isEnabled());
}

// The data folder on a disk that fills half-way through the report, with the report of a run
// before: the run is not announced as finished nor its report opened; the user is told that the
// file under the report's name is the previous run's, which is there as it was.
TEST_F(CAsientosTest, UnInformeCortadoNoSeAnunciaYElAnteriorSeDiceAnterior) {
#ifdef _WIN32
    GTEST_SKIP() << "a small file system of its own is a Linux mount";
#else
    for (int i = 1; i <= 200; ++i) Comprobante("2024-03-01", QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), 5);
    const QByteArray anterior = "el informe de la corrida anterior\r\n";
    DiscoLleno disco(carpeta.archivo(QStringLiteral("datos")), 8, false, [&](const QString& d) {
        QFile f(d + QStringLiteral("/Tervaloquindrex.XLS"));
        if (f.open(QIODevice::WriteOnly)) f.write(anterior);
    });
    if (!disco.Hecho()) GTEST_SKIP() << disco.Motivo().toStdString();
    VariableEntorno datos("KV_DATOS", disco.ruta());
    CAsientos w;
    w.Form_Load();
    Campo(w, "Anio")->setText("2024");
    QTest::mouseClick(w.Marco.Ejecutar, Qt::LeftButton);
    const QString ruta = disco.ruta() + QStringLiteral("/Tervaloquindrex.XLS");
    EXPECT_TRUE(Finales().isEmpty());
    EXPECT_TRUE(abiertos.isEmpty());
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto,
              QStringLiteral("No se pudo escribir el informe ") + ruta +
                  QStringLiteral("\r\n(57) Error de E/S en el dispositivo\r\nEl archivo que quedó con ese nombre es el "
                                 "informe de la corrida anterior, no el de ésta."));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), anterior);
    EXPECT_TRUE(w.Marco.Ejecutar->isEnabled());
#endif
}

// "Omitir Dif" that is no amount of 0 or more (the runtime answered a huge one with "(6)
// Desbordamiento" and put the cursor in Año) is named in one box, in either mode: the cursor
// goes to it and the report of the run before is as it was.
TEST_F(CAsientosTest, UnaDiferenciaQueNoEsImporteSeNombra) {
    Comprobante("2024-03-01", "00000001", 5);
    for (bool fechas : {false, true})
        for (const char* dif : {"123456789012345678901234", "x", "-1"}) {
            SCOPED_TRACE(std::string(dif) + (fechas ? " fechas" : ""));
            const QString informe = fechas ? QStringLiteral("TervaloquindrexFH.xls") : QStringLiteral("Tervaloquindrex.XLS");
            const QByteArray bueno = Previo(informe);
            guion->Olvida();
            CAsientos w;
            w.ControlarFechas = fechas;
            w.Form_Load();
            w.show();
            Campo(w, "Anio")->setText(QStringLiteral("2024"));
            Campo(w, "Dif")->setText(QString::fromUtf8(dif));
            w.Marco.Ejecutar->click();
            ASSERT_EQ(guion->preguntas().size(), 1u);
            EXPECT_EQ(guion->preguntas()[0].texto,
                      QStringLiteral("El campo \"Omitir Dif\" debe tener un importe de 0 o más, como 0.01 (tiene \"%1\").")
                          .arg(QString::fromUtf8(dif)));
            EXPECT_EQ(w.focusWidget(), Campo(w, "Dif"));
            EXPECT_EQ(carpeta.Lee(informe), bueno);
            EXPECT_TRUE(abiertos.isEmpty());
        }
}

// When the system has no program for the report (xdg-open answers "no method available"), the
// automatic open after the run says so, with the path, instead of nothing.
TEST_F(CAsientosTest, UnInformeQueNoSePuedeAbrirSeAvisa) {
#ifdef _WIN32
    GTEST_SKIP() << "the stand-in opener is a shell script";
#else
    Comprobante("2024-03-01", "00000001", 5);
    const QString abridor = carpeta.Escribe(QStringLiteral("xdg-open"),
                                            "#!/bin/sh\necho 'xdg-open: no method available for opening' \"$1\" >&2\nexit 3\n");
    QFile::setPermissions(abridor, QFile::permissions(abridor) | QFileDevice::ExeOwner);
    UtilWin().EstableceAbridor(AbridorPrograma(abridor));
    CAsientos w;
    w.Form_Load();
    Campo(w, "Anio")->setText("2024");
    w.Marco.Ejecutar->click();
    const QString ruta = carpeta.archivo(QStringLiteral("Tervaloquindrex.XLS"));
    ASSERT_EQ(guion->preguntas().size(), 2u);
    EXPECT_EQ(guion->preguntas()[0].texto, "Proceso Finalizado, consulte el archivo " + ruta);
    EXPECT_EQ(guion->preguntas()[1].texto, QStringLiteral("No se pudo abrir el archivo\r\n") + ruta +
                                               QStringLiteral("\r\nNo hay en este equipo un programa que lo abra; el "
                                                              "archivo quedó guardado."));
    EXPECT_EQ(guion->preguntas()[1].titulo, QStringLiteral("Aviso al Usuario"));
    EXPECT_EQ(LineasInforme("Tervaloquindrex.XLS").size(), 8);
#endif
}

TEST_F(CAsientosTest, ModoFechasConAnioInvalidoSoloAvisa) {
    CAsientos w;
    w.ControlarFechas = true;
    w.Form_Load();
    Campo(w, "Anio")->setText("x");
    w.CmdEjecutar_Click();
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("Debe informar correctamente el año!!!"));
    EXPECT_TRUE(abiertos.isEmpty());

    Campo(w, "Anio")->setText("2024");
    w.CmdEjecutar_Click();
    EXPECT_EQ(abiertos, QStringList{carpeta.archivo(QStringLiteral("TervaloquindrexFH.xls"))});
}

// During a run the buttons are off, a second click runs nothing, and closing waits for the
// run to end (its end message included) before the window goes.
TEST_F(CAsientosTest, DuranteLaCorridaNadaEntraNiCierra) {
    for (int i = 1; i <= 3; ++i) Comprobante("2024-03-01", QStringLiteral("0000000%1").arg(i), 5);
    CAsientos w;
    w.Form_Load();
    Campo(w, "Anio")->setText("2024");
    w.show();
    bool ejecutarActivo = true, salirActivo = true, visible = false, atendido = false;
    QTimer::singleShot(0, &w, [&] {
        atendido = true;
        ejecutarActivo = w.Marco.Ejecutar->isEnabled();
        salirActivo = w.Marco.Salir->isEnabled();
        w.CmdEjecutar_Click();
        w.close();
        visible = w.isVisible();
    });
    w.CmdEjecutar_Click();
    ASSERT_TRUE(atendido);
    EXPECT_FALSE(ejecutarActivo);
    EXPECT_FALSE(salirActivo);
    EXPECT_TRUE(visible);
    EXPECT_EQ(Finales().size(), 1);
    EXPECT_EQ(LineasInforme("Tervaloquindrex.XLS").size(), 10);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.Marco.Ejecutar->isEnabled());
}

}  // namespace
}  // namespace kv::prueba
