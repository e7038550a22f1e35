#include "widgets/avisos_ventanas.h"

#include "widgets/dll_display.h"
#include "widgets/msgboxtemporal.h"

namespace kv {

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

void InstalaAvisos() { EstableceAvisos(std::make_shared<AvisosVentanas>()); }

}  // namespace kv
