/*
 * Installs a native event filter for each watched window. The filter spots the desktop's close
 * request while another modal window is active, calls the given callback and lets Qt carry on. It
 * is removed and deleted when the window is destroyed.
 */
#include "widgets/cierre_bloqueado.h"

#include "platform/utilidades/pedido_cierre.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>

namespace kv {

namespace {

class FiltroCierre : public QAbstractNativeEventFilter {
public:
    FiltroCierre(QWidget* ventana, std::function<void()> pedido) : ventana_(ventana), pedido_(std::move(pedido)) {}

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override {
        QWidget* modal = QApplication::activeModalWidget();
        // With no modal window up, or with the watched window itself modal, the window is not
        // blocked.
        if (!ventana_ || !modal || modal == ventana_) return false;
        if (!EsPedidoDeCierre(tipo, mensaje, quintptr(ventana_->effectiveWinId()))) return false;
        pedido_();
        return false;  // Qt goes on as before: it does not close the blocked window
    }

private:
    QPointer<QWidget> ventana_;
    std::function<void()> pedido_;
};

}  // namespace

void AlPedirCierreBloqueado(QWidget* ventana, std::function<void()> pedido) {
    if (!ventana || !qApp) return;
    // Each call adds its own filter, so two calls for one window call both callbacks.
    auto* filtro = new FiltroCierre(ventana, std::move(pedido));
    qApp->installNativeEventFilter(filtro);
    QObject::connect(ventana, &QObject::destroyed, qApp, [filtro] {
        qApp->removeNativeEventFilter(filtro);
        delete filtro;
    });
}

}  // namespace kv
