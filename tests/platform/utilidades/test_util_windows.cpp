// The operating-system helpers; opening a document goes to an injected opener.
#include "platform/utilidades/util_windows.h"

#include "comun/comun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

// The desktop's opener tells by its exit status whether a program took the document: xdg-open
// exits 3 with "no method available" when none did, which is no open. One that is still running
// when the wait ends has started the program (some desktops keep xdg-open until it closes).
TEST_F(UtilWindowsCarpeta, AnOpenerIsJudgedByItsExitStatus) {
#ifdef _WIN32
    GTEST_SKIP() << "the stand-in openers are shell scripts";
#else
    const auto abridor = [this](const char* nombre, const char* cuerpo) {
        const QString ruta = carpeta.Escribe(QString::fromLatin1(nombre), QByteArray("#!/bin/sh\n") + cuerpo + "\n");
        QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::ExeOwner);
        return ruta;
    };
    const QString visto = carpeta.archivo(QStringLiteral("visto.txt"));
    const struct {
        const char* nombre;
        QString cuerpo;
        bool abierto;
    } casos[] = {
        {"abre", QStringLiteral("echo \"$1\" > '%1'").arg(visto), true},
        {"sin-metodo", QStringLiteral("echo 'xdg-open: no method available for opening' >&2; exit 3"), false},
        {"falla", QStringLiteral("exit 4"), false},
        {"muere", QStringLiteral("kill -9 $$"), false},
        {"espera", QStringLiteral("sleep 2"), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QElapsedTimer reloj;
        reloj.start();
        const auto abre = AbridorPrograma(abridor(c.nombre, c.cuerpo.toUtf8().constData()), std::chrono::milliseconds(300));
        EXPECT_EQ(abre(QStringLiteral("/tmp/con blanco.xls"), QStringLiteral("open")), c.abierto);
        EXPECT_LT(reloj.elapsed(), 1500);  // the wait is bounded
    }
    EXPECT_EQ(carpeta.Lee(QStringLiteral("visto.txt")), QByteArray("/tmp/con blanco.xls\n"));
    EXPECT_FALSE(AbridorPrograma(carpeta.archivo(QStringLiteral("no-existe")))(QStringLiteral("/tmp/x.xls"), {}));

    // Through the shell's call: 33 opened, 2 not, as the shell answers.
    UtilWindows u;
    u.EstableceAbridor(AbridorPrograma(carpeta.archivo(QStringLiteral("sin-metodo"))));
    EXPECT_EQ(u.EjecutaShell(0, "open", "/tmp/informe.xls"), 2);
#endif
}

TEST(UtilWindows, WithoutAScreenNothingOpens) {
    // The tests run offscreen: the desktop's opener must refuse rather than start a program.
    UtilWindows u;
    EXPECT_EQ(u.EjecutaShell(0, "open", "/tmp"), 2);
}

}  // namespace
}  // namespace kv
