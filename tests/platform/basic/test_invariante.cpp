// The invariants the code states: checked in the sanitizer and fuzz builds, never evaluated
// in the others.
#include "platform/basic/invariante.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(Invariante, SoloLasConstruccionesQueLoPidenLoComprueban) {
    int evaluaciones = 0;
    const auto cuenta = [&](bool valor) {
        ++evaluaciones;
        return valor;
    };
    KV_INVARIANTE(cuenta(true));
#ifdef KV_INVARIANTES
    EXPECT_EQ(evaluaciones, 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(KV_INVARIANTE(cuenta(1 + 1 == 3)), "invariant broken: cuenta\\(1 \\+ 1 == 3\\)");
#else
    EXPECT_EQ(evaluaciones, 0);
#endif
}

}  // namespace
}  // namespace kv
