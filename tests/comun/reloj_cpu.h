#pragma once
// Processor time spent by this process, for the tests that bound the work a statement costs:
// a busy machine stretches the wall clock, not the work, so such a bound is kept on this one.
// The sanitizer builds do the same work several times slower; their bound is scaled.

#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

namespace kv::prueba {

inline qint64 MilisegundosCpu() {
#ifdef _WIN32
    FILETIME creado, terminado, nucleo, usuario;
    if (!GetProcessTimes(GetCurrentProcess(), &creado, &terminado, &nucleo, &usuario)) return 0;
    const auto ms = [](const FILETIME& f) {
        return static_cast<qint64>((static_cast<quint64>(f.dwHighDateTime) << 32 | f.dwLowDateTime) / 10000);
    };
    return ms(nucleo) + ms(usuario);
#else
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
#endif
}

#if defined(__SANITIZE_ADDRESS__)
inline constexpr int FactorSanitizador = 4;
#else
inline constexpr int FactorSanitizador = 1;
#endif

// Milliseconds of processor time since it was made.
class RelojCpu {
public:
    RelojCpu() : inicio_(MilisegundosCpu()) {}
    qint64 Transcurrido() const { return MilisegundosCpu() - inicio_; }
    void Reinicia() { inicio_ = MilisegundosCpu(); }

private:
    qint64 inicio_;
};

}  // namespace kv::prueba
