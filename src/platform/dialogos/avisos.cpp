/*
 * Holds the process-wide notices behind a mutex, starting with the silent ones; installing null
 * falls back to the silent ones, and the swap hands the previous ones back to the caller.
 */
#include "platform/dialogos/avisos.h"

#include <QMutex>
#include <QMutexLocker>

namespace kv {

namespace {
QMutex cerrojo;
std::shared_ptr<Avisos>& Actuales() {
    static std::shared_ptr<Avisos> actuales = std::make_shared<AvisosMudos>();
    return actuales;
}
}  // namespace

Avisos& Aviso() {
    QMutexLocker bloqueo(&cerrojo);
    return *Actuales();
}

std::shared_ptr<Avisos> EstableceAvisos(std::shared_ptr<Avisos> avisos) {
    QMutexLocker bloqueo(&cerrojo);
    if (!avisos) avisos = std::make_shared<AvisosMudos>();
    std::swap(Actuales(), avisos);
    return avisos;
}

}  // namespace kv
