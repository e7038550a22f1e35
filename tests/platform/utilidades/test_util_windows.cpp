// The operating-system helpers; opening a document goes to an injected opener.
#include "platform/utilidades/util_windows.h"

#include "comun/comun.h"

#include <QDir>
#include <gtest/gtest.h>
#include <vector>

namespace kv {
namespace {

TEST(UtilWindows, NamesOfTheComputerAndTheUser) {
    const QString equipo = UtilWin().NombreEquipo();
    EXPECT_FALSE(equipo.isEmpty());
    EXPECT_EQ(equipo, equipo.toUpper());
    EXPECT_FALSE(equipo.contains('.'));

    const QByteArray user = qgetenv("USER"), username = qgetenv("USERNAME");
    qputenv("USER", "jperez");
    EXPECT_EQ(UtilWin().UsuarioWindows(), "jperez");
    qunsetenv("USER");
    qputenv("USERNAME", "mgomez");
    EXPECT_EQ(UtilWin().UsuarioWindows(), "mgomez");
    qunsetenv("USERNAME");
    EXPECT_FALSE(UtilWin().UsuarioWindows().isEmpty());  // the login name
    if (!user.isNull()) qputenv("USER", user);
    if (!username.isNull()) qputenv("USERNAME", username);
}

class UtilWindowsCarpeta : public prueba::ConCarpeta {};

TEST_F(UtilWindowsCarpeta, CarpetaTemporalIsTEMP) {
    EXPECT_EQ(UtilWin().CarpetaTemporal(), QDir::toNativeSeparators(carpeta.ruta()));
}

TEST(UtilWindows, EjecutaShellGoesToTheOpener) {
    std::vector<std::pair<QString, QString>> abiertos;
    UtilWindows u;
    u.EstableceAbridor([&](const QString& archivo, const QString& verbo) {
        abiertos.emplace_back(archivo, verbo);
        return !archivo.contains("falta");
    });
    EXPECT_EQ(u.EjecutaShell(0, "open", "/tmp/informe.txt", {}, {}, 6), 33);
    EXPECT_EQ(u.EjecutaShell(0, "Open", "\"/tmp/con blanco.txt\"", {}, {}, 1), 33);
    EXPECT_EQ(u.EjecutaShell(0, "", "/tmp/falta.txt"), 2);
    ASSERT_EQ(abiertos.size(), 3u);
    EXPECT_EQ(abiertos[0], std::make_pair(QString("/tmp/informe.txt"), QString("open")));
    EXPECT_EQ(abiertos[1].first, "/tmp/con blanco.txt");
    EXPECT_EQ(abiertos[2].second, "");
}

TEST(UtilWindows, WithoutAScreenNothingOpens) {
    // The tests run offscreen: the desktop's opener must refuse rather than start a program.
    UtilWindows u;
    EXPECT_EQ(u.EjecutaShell(0, "open", "/tmp"), 2);
}

}  // namespace
}  // namespace kv
