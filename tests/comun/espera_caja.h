#pragma once
// Answers a modal box (or the timed notice) from inside its own event loop: waits until the box is up, then runs
// the given action on it.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kv::prueba {

inline void AlAbrirse(std::function<void(QWidget*)> accion) {
    auto* reloj = new QTimer;
    reloj->setInterval(5);
    QObject::connect(reloj, &QTimer::timeout, [reloj, accion] {
        QWidget* caja = QApplication::activeModalWidget();
        // The timed notice holds the other windows' input itself, without being modal.
        if (!caja)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->property("RetieneEntrada").toBool()) caja = w;
        if (!caja || !caja->isVisible()) return;
        reloj->stop();
        reloj->deleteLater();
        accion(caja);
    });
    reloj->start();
}

}  // namespace kv::prueba
