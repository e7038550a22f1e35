#include "comun/comun.h"
#include "comun/variable_entorno.h"
#include "platform/basic/carpetas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

// The folder made with every level above it, or the one sentence that says why not, wherever a
// folder is made: a file in the way, a place where the system makes none.
TEST(Carpetas, CreaCarpetaOElMotivo) {
    prueba::CarpetaPrueba c;
    const QString nueva = c.archivo(QStringLiteral("Exportación/Año 1"));
    EXPECT_EQ(CreaCarpeta(nueva), QString());
    EXPECT_TRUE(QFileInfo(nueva).isDir());
    EXPECT_EQ(CreaCarpeta(nueva + QDir::separator()), QString());  // there already
    c.Escribe(QStringLiteral("archivo"), "x");
    const QString bajoArchivo = c.archivo(QStringLiteral("archivo/dest"));
    EXPECT_EQ(CreaCarpeta(bajoArchivo), QStringLiteral("No se pudo crear la carpeta ") + bajoArchivo + QStringLiteral(": ") +
                                            c.archivo(QStringLiteral("archivo")) + QStringLiteral(" es un archivo, no una carpeta."));
#ifdef _WIN32
    EXPECT_EQ(CreaCarpeta(QStringLiteral("C:\\")), QString());  // a drive is there, never made
#else
    EXPECT_EQ(CreaCarpeta(QStringLiteral("/proc/noexiste")),
              QStringLiteral("No se pudo crear la carpeta /proc/noexiste: el sistema no permite crear carpetas en /proc."));
#endif
}

// A file written aside is made new by the system, under a short name of its own, never through
// what is already there; where none can be made the reason is in the user's words.
TEST(Carpetas, UnArchivoAparteEsNuevoCortoYPropio) {
    prueba::CarpetaPrueba c;
    QStringList nombres;
    for (int i = 0; i < 20; ++i) {
        const QString aparte = CreaArchivoAparte(c.ruta());
        ASSERT_FALSE(aparte.isEmpty());
        const QFileInfo info(aparte);
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
        EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("~kv")) && info.fileName().endsWith(QStringLiteral(".kvtmp")));
        EXPECT_EQ(info.fileName().size(), 19);
        nombres << info.fileName();
    }
    nombres.removeDuplicates();
    EXPECT_EQ(nombres.size(), 20);
    QString motivo;
    const QString falta = c.archivo(QStringLiteral("no existe"));
    EXPECT_EQ(CreaArchivoAparte(falta, &motivo), QString());
    EXPECT_EQ(motivo, QStringLiteral("no existe la carpeta ") + falta);
    // Put in place in one step, over a file and over a link, which is replaced, not followed.
    const QString ajeno = c.Escribe(QStringLiteral("ajeno"), "del usuario");
    const QString destino = c.archivo(QStringLiteral("destino"));
#ifndef _WIN32
    ASSERT_TRUE(QFile::link(ajeno, destino));
#endif
    const QString nuevo = c.Escribe(QStringLiteral("nuevo"), "nuevo");
    EXPECT_TRUE(ReemplazaArchivo(nuevo, destino));
    EXPECT_EQ(c.Lee(QStringLiteral("destino")), QByteArray("nuevo"));
    EXPECT_EQ(c.Lee(QStringLiteral("ajeno")), QByteArray("del usuario"));
    EXPECT_FALSE(QFileInfo(destino).isSymLink());
    EXPECT_FALSE(ReemplazaArchivo(nuevo, destino));  // moved already
}

}  // namespace kv
