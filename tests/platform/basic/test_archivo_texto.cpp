#include "comun/comun.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/error_vb.h"

#include <QFile>

namespace kv {
namespace {

using prueba::ConCarpeta;

class ArchivoTextoTest : public ConCarpeta {};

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
