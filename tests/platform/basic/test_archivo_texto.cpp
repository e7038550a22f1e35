#include "comun/comun.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/error_vb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#endif

namespace kv {
namespace {

using prueba::ConCarpeta;

class ArchivoTextoTest : public ConCarpeta {};

#ifndef _WIN32
// A small file system of this test's own on `carpeta` (made here), in a mount namespace of its
// own; false where that takes rights the test lacks.
bool MontaPequeno(const QString& carpeta, const char* opciones) {
    return QDir().mkpath(carpeta) && unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", QFile::encodeName(carpeta).constData(), "tmpfs", 0, opciones) == 0;
}
#endif

TEST_F(ArchivoTextoTest, EscribeWindows1252ConCRLFByteAByte) {
    const QString ruta = carpeta.archivo("informe.xls");
    ArchivoTexto a(ruta);
    a.Escribe(QStringLiteral("Año\tcafé"));
    a.Escribe(QStringLiteral("€ “x” – Ω"));
    a.EscribeSinFin(QStringLiteral("fin"));
    a.Escribe();
    a.Escribe(QStringLiteral("ü\U0001F600"));  // a character outside the BMP is one "?"
    a.Cierra();
    const QByteArray esperado("A\xF1o\tcaf\xE9\r\n"
                              "\x80 \x93x\x94 \x96 ?\r\n"
                              "fin\r\n"
                              "\xFC?\r\n");
    EXPECT_EQ(carpeta.Lee("informe.xls"), esperado);
}

TEST_F(ArchivoTextoTest, ReemplazaOAgregaSegunSePida) {
    const QString ruta = carpeta.archivo("UNIR.CMD");
    {
        ArchivoTexto a(ruta);
        a.Escribe("uno");
        a.Escribe("dos");
    }  // closed by leaving its scope
    {
        ArchivoTexto a(ruta, ModoArchivo::Reemplaza);
        a.Escribe("tres");
    }
    EXPECT_EQ(carpeta.Lee("UNIR.CMD"), QByteArray("tres\r\n"));
    {
        ArchivoTexto a(ruta, ModoArchivo::Agrega);
        a.Escribe("cuatro");
    }
    EXPECT_EQ(carpeta.Lee("UNIR.CMD"), QByteArray("tres\r\ncuatro\r\n"));
}

TEST_F(ArchivoTextoTest, FallasDeAperturaYEscrituraSonErroresDelRuntime) {
    try {
        ArchivoTexto a(carpeta.archivo("no/existe/x.xls"));
        FAIL() << "abrió un archivo en una carpeta inexistente";
    } catch (const ErrorVB& e) {
        EXPECT_EQ(e.Number, errores::RutaNoEncontrada);
    }
    try {
        ArchivoTexto a(carpeta.ruta());  // a folder cannot be opened as a file
        FAIL() << "abrió una carpeta";
    } catch (const ErrorVB& e) {
        EXPECT_EQ(e.Number, errores::ErrorAccesoRuta);
        EXPECT_EQ(e.Description, QStringLiteral("Error de acceso a la ruta o el archivo"));
    }
    ArchivoTexto cerrado;
    EXPECT_THROW(cerrado.Escribe("x"), ErrorVB);
    EXPECT_NO_THROW(cerrado.Cierra());
}

// A line written whole: on a file system that fills half-way through a line, the line is cut
// back and the file ends with the last whole one; the buffered lines before it are on disk;
// error 57. Needs a private mount (root); skipped without one.
TEST_F(ArchivoTextoTest, UnaLineaEnteraONadaEnUnDiscoLleno) {
#ifdef _WIN32
    GTEST_SKIP() << "a small file system of its own is a Linux mount";
#else
    const QString llena = carpeta.archivo("llena");
    if (!MontaPequeno(llena, "size=4k")) GTEST_SKIP() << "sin un sistema de archivos pequeño propio";
    const QString ruta = llena + QStringLiteral("/informe.xls");
    const QString linea(99, QLatin1Char('x'));  // 101 bytes with its end: 4096 is no multiple
    int enteras = 0;
    {
        ArchivoTexto a(ruta);
        a.Escribe(QStringLiteral("titulo"));  // buffered: goes out with the first whole line
        try {
            for (; enteras < 100; ++enteras) a.EscribeEntera(linea);
            FAIL() << "el disco no se llenó";
        } catch (const ErrorVB& e) {
            EXPECT_EQ(e.Number, errores::ErrorES);
        }
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(enteras, (4096 - 8) / 101);
    EXPECT_EQ(bytes, QByteArray("titulo\r\n") + (QByteArray(99, 'x') + "\r\n").repeated(enteras));
    umount2(QFile::encodeName(llena).constData(), MNT_DETACH);
#endif
}

// UTF-16 little-endian after its mark, each line ended by CR LF, replacing what was there; a
// character outside the BMP stays its pair of surrogates. Failing to open is the runtime's error.
TEST_F(ArchivoTextoTest, Utf16ConMarcaYCRLF) {
    const QString ruta = carpeta.Escribe("tarea.xml", QByteArray(300, 'x'));
    EscribeArchivoUtf16(ruta, {QStringLiteral("<a>Año €</a>"), QString(), QStringLiteral("\U0001F600")});
    const QByteArray esperado("\xFF\xFE<\0a\0>\0A\0\xF1\0o\0 \0\xAC\x20<\0/\0a\0>\0\r\0\n\0"
                              "\r\0\n\0"
                              "\x3D\xD8\x00\xDE\r\0\n\0",
                              42);
    EXPECT_EQ(carpeta.Lee("tarea.xml"), esperado);
    try {
        EscribeArchivoUtf16(carpeta.archivo("no/existe/tarea.xml"), {QStringLiteral("x")});
        FAIL() << "escribió en una carpeta inexistente";
    } catch (const ErrorVB& e) {
        EXPECT_EQ(e.Number, errores::RutaNoEncontrada);
    }
    EXPECT_THROW(EscribeArchivoUtf16(carpeta.ruta(), {QStringLiteral("x")}), ErrorVB);
}

// Files written together go in place whole and together: on a disk that fills half-way the old
// ones stay as they were, none cut, no scratch copy left; where there is room all are replaced.
TEST_F(ArchivoTextoTest, ArchivosEnterosOLosViejos) {
#ifdef _WIN32
    GTEST_SKIP() << "a small file system of its own is a Linux mount";
#else
    const QString llena = carpeta.archivo("llena");
    if (!MontaPequeno(llena, "size=32k")) GTEST_SKIP() << "sin un sistema de archivos pequeño propio";
    const QString cmd = llena + QStringLiteral("/TAREA.CMD"), xml = llena + QStringLiteral("/tarea.xml");
    EscribeArchivosEnteros({{cmd, "viejo cmd\r\n"}, {xml, "viejo xml"}});
    // What room is left: the new command file fits, the new definition does not.
    QFile relleno(llena + QStringLiteral("/relleno"));
    ASSERT_TRUE(relleno.open(QIODevice::WriteOnly));
    relleno.write(QByteArray(6 * 1024, 'r'));
    relleno.close();
    const QList<QPair<QString, QByteArray>> nuevos{{cmd, "nuevo cmd\r\n"}, {xml, QByteArray(32 * 1024, 'x')}};
    try {
        EscribeArchivosEnteros(nuevos);
        FAIL() << "escribió más de lo que cabe";
    } catch (const ErrorVB& e) {
        EXPECT_EQ(e.Number, errores::ErrorES);
    }
    const auto lee = [](const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no está)");
    };
    EXPECT_EQ(lee(cmd), QByteArray("viejo cmd\r\n"));
    EXPECT_EQ(lee(xml), QByteArray("viejo xml"));
    EXPECT_EQ(QDir(llena).entryList(QDir::Files, QDir::Name), (QStringList{QStringLiteral("TAREA.CMD"), QStringLiteral("relleno"), QStringLiteral("tarea.xml")}));
    ASSERT_TRUE(QFile::remove(llena + QStringLiteral("/relleno")));
    EscribeArchivosEnteros({{cmd, "nuevo cmd\r\n"}, {xml, QByteArray(8 * 1024, 'x')}});
    EXPECT_EQ(lee(cmd), QByteArray("nuevo cmd\r\n"));
    EXPECT_EQ(lee(xml).size(), 8 * 1024);
    umount2(QFile::encodeName(llena).constData(), MNT_DETACH);
#endif
}

#ifndef _WIN32
// A command file in a shared folder where someone planted a link under its name: the link is
// replaced by the file, and the file it pointed to keeps what it had.
TEST_F(ArchivoTextoTest, ArchivosEnterosNoEscribenAtravesDeUnEnlace) {
    const QString ajeno = carpeta.archivo("ajeno.txt"), cmd = carpeta.archivo("UNIR.CMD");
    {
        QFile f(ajeno);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("del usuario");
    }
    ASSERT_TRUE(QFile::link(ajeno, cmd));
    EscribeArchivosEnteros({{cmd, "copy a + b c\r\n"}});
    QFile a(ajeno), c(cmd);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("del usuario"));
    EXPECT_EQ(c.readAll(), QByteArray("copy a + b c\r\n"));
    EXPECT_FALSE(QFileInfo(cmd).isSymLink());
    EXPECT_EQ(QDir(carpeta.ruta()).entryList({QStringLiteral("*.kvtmp")}, QDir::AllEntries), QStringList());
}
#endif

// One byte for each character the text holds: a pair of surrogates is one character, and what
// the code page lacks is '?'.
TEST(AWindows1252Test, UnBytePorCaracter) {
    struct Caso {
        QString texto;
        QByteArray bytes;
    };
    const Caso casos[] = {
        {QString(), QByteArray()},
        {QStringLiteral("Año: 10 €, ½ y œ"), QByteArray("A\xF1o: 10 \x80, \xBD y \x9C")},
        {QStringLiteral("a\U0001F600b"), QByteArray("a?b")},
        {QString(QChar(0xD83D)) + QLatin1Char('x'), QByteArray("?x")},          // a lone high surrogate
        {QLatin1Char('x') + QString(QChar(0xDE00)), QByteArray("x?")},          // a lone low surrogate
        {QString(QChar(0xD83D)), QByteArray("?")},                               // cut at the end
        {QStringLiteral("Ω\u0100"), QByteArray("??")},
    };
    for (const Caso& c : casos) EXPECT_EQ(AWindows1252(c.texto), c.bytes) << c.texto.toStdString();
}

TEST_F(ArchivoTextoTest, LeeLineasAnsiConCualquierFinDeLinea) {
    QFile f(carpeta.archivo("BASES.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SRV / EMPRESA,EMPRESA\r\nse\xF1or\x80\nviejo\rvac\xEDo\r\n\r\n\x81\x9F\x81");
    f.close();
    const QStringList lineas = LeeLineasAnsi(carpeta.archivo("BASES.TXT"));
    const QStringList esperado{QStringLiteral("SRV / EMPRESA,EMPRESA"), QStringLiteral("señor€"),
                               QStringLiteral("viejo"), QStringLiteral("vacío"), QString(),
                               QString(QChar(0x81)) + QChar(0x178) + QChar(0x81)};
    EXPECT_EQ(lineas, esperado);
    // What the writer and the reader share round-trips, unassigned bytes included.
    EXPECT_EQ(AWindows1252(esperado.last()), QByteArray("\x81\x9F\x81"));
    try {
        LeeLineasAnsi(carpeta.archivo("falta.txt"));
        FAIL();
    } catch (const ErrorVB& e) {
        EXPECT_EQ(e.Number, errores::ArchivoNoEncontrado);
    }
}

}  // namespace
}  // namespace kv
