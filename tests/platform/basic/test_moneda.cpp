#include "error_esperado.h"
#include "platform/basic/error_vb.h"
#include "platform/basic/moneda.h"
#include "platform/basic/regional.h"

#include <gtest/gtest.h>
#include <limits>

namespace kv {
namespace {

Moneda D(int64_t diezmilesimos) { return Moneda::DesdeDiezmilesimos(diezmilesimos); }

using prueba::NumeroDeError;

TEST(Moneda, DesdeTextoLeeElNumeroInicialYRedondeaAlParEnLaQuintaDecimal) {
    struct Caso { const char* texto; int64_t esperado; };
    const Caso casos[] = {
        {"2.50005", 25000},      // tie, 0 is even: stays
        {"2.50015", 25002},      // tie, 1 is odd: up
        {"2,50015", 25002},      // comma as decimal sign too
        {"2.500051", 25001},     // above the tie
        {"-2.50015", -25002},    // ties are symmetric
        {"-0.00005", 0},
        {"0.00015", 2},
        {"1000", 10000000},
        {"  12abc", 120000},     // the number at the start, leading blanks skipped
        {"12.5.3", 125000},      // the second sign ends the number
        {"1,234.5", 12340},      // the first sign is the decimal one
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {".5", 5000},
        {"+7", 70000},
        {"0.1", 1000},           // exact: never through a double
        {"922337203685477.5807", std::numeric_limits<int64_t>::max()},
        {"-922337203685477.5808", std::numeric_limits<int64_t>::min()},
        {"0.000000000000000000000000001", 0},
    };
    for (const auto& c : casos) EXPECT_EQ(Moneda::DesdeTexto(QString::fromUtf8(c.texto)), D(c.esperado)) << c.texto;
}

TEST(Moneda, DesdeTextoFueraDeRangoEsDesbordamiento) {
    EXPECT_EQ(NumeroDeError([] { Moneda::DesdeTexto("922337203685477.5808"); }), errores::Desbordamiento);
    EXPECT_EQ(NumeroDeError([] { Moneda::DesdeTexto("99999999999999999999999"); }), errores::Desbordamiento);
    // Rounding up past the top is an overflow too.
    EXPECT_EQ(NumeroDeError([] { Moneda::DesdeTexto("922337203685477.58075"); }), errores::Desbordamiento);
}

TEST(Moneda, DesdeDobleRedondeaAlParYDesbordaFueraDeRango) {
    struct Caso { double valor; int64_t esperado; };
    const Caso casos[] = {
        {0.00005, 0},         // the product is exactly 0.5: to even
        {0.00025, 2},         // 2.5: down to even
        {0.00035, 4},         // 3.5: up to even
        {-0.00035, -4},
        {0.00015, 1},         // the double lies below the tie (1.4999...): rounded as it is
        {1.23456, 12346},
        {1100.0 / 21.0 * 21.0, 11000000},
        {231.0 * 100 / 21, 11000000},
        {0.1 + 0.2, 3000},
    };
    for (const auto& c : casos) EXPECT_EQ(Moneda::DesdeDoble(c.valor), D(c.esperado)) << c.valor;
    EXPECT_EQ(NumeroDeError([] { Moneda::DesdeDoble(1e15); }), errores::Desbordamiento);
    EXPECT_EQ(NumeroDeError([] { Moneda::DesdeDoble(std::numeric_limits<double>::quiet_NaN()); }),
              errores::Desbordamiento);
    EXPECT_EQ(NumeroDeError([] { Moneda::DesdeDoble(-std::numeric_limits<double>::infinity()); }),
              errores::Desbordamiento);
}

TEST(Moneda, AritmeticaExactaYDesbordamiento) {
    const Moneda maximo = D(std::numeric_limits<int64_t>::max());
    const Moneda minimo = D(std::numeric_limits<int64_t>::min());
    EXPECT_EQ(D(1000) + D(2000), D(3000));   // 0.1 + 0.2 is exactly 0.3
    EXPECT_EQ(D(1000) - D(2500), D(-1500));
    EXPECT_EQ(-D(1500), D(-1500));
    EXPECT_EQ(D(-1500).Abs(), D(1500));
    EXPECT_EQ(D(12345) * 100, D(1234500));
    EXPECT_EQ(Moneda::DesdeEntero(-3), D(-30000));
    EXPECT_LT(D(-1), D(0));
    EXPECT_EQ(NumeroDeError([&] { (void)(maximo + D(1)); }), errores::Desbordamiento);
    EXPECT_EQ(NumeroDeError([&] { (void)(minimo - D(1)); }), errores::Desbordamiento);
    EXPECT_EQ(NumeroDeError([&] { (void)(-minimo); }), errores::Desbordamiento);
    EXPECT_EQ(NumeroDeError([&] { (void)minimo.Abs(); }), errores::Desbordamiento);
    EXPECT_EQ(NumeroDeError([&] { (void)(maximo * 2); }), errores::Desbordamiento);
    EXPECT_EQ(NumeroDeError([] { Moneda::DesdeEntero(std::numeric_limits<int64_t>::max() / 1000); }),
              errores::Desbordamiento);
}

TEST(Moneda, TextoSegunRegionalYParaSQL) {
    struct Caso { int64_t valor; const char* coma; const char* sql; };
    const Caso casos[] = {
        {0, "0", "0"},
        {10000000, "1000", "1000"},          // no grouping, no decimals
        {12500, "1,25", "1.25"},             // no trailing zeros
        {1, "0,0001", "0.0001"},
        {-1000000, "-100", "-100"},
        {-5, "-0,0005", "-0.0005"},
        {std::numeric_limits<int64_t>::min(), "-922337203685477,5808", "-922337203685477.5808"},
    };
    const Regional coma(QLatin1Char(',')), punto(QLatin1Char('.'));
    for (const auto& c : casos) {
        EXPECT_EQ(D(c.valor).Texto(coma), QString::fromUtf8(c.coma));
        EXPECT_EQ(D(c.valor).Texto(punto), QString::fromUtf8(c.sql));
        EXPECT_EQ(D(c.valor).TextoSQL(), QString::fromUtf8(c.sql));
    }
}

}  // namespace
}  // namespace kv
