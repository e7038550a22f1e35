#pragma once
// A unit of work on a connection: what it wrote is undone unless it is confirmed. An engine
// that refuses the transaction (a script runner that opens its own) writes statement by
// statement, as the suite does.
#include "platform/ado/ado.h"

namespace kv {

class Transaccion {
public:
    explicit Transaccion(ado::Connection& c);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;
    void Confirma();

private:
    ado::Connection& c_;
    bool activa_ = false;
};

}  // namespace kv
