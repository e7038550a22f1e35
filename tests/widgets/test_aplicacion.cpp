// What the program sets on the whole application: Qt's own texts in Spanish, and Enter on a
// focused button pressing it.
#include "widgets/aplicacion.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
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

}  // namespace
}  // namespace kv
