/*
 * Begins a transaction on construction and rolls it back on destruction unless Confirma has
 * committed it.
 */
#include "controles/transaccion.h"

namespace kv {

Transaccion::Transaccion(ado::Connection& c) : c_(c) {
    c_.BeginTrans();
    activa_ = true;
}

Transaccion::~Transaccion() {
    if (!activa_) return;
    try {
        // A failing rollback is swallowed so that the destructor never throws.
        c_.RollbackTrans();
    } catch (const ErrorVB&) {
    }
}

void Transaccion::Confirma() {
    if (!activa_) return;
    c_.CommitTrans();
    activa_ = false;
}

}  // namespace kv
