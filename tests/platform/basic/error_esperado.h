#pragma once
// The number of the runtime error a call raises, 0 when it raises none: tests compare
// error numbers, which is what the callers act on.
#include "platform/basic/error_vb.h"

namespace kv::prueba {

template <class F> qint64 NumeroDeError(F&& f) {
    try {
        f();
    } catch (const ErrorVB& e) {
        return e.Number;
    }
    return 0;
}

}  // namespace kv::prueba
