// The labelled row of the windows: caption in the first column, the field beside it over the
// columns asked for, and the caption inside the widget the row is shown in.
#include "widgets/fila_etiquetada.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <tuple>
#include <gtest/gtest.h>

namespace kv {
namespace {

struct Celda {
    int fila, columna, filas, columnas;
};

Celda CeldaDe(QGridLayout& grilla, QWidget* w) {
    Celda c{};
    grilla.getItemPosition(grilla.indexOf(w), &c.fila, &c.columna, &c.filas, &c.columnas);
    return c;
}

TEST(FilaEtiquetada, EtiquetaAlLadoYDentroDelWidgetDondeSeMuestra) {
    QWidget ventana;
    auto* raiz = new QVBoxLayout(&ventana);
    // A grid of a frame: its captions belong to the frame even for a field made in the window.
    auto* marco = new QGroupBox(QStringLiteral("ORIGEN"), &ventana);
    raiz->addWidget(marco);
    auto* enMarco = new QGridLayout(marco);
    auto* servidor = new QLineEdit(&ventana);
    // A grid in no widget yet: its captions are owned from the start, by their fields' widget,
    // so that a grid never shown leaves none behind.
    QGridLayout suelta;
    auto* usuario = new QLineEdit(&ventana);
    auto* puerto = new QLineEdit(&ventana);

    QLabel* s = FilaEtiquetada(*enMarco, 2, QStringLiteral("Servidor"), servidor);
    QLabel* u = FilaEtiquetada(suelta, 0, QStringLiteral("Usuario"), usuario, 2);
    QLabel* p = FilaEtiquetada(suelta, 1, QStringLiteral("Plataforma"), puerto);

    const struct {
        QLabel* etiqueta;
        const char* texto;
        QGridLayout* grilla;
        QWidget* campo;
        QWidget* padre;
        int fila, columnas;
    } casos[] = {{s, "Servidor", enMarco, servidor, marco, 2, 1},
                 {u, "Usuario", &suelta, usuario, &ventana, 0, 2},
                 {p, "Plataforma", &suelta, puerto, &ventana, 1, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        ASSERT_NE(c.etiqueta, nullptr);
        EXPECT_EQ(c.etiqueta->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(c.etiqueta->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        EXPECT_EQ(c.etiqueta->parentWidget(), c.padre);
        EXPECT_EQ(c.campo->parentWidget(), c.padre);
        const Celda e = CeldaDe(*c.grilla, c.etiqueta), f = CeldaDe(*c.grilla, c.campo);
        EXPECT_EQ(std::make_tuple(e.fila, e.columna, e.filas, e.columnas), std::make_tuple(c.fila, 0, 1, 1));
        EXPECT_EQ(std::make_tuple(f.fila, f.columna, f.filas, f.columnas), std::make_tuple(c.fila, 1, 1, c.columnas));
    }
}

}  // namespace
}  // namespace kv
