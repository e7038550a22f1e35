/*
 * Tests for cStringBuilder, checking how its capacity grows, how it replaces, inserts, removes and
 * finds text, which chunk sizes it accepts, and how HeapMinimize frees memory. Capacity is checked
 * next to the content after every change, because the builder keeps whole chunks of storage and
 * can leave old characters past the used length. Con builds a builder with its chunk size set
 * before the first Append, and Error turns a kv::ErrorVB into its number so that tables of cases
 * can compare failures and successes the same way.
 */
#include "platform/basic/error_vb.h"
#include "platform/utilidades/json/cstringbuilder.h"

#include <gtest/gtest.h>
#include <functional>

using kv::cStringBuilder;

namespace {

// The runtime error number an action raises, 0 when it raises none.
qint64 Error(const std::function<void()>& accion) {
    // Only kv::ErrorVB is caught, so any other exception still escapes and fails the test instead
    // of reading as success.
    try {
        accion();
    } catch (const kv::ErrorVB& e) {
        return e.Number;
    }
    return 0;
}

// The chunk size is set before Append so that the first growth already uses it: Con("abc", 2)
// starts with capacity 4, two chunks of 2.
cStringBuilder Con(const QString& texto, qint64 bloque = 8192) {
    cStringBuilder sb;
    sb.ChunkSize(bloque);
    sb.Append(texto);
    return sb;
}

TEST(cStringBuilder, NuevoEstaVacio) {
    cStringBuilder sb;
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.ChunkSize(), 8192);
    EXPECT_EQ(sb.toString(), QString());
}

// Capacity is the used length rounded up to a whole number of chunks: 20000 with chunk 8192 needs
// 3 chunks, 24576, and with chunk 10 the pieces 7, 7, 7, 4 reach lengths 7, 14, 21, 25, giving
// capacities 10, 20, 30, 30.
TEST(cStringBuilder, LaCapacidadCreceEnBloquesEnteros) {
    struct Caso {
        const char* nombre;
        qint64 bloque;
        std::vector<qsizetype> piezas;  // lengths appended in turn
        qint64 capacidad;
    };
    const Caso casos[] = {
        {"un caracter", 8192, {1}, 8192},
        {"20000 de una vez", 8192, {20000}, 24576},
        {"justo un bloque", 8192, {8192}, 8192},
        {"uno mas que un bloque", 8192, {8192, 1}, 16384},
        {"bloque propio", 10, {7, 7, 7, 4}, 30},
        {"bloque propio de una vez", 10, {31}, 40},
    };
    for (const Caso& c : casos) {
        cStringBuilder sb;
        sb.ChunkSize(c.bloque);
        QString esperado;
        for (qsizetype n : c.piezas) {
            // Each piece repeats the letter picked by the length already appended, so a piece
            // copied to the wrong offset shows up as wrong letters. For example, after 7
            // characters the next piece is all 'h'.
            const QString pieza(n, QChar(char16_t(u'a' + esperado.size() % 26)));
            sb.Append(pieza);
            esperado += pieza;
        }
        EXPECT_EQ(sb.Capacity(), c.capacidad) << c.nombre;
        EXPECT_EQ(sb.toString(), esperado) << c.nombre;
        EXPECT_EQ(sb.Length(), esperado.size()) << c.nombre;
    }
}

TEST(cStringBuilder, TheStringReemplazaYElVacioDevuelveLaCapacidad) {
    // One hundred characters with chunk 10 give exactly 100, ten full chunks.
    cStringBuilder sb = Con(QString(100, u'x'), 10);
    sb.TheString(QStringLiteral("abc"));
    EXPECT_EQ(sb.toString(), QStringLiteral("abc"));
    EXPECT_EQ(sb.Capacity(), 100);  // never shrinks on its own
    // 105 characters need 11 chunks of 10, so the capacity grows to 110 even though it never
    // shrinks for a shorter text.
    sb.TheString(QString(105, u'y'));
    EXPECT_EQ(sb.Capacity(), 110);
    // An empty text is the one replacement that releases the storage, and it keeps the chunk size.
    sb.TheString(QString());
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.ChunkSize(), 10);

    sb.AppendNL(QStringLiteral("linea"));
    sb.AppendByVal(QStringLiteral("!"));
    // AppendNL writes a carriage return and line feed after its text, so the next append starts
    // after them.
    EXPECT_EQ(sb.toString(), QStringLiteral("linea\r\n!"));
}

TEST(cStringBuilder, InsertDentroYFueraDeLimites) {
    struct Caso {
        qint64 posicion;
        const char* texto;
        const char* resultado;
        qint64 error;
    };
    const Caso casos[] = {
        {0, "X", "Xabc", 0},   {1, "XY", "aXYbc", 0}, {3, "X", "abcX", 0},  // at the end: appends
        {3, "", "abc", 0},     {4, "X", "abc", 9},    {-1, "X", "abc", 9},
    };
    for (const Caso& c : casos) {
        cStringBuilder sb = Con(QStringLiteral("abc"));
        EXPECT_EQ(Error([&] { sb.InsertByVal(c.posicion, QString::fromUtf8(c.texto)); }), c.error)
            << c.posicion;
        EXPECT_EQ(sb.toString(), QString::fromUtf8(c.resultado)) << c.posicion;
    }
    // an insertion that passes the capacity grows it by whole chunks
    cStringBuilder sb = Con(QStringLiteral("abc"), 2);
    sb.Insert(1, QStringLiteral("XYZ"));
    EXPECT_EQ(sb.toString(), QStringLiteral("aXYZbc"));
    // Length 6 with chunk 2 is exactly three chunks, so the capacity grows from 4 to 6 and not
    // further.
    EXPECT_EQ(sb.Capacity(), 6);
}

TEST(cStringBuilder, RemoveDentroYFueraDeLimites) {
    struct Caso {
        qint64 posicion, largo;
        const char* resultado;
        qint64 error;
    };
    const Caso casos[] = {
        {6, 0, "abcdef", 0}, {2, 2, "abef", 0}, {0, 6, "", 0},      {4, 2, "abcd", 0},
        {5, 2, "abcdef", 9}, {7, 0, "abcdef", 9}, {-1, 1, "abcdef", 9}, {2, -1, "abcdef", 9},
    };
    for (const Caso& c : casos) {
        cStringBuilder sb = Con(QStringLiteral("abcdef"));
        EXPECT_EQ(Error([&] { sb.Remove(c.posicion, c.largo); }), c.error) << c.posicion << "," << c.largo;
        EXPECT_EQ(sb.toString(), QString::fromUtf8(c.resultado)) << c.posicion << "," << c.largo;
        EXPECT_EQ(sb.Capacity(), 8192);
    }
}

TEST(cStringBuilder, FindSoloEnElTextoUsado) {
    using C = cStringBuilder::Comparacion;
    struct Caso {
        const char* buscado;
        qint64 desde;
        C modo;
        qint64 posicion;
    };
    const Caso casos[] = {
        {"mundo", 0, C::Binaria, 6},  {"o", 2, C::Binaria, 2},   {"o", 3, C::Binaria, 10},  // last char
        {"MUNDO", 1, C::Texto, 6},    {"MUNDO", 1, C::Binaria, 0}, {"x", 1, C::Binaria, 0},
        {"Hola", -5, C::Binaria, 1},  {"a", 11, C::Binaria, 0},   {"do", 10, C::Binaria, 0},
    };
    const cStringBuilder sb = Con(QStringLiteral("Hola mundo"));
    for (const Caso& c : casos)
        EXPECT_EQ(sb.Find(QString::fromUtf8(c.buscado), c.desde, c.modo), c.posicion) << c.buscado << c.desde;

    // Remove leaves the old characters behind the used text; they are never found.
    cStringBuilder corto = Con(QStringLiteral("abcdef"));
    corto.Remove(3, 3);
    EXPECT_EQ(corto.toString(), QStringLiteral("abc"));
    // "def" is still in storage after the removal, but the search stops at the used length 3, so
    // it is not found and "cd" cannot match across that boundary.
    EXPECT_EQ(corto.Find(QStringLiteral("def")), 0);
    EXPECT_EQ(corto.Find(QStringLiteral("cd")), 0);
    EXPECT_EQ(corto.Find(QStringLiteral("c")), 3);
}

TEST(cStringBuilder, ChunkSizeRechazaLoQueNoHaceCrecer) {
    cStringBuilder sb;
    // A chunk size of zero or less raises error 5, and one of 1073741824 or more raises error 6. A
    // rejected size leaves the previous 8192 in place.
    EXPECT_EQ(Error([&] { sb.ChunkSize(0); }), 5);
    EXPECT_EQ(Error([&] { sb.ChunkSize(-4); }), 5);
    EXPECT_EQ(Error([&] { sb.ChunkSize(1073741824); }), 6);  // 2^31 bytes
    EXPECT_EQ(sb.ChunkSize(), 8192);
    EXPECT_EQ(Error([&] { sb.ChunkSize(1073741823); }), 0);
    EXPECT_EQ(sb.ChunkSize(), 1073741823);
}

TEST(cStringBuilder, HeapMinimizeDejaComoMuchoUnBloqueLibre) {
    cStringBuilder vacio;
    vacio.Append(QStringLiteral("x"));
    vacio.Clear();
    // After Clear, HeapMinimize frees everything, leaving capacity 0.
    vacio.HeapMinimize();
    EXPECT_EQ(vacio.Capacity(), 0);

    QString texto;
    for (int i = 0; i < 20000; ++i) texto += QChar(char16_t(u'a' + i % 26));
    cStringBuilder sb = Con(texto);
    // The first 19000 of 20000 characters are removed, leaving 1000 used inside a capacity of
    // 24576 that Remove does not shrink.
    sb.Remove(0, 19000);
    EXPECT_EQ(sb.Capacity(), 24576);
    sb.HeapMinimize();
    // HeapMinimize keeps only the whole chunks the remaining text needs: 1000 characters fit in
    // one chunk of 8192. The text survives, and appending afterwards still works.
    EXPECT_EQ(sb.Capacity(), 8192);
    EXPECT_EQ(sb.toString(), texto.right(1000));
    sb.Append(QStringLiteral("fin"));
    EXPECT_EQ(sb.toString(), texto.right(1000) + QStringLiteral("fin"));
}

}  // namespace
