#pragma once
// An invariant stated in the code. The sanitizer and fuzz builds check it (KV_INVARIANTES, set
// by CMakeLists.txt): a broken one stops the process naming its file, line and condition, so a
// fuzzer reports a wrong index where it is made, not only where it crashes, nor never when it
// only makes a wrong result. The other builds compile it out and never evaluate it.
#ifdef KV_INVARIANTES
#include <cstdio>
#include <cstdlib>

namespace kv {
[[noreturn]] inline void InvarianteRoto(const char* condicion, const char* archivo, int linea) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", archivo, linea, condicion);
    std::abort();
}
}  // namespace kv

#define KV_INVARIANTE(condicion) ((condicion) ? void(0) : ::kv::InvarianteRoto(#condicion, __FILE__, __LINE__))
#else
#define KV_INVARIANTE(condicion) ((void)(false && (condicion)))
#endif
