#include "comun/comun.h"
#include "comun/variable_entorno.h"
#include "platform/basic/carpetas.h"

#include <QCoreApplication>
#include <QDir>

namespace kv {

// Every folder the program gives is in the platform's own form: on Windows a path that mixed
// "/" and "\" would reach the user (and the command interpreter) that way.
TEST(Carpetas, DatosYTemporalSiguenElEntorno) {
    prueba::CarpetaPrueba c;
    const QString ruta = QDir::toNativeSeparators(c.ruta());
    EXPECT_EQ(CarpetaDatos(), ruta);
    EXPECT_EQ(CarpetaTemporal(), ruta);
    EXPECT_EQ(Ruta(ruta, "VQERR.LOG"), ruta + QDir::separator() + "VQERR.LOG");
    EXPECT_EQ(Ruta(c.ruta() + "/", "x"), c.ruta() + "/x");
}

TEST(Carpetas, LaVariableSinSeparadoresFinales) {
    const QString sep = QDir::separator();
    const struct {
        QString variable, carpeta;
    } casos[] = {
        {"/datos/kv//", sep + "datos" + sep + "kv"},
        {"/datos/kv\\", sep + "datos" + sep + "kv"},
#ifdef _WIN32
        {"C:/datos/kv", "C:\\datos\\kv"},
        {"C:/", "C:\\"},  // the drive's root, not its current folder
#endif
    };
    for (const auto& c : casos) {
        prueba::VariableEntorno datos("KV_DATOS", c.variable);
        EXPECT_EQ(CarpetaDatos(), c.carpeta) << c.variable.toStdString();
    }
}

// Without KV_DATOS: the executable's folder, which the tests can write.
TEST(Carpetas, SinVariableLaCarpetaDelEjecutable) {
    prueba::VariableEntorno sin("KV_DATOS", std::nullopt);
    const QString exe = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    EXPECT_EQ(CarpetaDatos(), exe);
    EXPECT_EQ(CarpetaPrograma(), exe);
}

}  // namespace kv
