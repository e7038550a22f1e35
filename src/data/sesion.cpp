/*
 * Holds the one process-wide Sesion, created on first call.
 */
#include "data/sesion.h"

namespace kv {

Sesion& SesionGlobal() {
    static Sesion sesion;
    return sesion;
}

}  // namespace kv
