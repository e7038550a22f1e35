/*
 * Builds the parts of a check window's frame and lays them out. CreaBotones and CreaCuadro create
 * the buttons and progress box on the window, in the order the caller calls them, and keep them in
 * the frame; Avance ties a progress sink to that box; Arma then stacks the window's parts, the box
 * and the button row, so it needs both creators called first.
 */
#include "widgets/marco_ventana.h"

#include "widgets/progreso.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv {

QPushButton* BotonVentana(QWidget* ventana, const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, ventana);
    if (nombre) b->setObjectName(QLatin1String(nombre));
    // In a dialog, an auto-default button becomes the default whenever it takes the focus.
    b->setAutoDefault(false);
    return b;
}

void MarcoVentana::CreaBotones(QWidget* ventana, const char* ejecutar, const QString& texto, const char* salir) {
    Ejecutar = BotonVentana(ventana, ejecutar, texto);
    Salir = BotonVentana(ventana, salir, QStringLiteral("Salir"));
}

CuadroImagen* MarcoVentana::CreaCuadro(QWidget* ventana, const char* nombre) {
    Cuadro = new CuadroImagen(ventana);
    if (nombre) Cuadro->setObjectName(QLatin1String(nombre));
    return Cuadro;
}

std::unique_ptr<AvanceVentana> MarcoVentana::Avance(quint32 colorVB, std::function<void(const QString&)> estado,
                                                    AvanceVentana::Vacio vacio) {
    // Reads Cuadro at the time of the call, so CreaCuadro must run first.
    return std::make_unique<AvanceVentana>(Cuadro, colorVB, std::move(estado), vacio);
}

QVBoxLayout* MarcoVentana::Arma(QWidget* ventana, std::initializer_list<Parte> partes) {
    // The stretch before the two buttons pushes them to the right.
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Ejecutar);
    botones->addWidget(Salir);
    auto* capa = new QVBoxLayout(ventana);
    for (const Parte& p : partes) {
        if (p.widget) capa->addWidget(p.widget);
        else capa->addLayout(p.capa);
    }
    capa->addWidget(Cuadro);
    capa->addLayout(botones);
    return capa;
}

}  // namespace kv
