#pragma once
// Answers a modal box from inside its own event loop: waits until the box is up, then runs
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
        if (!caja || !caja->isVisible()) return;
        reloj->stop();
        reloj->deleteLater();
        accion(caja);
    });
    reloj->start();
}

}  // namespace kv::prueba
