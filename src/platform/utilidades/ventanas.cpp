/*
 * Keeps the program's installed drawn windows in one shared holder. Until a set is installed, or
 * after it is set back to null, VentanasActuales creates a silent one that lays nothing out and
 * chooses no row.
 */
#include "platform/utilidades/ventanas.h"

namespace kv {

namespace {

class VentanasMudas : public VentanasUtilidades {
public:
    void PreparaFormulario(QWidget*) override {}
    std::optional<QString> EligeFila(const QString&, ado::Recordset&, int, int, const QStringList&) override {
        return std::nullopt;
    }
};

std::shared_ptr<VentanasUtilidades>& Instaladas() {
    static std::shared_ptr<VentanasUtilidades> v;
    return v;
}

}  // namespace

VentanasUtilidades& VentanasActuales() {
    if (!Instaladas()) Instaladas() = std::make_shared<VentanasMudas>();
    return *Instaladas();
}

void EstableceVentanas(std::shared_ptr<VentanasUtilidades> ventanas) { Instaladas() = std::move(ventanas); }

}  // namespace kv
