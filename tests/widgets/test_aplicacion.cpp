// What the program sets on the whole application: Qt's own texts in Spanish, Enter on a
// focused button pressing it, and windows that paint while a locked company is waited for.
#include "widgets/aplicacion.h"

#include "comun/base_demo.h"
#include "comun/comun.h"
#include "platform/ado/ado.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <sqlite3.h>
#include <gtest/gtest.h>
#include <memory>

namespace kv {
namespace {

// The context menu of a text field speaks Spanish.
TEST(Aplicacion, ElMenuDeLosCamposEnCastellano) {
    ASSERT_TRUE(PreparaAplicacion());
    QLineEdit campo;
    std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
    QStringList textos;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) textos << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(textos.contains(QStringLiteral("Deshacer"))) << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Pegar"))) << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Seleccionar todo"))) << textos.join(QLatin1Char('|')).toStdString();
}

// Enter (either key) presses the button that has the focus, not the window's default one.
TEST(Aplicacion, EnterEnUnBotonConFocoLoPulsa) {
    ASSERT_TRUE(PreparaAplicacion());
    QDialog ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* campo = new QLineEdit(&ventana);
    auto* comprobar = new QPushButton(QStringLiteral("Comprobar"), &ventana);
    auto* salir = new QPushButton(QStringLiteral("Salir"), &ventana);
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), &ventana);
    for (QPushButton* b : {comprobar, salir}) b->setAutoDefault(false);
    aceptar->setDefault(true);
    for (QWidget* w : {static_cast<QWidget*>(campo), static_cast<QWidget*>(comprobar), static_cast<QWidget*>(salir),
                       static_cast<QWidget*>(aceptar)})
        capa->addWidget(w);
    QStringList pulsados;
    for (QPushButton* b : {comprobar, salir, aceptar})
        QObject::connect(b, &QPushButton::clicked, [&pulsados, b] { pulsados << b->text(); });
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    salir->setFocus();
    QTest::keyClick(salir, Qt::Key_Return);
    comprobar->setFocus();
    QTest::keyClick(comprobar, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pulsados, (QStringList{QStringLiteral("Salir"), QStringLiteral("Comprobar")}));
    ventana.hide();
}

// A company that another program holds: while the opening waits for it, the program's events
// go on (a repaint, the start-up sign's turning, here a timer), and the wait still ends in its
// time-out.
class EsperaBloqueo : public prueba::ConCarpeta {};

TEST_F(EsperaBloqueo, MientrasSeEsperaLaEmpresaLasVentanasSiguen) {
    PreparaAplicacion();
    const QString archivo = prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO"));
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open_v2(archivo.toUtf8().constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otra, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    int vueltas = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] { ++vueltas; });
    reloj.start(50);
    ado::Connection cn;
    cn.CommandTimeout = 1;
    EXPECT_THROW(cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=DEMO;Pwd=DEMO;")), ErrorVB);
    sqlite3_close_v2(otra);
    EXPECT_GE(vueltas, 5);
}

}  // namespace
}  // namespace kv
