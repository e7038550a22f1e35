// The real boxes, driven offscreen: the box is found while it is up and a button is pressed
// by its Spanish text, as a user would.
#include "platform/dialogos/dialogos_desatendido.h"
#include "platform/dialogos/dialogos_guion.h"
#include "widgets/dialogos_qt.h"
#include "comun/espera_caja.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kv {
namespace {

QStringList TextosBotones(QWidget* caja) {
    QStringList textos;
    for (auto* b : caja->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty()) textos << b->text();
    textos.sort();
    return textos;
}

// The button whose text, without its access-key mark, is `texto`.
QAbstractButton* Boton(QWidget* caja, const QString& texto) {
    for (auto* b : caja->findChildren<QAbstractButton*>())
        if (QString(b->text()).remove(QLatin1Char('&')) == texto && b->isVisible()) return b;
    return nullptr;
}

// Presses the button `texto` of the next box and notes what the box showed.
struct Vistazo {
    QString titulo, texto;
    QStringList botones;
    QString porDefecto;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
};
void Pulsa(const QString& texto, Vistazo& visto) {
    prueba::AlAbrirse([texto, &visto](QWidget* caja) {
        visto.titulo = caja->windowTitle();
        visto.botones = TextosBotones(caja);
        if (auto* m = qobject_cast<QMessageBox*>(caja)) {
            visto.texto = m->text();
            visto.icono = m->icon();
            if (m->defaultButton()) visto.porDefecto = m->defaultButton()->text();
        }
        QAbstractButton* b = Boton(caja, texto);
        ASSERT_NE(b, nullptr) << texto.toStdString();
        b->click();
    });
}

TEST(DialogosQt, MessageBoxesShowSpanishButtonsAndReturnTheRuntimeCode) {
    struct Caso {
        int estilo;
        const char* pulsa;
        int esperado;
        QStringList botones;  // sorted
        const char* porDefecto;
        QMessageBox::Icon icono;
    } casos[] = {
        {0, "Aceptar", 1, {"&Aceptar"}, "&Aceptar", QMessageBox::NoIcon},
        {1, "Cancelar", 2, {"&Aceptar", "&Cancelar"}, "&Aceptar", QMessageBox::NoIcon},
        {2 + 16, "Anular", 3, {"&Anular", "&Omitir", "&Reintentar"}, "&Anular", QMessageBox::Critical},
        {2 + 16, "Reintentar", 4, {"&Anular", "&Omitir", "&Reintentar"}, "&Anular", QMessageBox::Critical},
        {2 + 16 + 512, "Omitir", 5, {"&Anular", "&Omitir", "&Reintentar"}, "&Omitir", QMessageBox::Critical},
        {3 + 32, "Sí", 6, {"&Cancelar", "&No", "&Sí"}, "&Sí", QMessageBox::Question},
        {4 + 48 + 256, "No", 7, {"&No", "&Sí"}, "&No", QMessageBox::Warning},
        {5 + 64, "Reintentar", 4, {"&Cancelar", "&Reintentar"}, "&Reintentar", QMessageBox::Information},
    };
    DialogosQt d;
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.estilo).arg(c.pulsa).toStdString());
        Vistazo visto;
        Pulsa(QString::fromUtf8(c.pulsa), visto);
        EXPECT_EQ(d.MsgBox(QStringLiteral("Debe ingresar una fecha!!!"), c.estilo,
                           QStringLiteral("Aviso al Operador")),
                  c.esperado);
        EXPECT_EQ(visto.titulo, QStringLiteral("Aviso al Operador"));
        EXPECT_EQ(visto.texto, QStringLiteral("Debe ingresar una fecha!!!"));
        EXPECT_EQ(visto.botones, c.botones);
        EXPECT_EQ(visto.porDefecto, QString::fromUtf8(c.porDefecto));
        EXPECT_EQ(visto.icono, c.icono);
    }
}

// Every button answers to its letter, alone or with Alt, whichever button has the focus.
TEST(DialogosQt, EachButtonAnswersToItsAccessKey) {
    struct Caso {
        int estilo;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificador;
        int esperado;
    } casos[] = {
        {estilo::YesNo, Qt::Key_N, Qt::NoModifier, respuesta::No},
        {estilo::YesNo, Qt::Key_N, Qt::AltModifier, respuesta::No},
        {estilo::YesNoCancel, Qt::Key_S, Qt::NoModifier, respuesta::Yes},
        {estilo::YesNoCancel, Qt::Key_C, Qt::AltModifier, respuesta::Cancel},
        {estilo::AbortRetryIgnore, Qt::Key_O, Qt::NoModifier, respuesta::Ignore},
        {estilo::AbortRetryIgnore, Qt::Key_R, Qt::AltModifier, respuesta::Retry},
        {estilo::AbortRetryIgnore + estilo::DefaultButton3, Qt::Key_A, Qt::NoModifier, respuesta::Abort},
        {estilo::OKCancel, Qt::Key_A, Qt::AltModifier, respuesta::OK},
        {estilo::RetryCancel, Qt::Key_C, Qt::NoModifier, respuesta::Cancel},
    };
    DialogosQt d;
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.estilo).arg(int(c.tecla)).arg(int(c.modificador)).toStdString());
        bool sinRespuesta = false;
        prueba::AlAbrirse([c, &sinRespuesta](QWidget* caja) {
            QApplication::setActiveWindow(caja);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : caja, c.tecla, c.modificador);
            // A key that presses nothing would leave the box up for ever.
            QTimer::singleShot(5000, caja, [caja, &sinRespuesta] {
                sinRespuesta = true;
                static_cast<QDialog*>(caja)->done(0);
            });
        });
        EXPECT_EQ(d.MsgBox(QStringLiteral("¿Continúa?"), c.estilo, {}), c.esperado);
        EXPECT_FALSE(sinRespuesta);
    }
}

// A box opens over the window it belongs to and stays above it: the window running the work,
// even when another window is the active one; without one, the active window. A hidden window
// or a tool window (the progress sign) never owns a box.
TEST(DialogosQt, ABoxBelongsToTheWindowRunningTheWork) {
    DialogosQt d;
    QWidget activa, trabajo, oculta;
    QWidget herramienta(nullptr, Qt::Tool);
    for (QWidget* w : {&herramienta, &trabajo, &activa}) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    const auto duenia = [&] {
        // The user is at `activa` (a closed box gives the activation back on a desktop; the
        // offscreen platform does not).
        QApplication::setActiveWindow(&activa);
        EXPECT_EQ(QApplication::activeWindow(), &activa);
        QWidget* padre = nullptr;
        prueba::AlAbrirse([&](QWidget* caja) {
            padre = caja->parentWidget();
            Boton(caja, QStringLiteral("Aceptar"))->click();
        });
        d.MsgBox(QStringLiteral("Debe informar la carpeta destino"), estilo::Information, QStringLiteral("Atencion"));
        return padre;
    };
    EXPECT_EQ(duenia(), &activa);
    {
        const VentanaDelTrabajo corrida(&trabajo);
        EXPECT_EQ(VentanaDuenia(), &trabajo);
        EXPECT_EQ(duenia(), &trabajo);
        {
            const VentanaDelTrabajo oculto(&oculta);
            EXPECT_EQ(duenia(), &activa);
            const VentanaDelTrabajo signo(&herramienta);
            EXPECT_EQ(duenia(), &activa);
        }
        EXPECT_EQ(duenia(), &trabajo);  // the nested ones gave it back
    }
    EXPECT_EQ(duenia(), &activa);
}

TEST(DialogosQt, AnEmptyTitleIsTheProgramsName) {
    DialogosQt d;
    Vistazo visto;
    Pulsa(QStringLiteral("Aceptar"), visto);
    d.MsgBox(QStringLiteral("Proceso Finalizado"), 0, {});
    EXPECT_EQ(visto.titulo, QStringLiteral("kv_Tervaloquindrex"));
}

TEST(DialogosQt, EscapeCancelsOnlyWhereThereIsCancel) {
    DialogosQt d;
    struct Caso {
        int estilo, esperado;
    } casos[] = {{estilo::OK, respuesta::OK}, {estilo::OKCancel, respuesta::Cancel},
                 {estilo::YesNoCancel, respuesta::Cancel}};
    for (const auto& c : casos) {
        prueba::AlAbrirse([](QWidget* caja) { QTest::keyClick(caja, Qt::Key_Escape); });
        EXPECT_EQ(d.MsgBox(QStringLiteral("x"), c.estilo, {}), c.esperado) << c.estilo;
    }
    // Yes/No has no way out but its buttons: Escape does nothing and the box stays up.
    prueba::AlAbrirse([](QWidget* caja) {
        QTest::keyClick(caja, Qt::Key_Escape);
        QTimer::singleShot(20, caja, [caja] {
            ASSERT_TRUE(caja->isVisible());
            Boton(caja, QStringLiteral("No"))->click();
        });
    });
    EXPECT_EQ(d.MsgBox(QStringLiteral("¿Sigue?"), estilo::YesNo, {}), respuesta::No);
}

TEST(DialogosQt, InputBoxGivesTheTypedTextOrNothing) {
    DialogosQt d;
    QString etiqueta, titulo, inicial;
    QStringList botones;
    prueba::AlAbrirse([&](QWidget* caja) {
        titulo = caja->windowTitle();
        botones = TextosBotones(caja);
        for (auto* l : caja->findChildren<QLabel*>())
            if (!l->text().isEmpty()) etiqueta = l->text();
        auto* campo = caja->findChild<QLineEdit*>();
        inicial = campo->text();
        campo->selectAll();
        QTest::keyClicks(campo, QStringLiteral("0007"));
        Boton(caja, QStringLiteral("Aceptar"))->click();
    });
    EXPECT_EQ(d.InputBox(QStringLiteral("Sucursal"), QStringLiteral("Datos"), QStringLiteral("0001")),
              QStringLiteral("0007"));
    EXPECT_EQ(etiqueta, QStringLiteral("Sucursal"));
    EXPECT_EQ(titulo, QStringLiteral("Datos"));
    EXPECT_EQ(inicial, QStringLiteral("0001"));
    EXPECT_EQ(botones, (QStringList{"&Aceptar", "&Cancelar"}));

    prueba::AlAbrirse([](QWidget* caja) { Boton(caja, QStringLiteral("Cancelar"))->click(); });
    EXPECT_EQ(d.InputBox(QStringLiteral("Sucursal"), {}, QStringLiteral("0001")), std::nullopt);
}

// Its buttons answer to Alt and their letter, as the message boxes' do, with the cursor in the
// box; the letter alone is typed into it.
TEST(DialogosQt, InputBoxButtonsAnswerToTheirAccessKeys) {
    DialogosQt d;
    const struct {
        Qt::Key tecla;
        std::optional<QString> esperado;
    } casos[] = {{Qt::Key_A, QStringLiteral("0001a")}, {Qt::Key_C, std::nullopt}};
    for (const auto& c : casos) {
        bool sinRespuesta = false;
        prueba::AlAbrirse([&](QWidget* caja) {
            // A desktop gives the box the activation; the offscreen platform does not.
            QApplication::setActiveWindow(caja);
            auto* campo = caja->findChild<QLineEdit*>();
            campo->setFocus();
            campo->end(false);
            QTest::keyClick(campo, Qt::Key_A);  // typed, presses nothing
            QTest::keyClick(campo, c.tecla, Qt::AltModifier);
            QTimer::singleShot(5000, caja, [caja, &sinRespuesta] {
                sinRespuesta = true;
                static_cast<QDialog*>(caja)->done(0);
            });
        });
        EXPECT_EQ(d.InputBox(QStringLiteral("Sucursal"), {}, QStringLiteral("0001")), c.esperado);
        EXPECT_FALSE(sinRespuesta);
    }
}

TEST(DialogosQt, DatePickerGivesTheChosenDay) {
    DialogosQt d;
    QDate mostrada;
    prueba::AlAbrirse([&](QWidget* caja) {
        auto* calendario = caja->findChild<QCalendarWidget*>();
        mostrada = calendario->selectedDate();
        calendario->setSelectedDate(QDate(2023, 12, 31));
        Boton(caja, QStringLiteral("Aceptar"))->click();
    });
    EXPECT_EQ(d.ElegirFecha(QDate(2024, 2, 29)), QDate(2023, 12, 31));
    EXPECT_EQ(mostrada, QDate(2024, 2, 29));

    prueba::AlAbrirse([](QWidget* caja) { Boton(caja, QStringLiteral("Cancelar"))->click(); });
    EXPECT_EQ(d.ElegirFecha(QDate(2024, 2, 29)), std::nullopt);
}

TEST(DialogosQt, FilePickerGivesTheChosenFileOrNothing) {
    QTemporaryDir dir;
    QFile f(dir.filePath("datos.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    DialogosQt d;
    QString titulo;
    QStringList filtros;
    prueba::AlAbrirse([&](QWidget* caja) {
        auto* dialogo = qobject_cast<QFileDialog*>(caja);
        ASSERT_NE(dialogo, nullptr);
        titulo = dialogo->windowTitle();
        filtros = dialogo->nameFilters();
        dialogo->selectFile(dir.filePath("datos.txt"));
        static_cast<QDialog*>(dialogo)->accept();
    });
    EXPECT_EQ(d.ElegirArchivo(QStringLiteral("Abrir archivo"), QStringLiteral("Texto|*.txt|Todos|*.*"), dir.path()),
              QDir::toNativeSeparators(dir.filePath("datos.txt")));
    EXPECT_EQ(titulo, QStringLiteral("Abrir archivo"));
    EXPECT_EQ(filtros, (QStringList{"Texto (*.txt)", "Todos (*.*)"}));

    prueba::AlAbrirse([](QWidget* caja) { qobject_cast<QDialog*>(caja)->reject(); });
    EXPECT_EQ(d.ElegirArchivo(QStringLiteral("Abrir"), {}, dir.path()), std::nullopt);

    // A folder inside the one the picker opens on: choosing the opened folder itself races the
    // dialog's own reading of that folder, which can leave its parent selected.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("destino")));
    prueba::AlAbrirse([&](QWidget* caja) {
        auto* dialogo = qobject_cast<QFileDialog*>(caja);
        dialogo->selectFile(dir.filePath("destino"));
        static_cast<QDialog*>(dialogo)->accept();
    });
    EXPECT_EQ(d.ElegirCarpeta(QStringLiteral("Destino"), dir.path()),
              QDir::toNativeSeparators(dir.filePath("destino")));
}

TEST(DialogosQt, EndingTheProgramLeavesTheProcessWithItsCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DialogosQt().TerminaPrograma(3), ::testing::ExitedWithCode(3), "");
}

// Nothing below the windows draws a box: until the program installs the Qt boxes, questions
// are answered unattended; installing them is what main does.
TEST(Dlg, IsTheUnattendedSeamUntilTheQtBoxesAreInstalled) {
    EstableceDialogos(nullptr);
    EXPECT_NE(dynamic_cast<DialogosDesatendido*>(&Dlg()), nullptr);
    InstalaDialogos();
    EXPECT_NE(dynamic_cast<DialogosQt*>(&Dlg()), nullptr);
    auto guion = std::make_shared<DialogosGuion>();
    EstableceDialogos(guion);
    EXPECT_EQ(&Dlg(), guion.get());
    EstableceDialogos(nullptr);
    EXPECT_NE(dynamic_cast<DialogosDesatendido*>(&Dlg()), nullptr);
}

TEST(FiltroQt, RuntimeFiltersBecomeQtNameFilters) {
    struct Caso {
        const char* vb;
        const char* qt;
    } casos[] = {
        {"", ""},
        {"Texto|*.txt", "Texto (*.txt)"},
        {"Texto (*.txt)|*.txt|Todos|*.*", "Texto (*.txt);;Todos (*.*)"},
        {"Planillas|*.xls;*.xlsx", "Planillas (*.xls *.xlsx)"},
    };
    for (const auto& c : casos) EXPECT_EQ(FiltroQt(QString::fromUtf8(c.vb)), QString::fromUtf8(c.qt)) << c.vb;
}


}  // namespace
}  // namespace kv
