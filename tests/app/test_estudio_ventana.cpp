// The accounting-firm export window as a user meets it, on the demo company after the program's
// start-up: what its boxes hold when it opens, what a run checks before it starts.
#include "con_programa.h"
#include "comun/espera_caja.h"
#include "exports/exportacion_estudio.h"
#include "exports/frmestudiocontable.h"
#include "comun/base_demo.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/avisos.h"
#include "widgets/avisos_ventanas.h"
#include "widgets/msgboxtemporal.h"
#include "widgets/fhocx.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace kv::prueba {
namespace {

class VentanaEstudio : public ConPrograma {
protected:
    void SetUp() override {
        ConPrograma::SetUp();
        ventana = new FrmEstudioContable(&principal);
        ventana->Form_Load();
        // Nothing ticked: a run that gets past its checks does nothing but save its fields.
        for (QCheckBox* c : ventana->ChkGenera) c->setChecked(false);
    }
    void TearDown() override {
        delete ventana.data();
        ConPrograma::TearDown();
    }
    QPointer<FrmEstudioContable> ventana;
};

// A company that never saved a folder: the Carpeta box opens empty, so what the user types is
// the whole folder.
TEST_F(VentanaEstudio, LaCarpetaNuncaGuardadaAbreVacia) {
    EXPECT_EQ(ventana->txtfields[0]->text(), QString());
}

// Both dates of the period are checked before the run saves or makes anything: a date that is no
// date (it used to end in a type-mismatch error) and a period the wrong way round are named, and
// the box takes the focus.
TEST_F(VentanaEstudio, LasFechasSeRevisanAntesDeCorrer) {
    const QString destino = carpeta.archivo(QStringLiteral("Estudio"));
    const struct {
        const char *desde, *hasta, *mensaje;
        int caja;
    } casos[] = {
        {"31/02/2024", "31/03/2024",
         "El campo \"Periodo desde\" debe tener una fecha válida, como 31/12/2024 (tiene \"31/02/2024\").", 0},
        {"01/03/2024", "marzo", "El campo \"Periodo hasta\" debe tener una fecha válida, como 31/12/2024 (tiene \"marzo\").", 1},
        {"01/03/2024", "29/02/2024",
         "El campo \"Periodo hasta\" no puede ser anterior al campo \"Periodo desde\", 01/03/2024 (tiene \"29/02/2024\").", 1},
    };
    ventana->show();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        guion->Olvida();
        ventana->txtfields[0]->setText(destino);
        ventana->FhOcx1->txtFechas[0]->setText(QString::fromUtf8(c.desde));
        ventana->FhOcx1->txtFechas[1]->setText(QString::fromUtf8(c.hasta));
        ventana->Marco.Ejecutar->click();
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(ventana->focusWidget(), ventana->FhOcx1->txtFechas[size_t(c.caja)]);
        EXPECT_FALSE(QDir(destino).exists());
        EXPECT_EQ(Cfg("DESTINO_ARCHIVOSCONT"), QString());  // nothing saved either
        EXPECT_TRUE(ventana->Marco.Ejecutar->isEnabled());
    }
    // Typed dates in order are what the run takes.
    guion->Olvida();
    ventana->FhOcx1->txtFechas[0]->setText(QStringLiteral("01/03/2024"));
    ventana->FhOcx1->txtFechas[1]->setText(QStringLiteral("01/03/2024"));
    ventana->Marco.Ejecutar->click();
    EXPECT_TRUE(guion->preguntas().empty());
    EXPECT_EQ(ventana->FhOcx1->Fh_Desde, QStringLiteral("01/03/2024"));
    EXPECT_EQ(Cfg("DESTINO_ARCHIVOSCONT"), destino);
    EXPECT_TRUE(QDir(destino).exists());
}

// The previous month is the period of a window opened with no dates; a date-to the user typed
// with the date-from left blank is kept when the window is activated again after the run (both
// dates used to go back to "Mes Pasado").
TEST_F(VentanaEstudio, LaActivacionNoPisaLaFechaHastaTipeada) {
    ventana->Form_Activate();
    EXPECT_EQ(ventana->FhOcx1->CmbComboFH->currentText(), QStringLiteral("Mes Pasado"));
    EXPECT_FALSE(ventana->FhOcx1->txtFechas[0]->text().trimmed().isEmpty());
    EXPECT_FALSE(ventana->FhOcx1->txtFechas[1]->text().trimmed().isEmpty());

    ventana->show();
    ventana->txtfields[0]->setText(carpeta.archivo(QStringLiteral("Estudio")));
    ventana->FhOcx1->txtFechas[0]->clear();
    ventana->FhOcx1->txtFechas[1]->setText(QStringLiteral("31/03/2024"));
    ventana->Marco.Ejecutar->click();
    EXPECT_TRUE(guion->preguntas().empty());
    ventana->Form_Activate();
    EXPECT_EQ(ventana->FhOcx1->txtFechas[0]->text().trimmed(), QString());
    EXPECT_EQ(ventana->FhOcx1->txtFechas[1]->text(), QStringLiteral("31/03/2024"));
    EXPECT_EQ(ventana->FhOcx1->Fh_Hasta, QStringLiteral("31/03/2024"));
}

// Tab goes through the window as it reads, the task's name, hour and day included (they came
// after Ejecutar or not at all).
TEST_F(VentanaEstudio, TabRecorreLaVentanaEnSuOrden) {
    ventana->show();
    QApplication::setActiveWindow(ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    const std::vector<QWidget*> esperado{ventana->txtfields[0], ventana->CmdBuscarCarpeta, ventana->txtfields[4],
                                         ventana->ChkGenera[0]};
    ventana->FhOcx1->txtFechas[1]->setFocus();
    for (QWidget* w : esperado) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
    }
    ventana->ChkGenera[7]->setFocus();
    for (QWidget* w : std::vector<QWidget*>{ventana->txtfields[1], ventana->txtfields[2], ventana->txtfields[3], ventana->CmdTarea,
                                            ventana->Command1, ventana->cmdUnir, ventana->Marco.Ejecutar, ventana->Marco.Salir}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
    }
}

// A close asked for while one of the run's notices is up is kept, and the window goes at the end
// of the run, as between two notices; the notice still holds the other windows' input (a key,
// the main window's close) while it is up, and nothing blocks the run's window from taking the
// close (a modal notice would have dropped it unseen).
TEST_F(VentanaEstudio, UnCierrePedidoDuranteUnAvisoSeCumpleAlTerminar) {
    InstalaAvisos();
    // A clock that runs the notice's five seconds in a moment.
    qint64 ahora = 0;
    const auto relojPrevio = FrmMsgBox::EstableceReloj([&] { return ahora += 250; });
    principal.show();
    ventana->show();
    ventana->txtfields[0]->setText(carpeta.archivo(QStringLiteral("Estudio")));
    ventana->FhOcx1->txtFechas[0]->setText(QStringLiteral("01/01/2030"));  // no data: a notice says so
    ventana->FhOcx1->txtFechas[1]->setText(QStringLiteral("31/01/2030"));
    ventana->ChkGenera[0]->setChecked(true);
    QString aviso;
    QWidget* modal = nullptr;
    bool principalVisible = false;
    prueba::AlAbrirse([&](QWidget* caja) {
        aviso = caja->findChild<QLabel*>(QStringLiteral("LblMensaje"))->text();
        modal = QApplication::activeModalWidget();
        QTest::keyClick(ventana->txtfields[1], Qt::Key_X);
        principal.close();
        principalVisible = principal.isVisible();
        ventana->close();
    });
    ventana->Marco.Ejecutar->click();
    FrmMsgBox::EstableceReloj(relojPrevio);
    EstableceAvisos(nullptr);
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("No se ha generado el archivo "))) << aviso.toStdString();
    EXPECT_EQ(modal, nullptr);
    EXPECT_TRUE(principalVisible);
    EXPECT_FALSE(guion->terminado());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ventana.isNull() || !ventana->isVisible());
    if (ventana) {
        EXPECT_EQ(ventana->txtfields[1]->text(), QStringLiteral("ZavoCont"));
    }
    EXPECT_EQ(Cfg("TAREACONT"), QStringLiteral("ZavoCont"));  // saved as it closed, without the held key
}

// A company another program holds while the export runs: the user answers once for the whole
// run, whatever notices it shows on its way (each workbook's "Se ha generado" used to end the
// answer, and the next stamp waited and asked again). The next run is another action: it asks
// again.
TEST_F(VentanaEstudio, BajoUnBloqueoLaRespuestaValeParaTodaLaCorrida) {
    LineaAsiento linea;
    linea.livaTipo = QStringLiteral("VENTAS");
    linea.total = 121;
    ASSERT_TRUE(InsertaLineaAsiento(carpeta.archivo(QStringLiteral("DEMO.sqlite")), linea));
    InstalaAvisos();
    qint64 ahora = 0;
    const auto relojPrevio = FrmMsgBox::EstableceReloj([&] { return ahora += 250; });
    ventana->show();
    const QString destino = carpeta.archivo(QStringLiteral("Estudio"));
    ventana->txtfields[0]->setText(destino);
    ventana->FhOcx1->txtFechas[0]->setText(QStringLiteral("01/03/2024"));
    ventana->FhOcx1->txtFechas[1]->setText(QStringLiteral("31/03/2024"));
    ventana->ChkGenera[size_t(SalidaEstudio::IvaVentas)]->setChecked(true);
    ventana->ChkGenera[size_t(SalidaEstudio::Asientos)]->setChecked(true);
    gDB().gCnn.CommandTimeout = 1;
    EmpresaTomada otra(carpeta.archivo(QStringLiteral("DEMO.sqlite")));
    for (int corrida = 1; corrida <= 2; ++corrida) {
        SCOPED_TRACE(corrida);
        guion->Responde(respuestas::Omitir);
        ventana->Marco.Ejecutar->click();
        ASSERT_EQ(guion->preguntas().size(), size_t(corrida));
        EXPECT_EQ(guion->preguntas().back().titulo, QStringLiteral("Empresa en uso"));
    }
    otra.Suelta();
    gDB().gCnn.CommandTimeout = 30;
    FrmMsgBox::EstableceReloj(relojPrevio);
    EstableceAvisos(nullptr);
    // The workbooks were read and written; only their stamps could not be saved.
    EXPECT_TRUE(QFile::exists(destino + QStringLiteral("/LibroIVAVentas_01032024_31032024.xlsx")));
    EXPECT_TRUE(QFile::exists(destino + QStringLiteral("/Asientos_01032024_31032024.xlsx")));
    EXPECT_EQ(Cfg("UltimaContadores4"), QString());
}

// "Debe informar la carpeta destino" leaves the cursor in Carpeta, as the task's button does.
TEST_F(VentanaEstudio, SinCarpetaElCursorVaACarpeta) {
    ventana->show();
    QApplication::setActiveWindow(ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    ventana->txtfields[0]->setText(QStringLiteral("  "));
    ventana->FhOcx1->txtFechas[0]->setText(QStringLiteral("01/03/2024"));
    ventana->FhOcx1->txtFechas[1]->setText(QStringLiteral("31/03/2024"));
    // As a click leaves it: the focus on the button, which the run turns off.
    ventana->Marco.Ejecutar->setFocus();
    ventana->Marco.Ejecutar->click();
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("Debe informar la carpeta destino"));
    EXPECT_EQ(QApplication::focusWidget(), ventana->txtfields[0]);
}

// "Dia del Mes" of the task takes a day of a month or nothing (the 15th); anything else is named,
// with the cursor in the field, and no file of the task is written.
TEST_F(VentanaEstudio, ElDiaDelMesDeLaTareaSeRevisa) {
    ventana->show();
    QApplication::setActiveWindow(ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    const QString destino = carpeta.archivo(QStringLiteral("Tarea"));
    ventana->txtfields[0]->setText(destino);
    ventana->txtfields[1]->setText(QStringLiteral("ZavoCont"));
    ventana->txtfields[2]->setText(QStringLiteral("03:00"));
    for (const char* dia : {"0", "abc", "12345678901234567890", "32", "-1", "1.5"}) {
        SCOPED_TRACE(dia);
        guion->Olvida();
        ventana->txtfields[3]->setText(QString::fromUtf8(dia));
        ventana->CmdTarea->click();
        ASSERT_EQ(guion->preguntas().size(), 1u);
        EXPECT_EQ(guion->preguntas()[0].texto,
                  QStringLiteral("El campo \"Dia del Mes\" debe tener un día del mes, de 1 a 31, o quedar vacío para el "
                                 "15 (tiene \"") + QString::fromUtf8(dia) + QStringLiteral("\")."));
        EXPECT_EQ(QApplication::focusWidget(), ventana->txtfields[3]);
        EXPECT_FALSE(QFile::exists(destino + QStringLiteral("/TAREA.CMD")));
    }
}

}  // namespace
}  // namespace kv::prueba
