#pragma once
// A unit of work on a connection: what it wrote is undone unless it is confirmed. A
// transaction that cannot begin (the write lock not had in time, a connection that refuses it)
// raises its error: the work it would guard is not done without it.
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
