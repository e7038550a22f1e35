/*
 * One process-wide connection window is held in a function-local static; installing replaces the
 * previous one and callers borrow a raw pointer.
 */
#include "data/dialogo_conexion.h"

namespace kv {

namespace {
std::shared_ptr<DialogoConexion>& Instalado() {
    static std::shared_ptr<DialogoConexion> dialogo;
    return dialogo;
}
}  // namespace

DialogoConexion* DialogoConexionActual() { return Instalado().get(); }

void EstableceDialogoConexion(std::shared_ptr<DialogoConexion> dialogo) { Instalado() = std::move(dialogo); }

}  // namespace kv
