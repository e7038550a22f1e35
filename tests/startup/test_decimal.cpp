/*
 * Checks Decimal's reading from point-decimal text, its printing back and its comparison by value.
 * DesdeTexto accepts an optional sign, a point with digits on either side and an exponent, and
 * rounds half to even at the 28th decimal place. It throws ErrorVB 6 past
 * 79228162514264337593543950335 in magnitude and 13 for malformed text. Texto prints without
 * trailing zeros and gives "0" for minus zero.
 */
#include "platform/basic/decimal.h"
#include "platform/basic/error_vb.h"

#include <QLocale>
#include <gtest/gtest.h>

using kv::Decimal;

namespace {

TEST(Decimal, TextoConPuntoIdaYVuelta) {
    struct Caso {
        const char* entrada;
        const char* texto;  // nullptr: the error below
        qint64 error;
    };
    // A case with a null text expects the error number beside it; any other case expects its text
    // and no error.
    const Caso casos[] = {
        {"1.5", "1.5", 0},
        {"-0.50", "-0.5", 0},
        {"+7", "7", 0},
        {".5", "0.5", 0},
        {"5.", "5", 0},
        {"-0", "0", 0},
        {"1e3", "1000", 0},
        {"1.5E-2", "0.015", 0},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001", 0},
        {"0.00000000000000000000000000005", "0", 0},    // half to even at the 28th place
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002", 0},
        {"1234567890123456789012345678.95", "1234567890123456789012345679", 0},
        {"79228162514264337593543950335", "79228162514264337593543950335", 0},
        {"-79228162514264337593543950335", "-79228162514264337593543950335", 0},
        {"79228162514264337593543950336", nullptr, 6},
        {"1e29", nullptr, 6},
        {"", nullptr, 13},
        {"1-2", nullptr, 13},
        {"e5", nullptr, 13},
        {"1e", nullptr, 13},
        {"1.2.3", nullptr, 13},
        {"1,5", nullptr, 13},
    };
    // With a comma-decimal default locale, "1,5" is still rejected and "1.5" still read, so
    // parsing does not follow the locale. The default is put back after the loop so that later
    // tests are not affected.
    QLocale::setDefault(QLocale(QStringLiteral("es_AR")));  // a comma workstation changes nothing
    for (const Caso& c : casos) {
        try {
            const QString texto = Decimal::DesdeTexto(QString::fromUtf8(c.entrada)).Texto();
            // A case that should have thrown fails here when the text was parsed anyway.
            EXPECT_TRUE(c.texto) << c.entrada << " gave " << texto.toStdString();
            if (c.texto) {
                EXPECT_EQ(texto, QString::fromUtf8(c.texto)) << c.entrada;
            }
        } catch (const kv::ErrorVB& e) {
            // A case expected to succeed that throws fails here, because its expected number is 0.
            EXPECT_EQ(e.Number, c.error) << c.entrada;
        }
    }
    QLocale::setDefault(QLocale::c());
}

TEST(Decimal, ComparaPorValor) {
    auto d = [](const char* s) { return Decimal::DesdeTexto(QString::fromUtf8(s)); };
    EXPECT_EQ(d("1.50"), d("1.5"));
    EXPECT_EQ(d("-0"), d("0"));
    EXPECT_EQ(d("150e-2"), d("1.5"));
    EXPECT_LT(d("-1"), d("0.5"));
    EXPECT_LT(d("-2.5"), d("-1"));
    EXPECT_LT(d("0.1"), d("0.25"));
    // This value has 28 significant digits, so it fits and stays below 10.
    EXPECT_GT(d("10"), d("9.999999999999999999999999999"));
    EXPECT_LT(d("0.0000000000000000000000000001"), d("0.0000000000000000000000000002"));
    // 29 nines do not fit: rounded to the nearest value that does
    EXPECT_EQ(d("9.9999999999999999999999999999"), d("10"));
    EXPECT_EQ(Decimal(-3).Texto(), QStringLiteral("-3"));
}

}  // namespace
