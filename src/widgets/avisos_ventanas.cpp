#include "widgets/avisos_ventanas.h"

#include "widgets/dll_display.h"
#include "widgets/msgboxtemporal.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace kv {

namespace {

// Every box and dialog of the program passes here as it is shown and hidden, whoever opens it
// (the dialog seam, the connection dialog, the folder picker, a look-up): a modal window that
// appears puts the sign aside until it has gone.
class VigiaCajas : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::Show && tipo != QEvent::Hide) return false;
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w || !w->isWindow() || w == gDisplay().ventana()) return false;
        const auto hasta = std::remove_if(cajas_.begin(), cajas_.end(), [](const QPointer<QWidget>& c) { return c.isNull(); });
        for (auto i = hasta; i != cajas_.end(); ++i) gDisplay().Aparta(false);  // gone without a hide
        cajas_.erase(hasta, cajas_.end());
        const auto esta = std::find(cajas_.begin(), cajas_.end(), w);
        const bool modal = w->windowModality() != Qt::NonModal || w->property(PropiedadRetieneEntrada).toBool();
        if (tipo == QEvent::Show && esta == cajas_.end() && modal) {
            cajas_.emplace_back(w);
            gDisplay().Aparta(true);
        } else if (tipo == QEvent::Hide && esta != cajas_.end()) {
            cajas_.erase(esta);
            gDisplay().Aparta(false);
        }
        return false;
    }

private:
    std::vector<QPointer<QWidget>> cajas_;
};

}  // namespace

void AvisosVentanas::CartelInicio(const QString& titulo, bool permiteCancelar) {
    gDisplay().CartelInicio(titulo, permiteCancelar);
}

void AvisosVentanas::CartelMostrar(bool& cancelado, const std::optional<QString>& linea1,
                                   const std::optional<QString>& linea2, const std::optional<QString>& linea3) {
    gDisplay().CartelMostrar(cancelado, linea1, linea2, linea3);
}

void AvisosVentanas::CartelCerrar() { gDisplay().CartelCerrar(); }

void AvisosVentanas::AvisoTemporal(const QString& mensaje, const QString& titulo, int segundos) {
    MsgBoxTemporal::MostrarAviso(mensaje, titulo, static_cast<qint16>(segundos));
}

void InstalaAvisos() {
    EstableceAvisos(std::make_shared<AvisosVentanas>());
    static QPointer<VigiaCajas> vigia;
    if (!vigia && QCoreApplication::instance()) {
        vigia = new VigiaCajas(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(vigia);
    }
}

}  // namespace kv
