// The accounting-firm export window as a user meets it, on the demo company after the program's
// start-up: what its boxes hold when it opens, what a run checks before it starts.
#include "con_programa.h"
#include "comun/espera_caja.h"
#include "exports/frmestudiocontable.h"
#include "platform/dialogos/avisos.h"
#include "widgets/avisos_ventanas.h"
#include "widgets/msgboxtemporal.h"
#include "widgets/fhocx.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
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

}  // namespace
}  // namespace kv::prueba
