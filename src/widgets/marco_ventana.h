#pragma once
// The frame a check window is filled into: the window's own fields from the top, then its
// progress box, then the button row, its run and exit buttons to the right. The window makes
// each part where its constructor always made it, so its children, and with them the tab
// chain, keep their order; the frame names them, keeps them and lays them out.
#include "widgets/avance_ventana.h"

#include <QObject>
#include <QPushButton>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QLayout;
class QVBoxLayout;

namespace kv {

class CuadroImagen;

// The colours of the windows' bars, as the runtime writes them (&HBBGGRR).
constexpr quint32 BarraRoja = 0xFF;
constexpr quint32 BarraAzul = 0xFF0000;

// A button of a window, named by its control name (none: unnamed); Enter in a field presses
// none of them.
QPushButton* BotonVentana(QWidget* ventana, const char* nombre, const QString& texto);

class MarcoVentana {
public:
    QPushButton* Ejecutar = nullptr;
    QPushButton* Salir = nullptr;
    CuadroImagen* Cuadro = nullptr;

    // The run button, captioned by the window, and the exit button ("Salir").
    void CreaBotones(QWidget* ventana, const char* ejecutar, const QString& texto, const char* salir);
    // The progress box (a null name leaves it unnamed); its height is the window's.
    CuadroImagen* CreaCuadro(QWidget* ventana, const char* nombre);
    // The window's progress sink: its bar, in `colorVB`, on this frame's box.
    std::unique_ptr<AvanceVentana> Avance(quint32 colorVB, std::function<void(const QString&)> estado = {},
                                          AvanceVentana::Vacio vacio = AvanceVentana::Vacio::SoloEstado);

    // One part of the window above the box: a widget or a layout.
    struct Parte {
        Parte(QWidget* w) : widget(w) {}
        Parte(QLayout* c) : capa(c) {}
        QWidget* widget = nullptr;
        QLayout* capa = nullptr;
    };
    // Lays the window out: `partes` from the top, then the box and the button row.
    QVBoxLayout* Arma(QWidget* ventana, std::initializer_list<Parte> partes);

    // The buttons a run disables.
    std::vector<QPushButton*> Botones() const { return {Ejecutar, Salir}; }

    // The window's handlers of the two buttons.
    template <class V>
    void Conecta(V* ventana, void (V::*ejecutar)(), void (V::*salir)()) {
        QObject::connect(Ejecutar, &QPushButton::clicked, ventana, ejecutar);
        QObject::connect(Salir, &QPushButton::clicked, ventana, salir);
    }
};

}  // namespace kv
