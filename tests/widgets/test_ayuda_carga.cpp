// Keyboard help on a real window, offscreen: the focus moves in tab order and a default
// button is never pressed by Enter.
#include "widgets/ayuda_carga.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <vector>

namespace kv {
namespace {

// A loading window: four bound fields (the third disabled) and an OK button set as default.
class Ventana : public ::testing::Test {
protected:
    // Each field is bound by PropiedadCampo and handed to AyudaCarga::Atiende, and the third is
    // disabled. The window must be active before key clicks can reach the focused widget.
    void SetUp() override {
        auto* capa = new QVBoxLayout(&ventana);
        for (const char* campo : {"Anio", "MES", "Dif", "TC"}) {
            auto* caja = new QLineEdit(&ventana);
            caja->setProperty(PropiedadCampo, QString::fromLatin1(campo));
            capa->addWidget(caja);
            txtfields.push_back(caja);
            ayuda.Atiende(caja);
        }
        txtfields[2]->setEnabled(false);
        aceptar = new QPushButton(QStringLiteral("Aceptar"), &ventana);
        aceptar->setDefault(true);
        capa->addWidget(aceptar);
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        txtfields[0]->setFocus();
        // processEvents lets the focus change settle before a test reads focusWidget.
        QApplication::processEvents();
    }

    QDialog ventana;
    std::vector<QLineEdit*> txtfields;
    QPushButton* aceptar = nullptr;
    AyudaCarga ayuda;
};

TEST_F(Ventana, NavigationKeysMoveInTabOrderAndEnterNeverPressesTheDefaultButton) {
    QSignalSpy pulsado(aceptar, &QPushButton::clicked);
    struct Paso {
        Qt::Key tecla;
        QWidget* esperado;
    } pasos[] = {
        {Qt::Key_Return, txtfields[1]},
        {Qt::Key_Enter, txtfields[3]},  // the disabled field is skipped
        {Qt::Key_Up, txtfields[1]},
        {Qt::Key_Down, txtfields[3]},
        {Qt::Key_PageUp, txtfields[1]},
        {Qt::Key_PageDown, txtfields[3]},
        {Qt::Key_Return, aceptar},       // on, to the button, which is not pressed
    };
    // Each key goes to whatever holds the focus now, so every step starts where the last one
    // ended. Return, Enter, Down and PageDown move forward, and Up and PageUp move back.
    for (const auto& p : pasos) {
        QTest::keyClick(QApplication::focusWidget(), p.tecla);
        EXPECT_EQ(QApplication::focusWidget(), p.esperado) << p.tecla;
    }
    // No click and result 0 with the dialog still open show the default button's own handling
    // never ran.
    EXPECT_EQ(pulsado.count(), 0);
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(ventana.result(), 0);
}

TEST_F(Ventana, OtherKeysTypeAndNavegaIgnoresThem) {
    // Printable keys reach the field as text and leave the focus where it is.
    QTest::keyClicks(txtfields[0], QStringLiteral("2024"));
    EXPECT_EQ(txtfields[0]->text(), "2024");
    EXPECT_EQ(QApplication::focusWidget(), txtfields[0]);
    // Navega returns false for a key it does not handle, moving nothing. It returns true when it
    // moves the focus.
    EXPECT_FALSE(ayuda.Navega(Qt::Key_A));
    EXPECT_EQ(QApplication::focusWidget(), txtfields[0]);
    // The code a window's own handler passes for Enter.
    EXPECT_TRUE(ayuda.Navega(13));
    EXPECT_EQ(QApplication::focusWidget(), txtfields[1]);
}

// The plain code 13 counts alongside Qt's Return and Enter. Tab, the side arrows, Escape, F5 and
// the code 27 do not.
TEST(AyudaCarga, EsTeclaNavegacion) {
    for (int t : {13, int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Up), int(Qt::Key_Down),
                  int(Qt::Key_PageUp), int(Qt::Key_PageDown)})
        EXPECT_TRUE(Carga().EsTeclaNavegacion(t)) << t;
    for (int t : {0, 27, int(Qt::Key_Tab), int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_A),
                  int(Qt::Key_F5), int(Qt::Key_Escape)})
        EXPECT_FALSE(Carga().EsTeclaNavegacion(t)) << t;
}

// Names match without case. An empty name finds index 4, the field with no PropiedadCampo. A name
// no field carries gives -1, as does an empty list.
TEST(AyudaCarga, IndiceCampoIgnoresCase) {
    QWidget w;
    QList<QLineEdit*> txtfields;
    for (const char* campo : {"Periodo", "Mes", "Anio", "Dif"}) {
        txtfields << new QLineEdit(&w);
        txtfields.back()->setProperty(PropiedadCampo, QString::fromLatin1(campo));
    }
    txtfields << new QLineEdit(&w);  // unbound
    struct {
        const char* nombre;
        int indice;
    } casos[] = {{"Periodo", 0}, {"MES", 1}, {"mes", 1}, {"Anio", 2}, {"ANIO", 2},
                 {"DIF", 3}, {"Dif", 3}, {"TC", -1}, {"", 4}};
    for (const auto& c : casos) EXPECT_EQ(Carga().IndiceCampo(c.nombre, txtfields), c.indice) << c.nombre;
    std::vector<QLineEdit*> vacio;
    EXPECT_EQ(Carga().IndiceCampo("Mes", vacio), -1);
}

// FiltraTecla takes the key by reference and leaves the key to insert, or 0 when refused. The
// field type comes from PropiedadTipo, read without case.
TEST(AyudaCarga, FiltraTeclaByKindOfField) {
    struct {
        const char* tipo;
        const char* texto;   // what the field holds, the cursor at its end
        int tecla;
        int resultado;       // 0: cancelled
    } casos[] = {
        {"numero", "", '7', '7'},
        {"NUMERO", "", 'a', 0},
        {"numero", "", '-', 0},
        {"fecha", "01", '/', '/'},
        {"fecha", "01", '-', '/'},
        {"fecha", "01", '.', '/'},
        {"fecha", "01", 'x', 0},
        {"importe", "", '-', '-'},
        {"importe", "1", '-', 0},   // a sign only at the start
        {"importe", "1", ',', ','},
        {"importe", "1", '.', '.'},
        {"importe", "1,5", '.', 0},  // one decimal sign
        {"importe", "1", 'e', 0},
        {"mayusculas", "", 'a', 'A'},
        {"mayusculas", "", 0xF1, 0xD1},  // ñ
        {"mayusculas", "", '1', '1'},
        {"", "", 'a', 'a'},
        {"numero", "", 8, 8},  // Backspace always passes
    };
    // Worked cases: for fecha, `-` and `.` become `/`. For importe, `-` passes only before any
    // text, and `.` is refused once `,` is there. For mayusculas, 0xF1 becomes 0xD1 and digits
    // pass unchanged.
    for (const auto& c : casos) {
        QLineEdit campo;
        campo.setProperty(PropiedadTipo, QString::fromLatin1(c.tipo));
        campo.setText(QString::fromLatin1(c.texto));
        int tecla = c.tecla;
        Carga().FiltraTecla(&campo, tecla);
        EXPECT_EQ(tecla, c.resultado) << c.tipo << " " << c.texto << " " << c.tecla;
    }
    // Typing over a selection: the replaced sign does not count.
    QLineEdit campo;
    campo.setProperty(PropiedadTipo, QStringLiteral("importe"));
    campo.setText(QStringLiteral("-1,5"));
    campo.selectAll();
    int tecla = '-';
    Carga().FiltraTecla(&campo, tecla);
    EXPECT_EQ(tecla, '-');
}

TEST(AyudaCarga, AtiendeAppliesTheFilterToTypedText) {
    QLineEdit campo;
    campo.setProperty(PropiedadTipo, QStringLiteral("fecha"));
    AyudaCarga ayuda;
    // In the date field, `-` and `.` become `/` and the `a` is dropped, giving 01/02/2024.
    ayuda.Atiende(&campo);
    QTest::keyClicks(&campo, QStringLiteral("01-02a.2024"));
    EXPECT_EQ(campo.text(), "01/02/2024");
    QLineEdit nombre;
    nombre.setProperty(PropiedadTipo, QStringLiteral("mayusculas"));
    ayuda.Atiende(&nombre);
    QTest::keyClicks(&nombre, QStringLiteral("Pe"));
    // ñ is sent as its own key event carrying the text, and comes out upper-cased like the other
    // letters.
    QKeyEvent enie(QEvent::KeyPress, Qt::Key_Ntilde, Qt::NoModifier, QStringLiteral("ñ"));
    QApplication::sendEvent(&nombre, &enie);
    QTest::keyClicks(&nombre, QStringLiteral("a"));
    EXPECT_EQ(nombre.text(), QStringLiteral("PEÑA"));
}

}  // namespace
}  // namespace kv
