#include "comun/comun.h"
#include "platform/basic/carpetas.h"

namespace kv {

TEST(Carpetas, DatosYTemporalSiguenElEntorno) {
    prueba::CarpetaPrueba c;
    EXPECT_EQ(CarpetaDatos(), c.ruta());
    EXPECT_EQ(CarpetaTemporal(), c.ruta());
    EXPECT_EQ(Ruta(c.ruta(), "VQERR.LOG"), c.ruta() + "/VQERR.LOG");
    EXPECT_EQ(Ruta(c.ruta() + "/", "x"), c.ruta() + "/x");
}

}  // namespace kv
