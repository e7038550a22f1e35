/*
 * Checks the runtime-style conversions between texts, numbers, currency and dates against fixed
 * cases: Val, CInt, CLng, CCur and CDbl, ValorNumerico, LeeFecha, IsDate and CDate, the
 * serial-date pair, and the text formatters. Two Regional values, one with ',' and one with '.' as
 * decimal sign, are passed explicitly, so most results do not depend on the workstation. The tests
 * that switch QLocale's default restore it themselves. Failures are compared by the error number
 * NumeroDeError reports, so an expected failure differs from an unexpected one only in that
 * number.
 */
#include "comun/comun.h"
#include "error_esperado.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/error_vb.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace kv {
namespace {

// kComa stands for a workstation whose decimal sign is the comma and kPunto for one with the
// point; most cases take the sign from one of these rather than from the system.
const Regional kComa(QLatin1Char(','));
const Regional kPunto(QLatin1Char('.'));

using prueba::NumeroDeError;

// Hours, minutes and seconds default to zero, so F(2023, 1, 5) is the midnight value that the
// formatting tests expect to print as a date only.
QDateTime F(int a, int m, int d, int h = 0, int mi = 0, int s = 0) { return QDateTime(QDate(a, m, d), QTime(h, mi, s)); }

TEST(Conversiones, ValLeeElNumeroInicialConPunto) {
    struct Caso { const char* texto; double esperado; };
    // Val reads the leading number with '.' as its only decimal sign and gives 0 where nothing is
    // read. Hex width follows the digit count: &HFFFF has four digits and is read as a signed
    // 16-bit value, hence -1, while &H10000 needs five and is read as 32-bit, giving 65536.
    // &HFFFF00 fits 32 bits as the positive 16776960.
    const Caso casos[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"  -3.5e2", -350},
        {"1 2 3", 123},            // blanks anywhere are skipped
        {"\t4\n5", 45},
        {"3,5", 3},                // the comma is never a decimal sign for Val
        {".5", 0.5},
        {"-.25x", -0.25},
        {"1e", 1},                 // an exponent without digits is not read
        {"2D3", 2000},
        {"&H1F", 31},
        {"&h1f", 31},
        {"&HFFFF", -1},            // up to four digits: a 16-bit value
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},        // up to eight: a 32-bit value
        {"&HFFFF00", 16776960},
        {"&O17", 15},
        {"&Hxyz", 0},
        {" 1", 1},
    };
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
    // Overflow is an error, not infinity: 1e400 is beyond a double, and &H100000000 has nine hex
    // digits, one more than the 32-bit width.
    EXPECT_EQ(NumeroDeError([] { Val("1e400"); }), errores::Desbordamiento);
    EXPECT_EQ(NumeroDeError([] { Val("&H100000000"); }), errores::Desbordamiento);
}

TEST(Conversiones, CIntYCLngRedondeanAlParYDesbordan) {
    struct Caso { double valor; int esperado; };
    // Ties go to the even integer, so 2.5 gives 2 and 3.5 gives 4; 2.5000001 lies above the tie
    // and gives 3. Negative ties mirror the positive ones.
    const Caso casos[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.5000001, 3}, {0.5, 0}, {1.5, 2}, {-0.4, 0}};
    for (const auto& c : casos) {
        EXPECT_EQ(CInt(c.valor), c.esperado) << c.valor;
        EXPECT_EQ(CLng(c.valor), c.esperado) << c.valor;
    }
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(CInt(-32768.5), -32768);
    // The range check comes after rounding: 32767.5 rounds up to 32768 and overflows, while
    // -32768.5 rounds to the even -32768 and fits.
    EXPECT_EQ(NumeroDeError([] { CInt(32767.5); }), errores::Desbordamiento);
    EXPECT_EQ(NumeroDeError([] { CInt(-32769.0); }), errores::Desbordamiento);
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    EXPECT_EQ(NumeroDeError([] { CLng(2147483647.5); }), errores::Desbordamiento);
    // NaN has no integer value, so it is reported as overflow too.
    EXPECT_EQ(NumeroDeError([] { CLng(std::numeric_limits<double>::quiet_NaN()); }), errores::Desbordamiento);
    // Currency rounds exactly, without a double in between.
    EXPECT_EQ(CInt(Moneda::DesdeTexto("2.5")), 2);
    // -3.5 is a tie and goes to the even -4, the same as the double -3.5 above.
    EXPECT_EQ(CInt(Moneda::DesdeTexto("-3.5")), -4);
    EXPECT_EQ(CLng(Moneda::DesdeTexto("16776960")), 16776960);
    // 40000 is exact as currency, yet it lies outside the -32768 to 32767 range CInt accepts.
    EXPECT_EQ(NumeroDeError([] { CInt(Moneda::DesdeTexto("40000")); }), errores::Desbordamiento);
}

TEST(Conversiones, CIntDeValoresYTextosSegunRegional) {
    struct Caso { Valor valor; const Regional* regional; int esperado; };
    // Text is converted strictly under the given Regional. Surrounding blanks aside, the whole
    // text must be a number in that convention. So "1,5" under the comma rounds to 2 by the
    // even-tie rule. True gives -1, an empty Valor 0, and currency 4.5 gives the even 4.
    const Caso casos[] = {
        {Valor("1,5"), &kComa, 2},
        {Valor("2,5"), &kComa, 2},
        {Valor("2.5"), &kPunto, 2},
        {Valor(" 7 "), &kComa, 7},
        {Valor("&H1F"), &kComa, 31},
        {Valor(true), &kComa, -1},
        {Valor(false), &kComa, 0},
        {Valor(), &kComa, 0},
        {Valor(qint64{-12}), &kComa, -12},
        {Valor(Moneda::DesdeTexto("4.5")), &kComa, 4},
    };
    for (const auto& c : casos) EXPECT_EQ(CInt(c.valor, *c.regional), c.esperado) << CStr(c.valor, kPunto).toStdString();
    // Unlike Val, trailing letters, an empty text or a point under the comma Regional give a type
    // mismatch, not a partial number.
    EXPECT_EQ(NumeroDeError([] { CInt(Valor("12abc"), kComa); }), errores::TiposNoCoinciden);
    EXPECT_EQ(NumeroDeError([] { CInt(Valor("abc"), kComa); }), errores::TiposNoCoinciden);
    EXPECT_EQ(NumeroDeError([] { CInt(Valor(""), kComa); }), errores::TiposNoCoinciden);
    EXPECT_EQ(NumeroDeError([] { CInt(Valor("2.5"), kComa); }), errores::TiposNoCoinciden);
    // Null is refused with its own error, unlike an empty Valor, which converts to 0.
    EXPECT_EQ(NumeroDeError([] { CLng(Valor::Null(), kComa); }), errores::UsoNoValidoDeNull);
    EXPECT_EQ(NumeroDeError([] { CInt(Valor(qint64{40000}), kComa); }), errores::Desbordamiento);
    // The same 40000 that overflows CInt fits CLng.
    EXPECT_EQ(CLng(Valor(qint64{40000}), kComa), 40000);
}

TEST(Conversiones, CCurYValorNumerico) {
    // CCur keeps four decimals. 1234,56789 becomes 12345679 ten-thousandths because the fifth
    // decimal, 9, rounds up. 0.00005 is an exact tie and goes to the even 0.
    EXPECT_EQ(CCur(Valor("1234,56789"), kComa), Moneda::DesdeDiezmilesimos(12345679));
    EXPECT_EQ(CCur(Valor("0.00005"), kPunto), Moneda());
    // From a double the scaled value decides: 0.00035 gives 3.5 ten-thousandths, rounded to the
    // even 4.
    EXPECT_EQ(CCur(Valor(0.00035), kComa), Moneda::DesdeDiezmilesimos(4));
    EXPECT_EQ(CCur(Valor(qint64{3}), kComa), Moneda::DesdeEntero(3));
    EXPECT_EQ(CCur(Valor(true), kComa), Moneda::DesdeEntero(-1));
    EXPECT_EQ(NumeroDeError([] { CCur(Valor("1.5"), kComa); }), errores::TiposNoCoinciden);
    EXPECT_EQ(NumeroDeError([] { CCur(Valor::Null(), kComa); }), errores::UsoNoValidoDeNull);
    EXPECT_DOUBLE_EQ(CDbl(Valor("-3,5E2"), kComa), -350);

    EXPECT_DOUBLE_EQ(ValorNumerico(Valor(" 1")), 1);           // "Administrador" = " 1"
    // ValorNumerico is lenient like Val: it takes the leading number and reads blanks and an empty
    // Valor as 0, yet it still refuses Null.
    EXPECT_DOUBLE_EQ(ValorNumerico(Valor("2024abc")), 2024);
    EXPECT_DOUBLE_EQ(ValorNumerico(Valor(" ")), 0);             // a missing key reads as a blank
    EXPECT_DOUBLE_EQ(ValorNumerico(Valor()), 0);
    EXPECT_DOUBLE_EQ(ValorNumerico(Valor(Moneda::DesdeTexto("1.25"))), 1.25);
    // A date becomes its serial: 1 January 1900 is two days after the 30 December 1899 origin, and
    // 06:00 adds 6/24 = 0.25, giving 2.25.
    EXPECT_DOUBLE_EQ(ValorNumerico(Valor(F(1900, 1, 1, 6))), 2.25);
    EXPECT_EQ(NumeroDeError([] { ValorNumerico(Valor::Null()); }), errores::UsoNoValidoDeNull);
}

TEST(Conversiones, FechasDiaPrimeroConPivoteDeDosDigitos) {
    struct Caso { const char* texto; QDateTime esperado; };
    // Dates are read day first with '/', '-' or '.' as separator. A two-digit year below 30 lands
    // in the 2000s; 30 and above lands in the 1900s. A four-digit year at the start switches to
    // year-month-day. A time alone takes the origin day as its date.
    const Caso casos[] = {
        {"05/01/2023", F(2023, 1, 5)},
        {"5-1-2023", F(2023, 1, 5)},
        {"05.01.23", F(2023, 1, 5)},
        {"1/3/29", F(2029, 3, 1)},          // last year of the 2000s side of the pivot
        {"1/3/30", F(1930, 3, 1)},          // first of the 1900s side
        {"1/3/00", F(2000, 3, 1)},
        {"31/12/99", F(1999, 12, 31)},
        {"29/02/2024", F(2024, 2, 29)},
        {"29/02/2024 14:30", F(2024, 2, 29, 14, 30)},
        {" 01/03/2024 23:59:59 ", F(2024, 3, 1, 23, 59, 59)},
        {"2024-03-01", F(2024, 3, 1)},      // year first when it has four digits
        {"14:30", F(1899, 12, 30, 14, 30)}, // a time alone
    };
    for (const auto& c : casos) {
        const auto f = LeeFecha(QString::fromUtf8(c.texto));
        ASSERT_TRUE(f.has_value()) << c.texto;
        EXPECT_EQ(*f, c.esperado) << c.texto;
        EXPECT_TRUE(IsDate(QString::fromUtf8(c.texto))) << c.texto;
    }
    // Rejected: days that do not exist, month 13, a three-digit year, texts without day, month and
    // year, hour 24 or 25, trailing characters, and a number with a decimal comma.
    for (const char* malo : {"31/02/2024", "29/02/2023", "32/01/2024", "01/13/2024", "1/1/024", "0001", "PG",
                             "", "01/03", "01/03/2024 24:00", "01/03/2024x", "12,5", "25:00"})
        EXPECT_FALSE(IsDate(QString::fromUtf8(malo))) << malo;
    EXPECT_TRUE(IsDate(Valor(F(2024, 1, 1))));
    EXPECT_FALSE(IsDate(Valor::Null()));
    // IsDate does not take a double as a date even when it could be a serial; CDate does take an
    // integer serial, as SerialDeFechas shows.
    EXPECT_FALSE(IsDate(Valor(45000.0)));
    EXPECT_EQ(CDate(Valor("1/3/30")), F(1930, 3, 1));
    EXPECT_EQ(NumeroDeError([] { CDate(Valor("31/02/2024")); }), errores::TiposNoCoinciden);
}

TEST(Conversiones, SerialDeFechas) {
    // The whole part counts days from 30 December 1899 and the fraction the time of day, so
    // 2024-03-01 18:00 is day 45352 plus 18/24 = 0.75.
    EXPECT_DOUBLE_EQ(SerialFecha(F(1899, 12, 30)), 0);
    EXPECT_DOUBLE_EQ(SerialFecha(F(2024, 3, 1, 18)), 45352.75);
    // Before the origin the fraction still counts forward within its day: -1.25 is day -1, 29
    // December, plus 0.25, which is 06:00 rather than 18:00 of the 28th.
    EXPECT_DOUBLE_EQ(SerialFecha(F(1899, 12, 29, 6)), -1.25);
    EXPECT_EQ(FechaDeSerial(-1.25), F(1899, 12, 29, 6));
    EXPECT_EQ(FechaDeSerial(45352.75), F(2024, 3, 1, 18));
    EXPECT_EQ(CDate(Valor(qint64{45352})), F(2024, 3, 1));
}

TEST(Conversiones, TextosPorDefectoSegunTipoYRegional) {
    struct Caso { Valor valor; const char* coma; const char* punto; };
    // Midnight prints the date only, and the origin day prints the time only. Booleans print the
    // Spanish words. Doubles use at most 15 significant digits without grouping, switch to
    // exponent form from 1e15 up and below 0.0001, and print negative zero as 0.
    const Caso casos[] = {
        {Valor(F(2023, 1, 5)), "05/01/2023", "05/01/2023"},                 // midnight: date only
        {Valor(F(2023, 1, 5, 0, 0, 1)), "05/01/2023 00:00:01", "05/01/2023 00:00:01"},
        {Valor(F(2023, 1, 5, 14, 30)), "05/01/2023 14:30:00", "05/01/2023 14:30:00"},
        {Valor(F(1899, 12, 30, 9, 5)), "09:05:00", "09:05:00"},              // a time alone
        {Valor(true), "Verdadero", "Verdadero"},
        {Valor(false), "Falso", "Falso"},
        {Valor(1.5), "1,5", "1.5"},
        {Valor(-0.25), "-0,25", "-0.25"},
        {Valor(0.1 + 0.2), "0,3", "0.3"},                                    // 15 digits
        {Valor(1234567.0), "1234567", "1234567"},                            // no grouping
        {Valor(123456789012345.0), "123456789012345", "123456789012345"},
        {Valor(1e15), "1E+15", "1E+15"},
        {Valor(0.0001), "0,0001", "0.0001"},
        {Valor(0.00001), "1E-05", "1E-05"},
        {Valor(-0.0), "0", "0"},
        {Valor(Moneda::DesdeTexto("-1100.50")), "-1100,5", "-1100.5"},
        {Valor(qint64{-42}), "-42", "-42"},
        {Valor("texto"), "texto", "texto"},
        {Valor(), "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(CStr(c.valor, kComa), QString::fromUtf8(c.coma));
        EXPECT_EQ(CStr(c.valor, kPunto), QString::fromUtf8(c.punto));
        // TextoConcatena matches CStr under the same Regional for every non-Null value; they
        // differ only on Null, checked below.
        EXPECT_EQ(TextoConcatena(c.valor, kComa), QString::fromUtf8(c.coma));
        EXPECT_EQ(TextoCanonico(c.valor), QString::fromUtf8(c.punto));  // the same on any workstation
    }
    // Null: CStr fails as the runtime does; a concatenation and NzTexto give the empty text.
    EXPECT_EQ(NumeroDeError([] { CStr(Valor::Null(), kComa); }), errores::UsoNoValidoDeNull);
    EXPECT_EQ(TextoConcatena(Valor::Null(), kComa), QString());
    EXPECT_EQ(TextoCanonico(Valor::Null()), QString());
}

TEST(Conversiones, FechaHoraParaSQLYParaElLogSiempreLlevanLaHora) {
    struct Caso { QDateTime fecha; const char* conSegundos; const char* sinSegundos; const char* mesPrimero; };
    // TextoFechaHora always adds the time, even at midnight. Passing false drops the seconds, and
    // the month-first form uses dashes. An invalid QDateTime prints as empty text.
    const Caso casos[] = {
        {F(2024, 3, 7), "07/03/2024 00:00:00", "07/03/2024 00:00", "03-07-2024 00:00:00"},  // midnight too
        {F(2029, 12, 31, 23, 59, 59), "31/12/2029 23:59:59", "31/12/2029 23:59", "12-31-2029 23:59:59"},
        {F(1930, 1, 2, 9, 5, 7), "02/01/1930 09:05:07", "02/01/1930 09:05", "01-02-1930 09:05:07"},
        {F(100, 1, 1, 10), "01/01/0100 10:00:00", "01/01/0100 10:00", "01-01-0100 10:00:00"},  // the runtime's first year
        {F(9999, 12, 31), "31/12/9999 00:00:00", "31/12/9999 00:00", "12-31-9999 00:00:00"},
        {QDateTime(), "", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TextoFechaHora(c.fecha), QString::fromUtf8(c.conSegundos));
        EXPECT_EQ(TextoFechaHora(c.fecha, false), QString::fromUtf8(c.sinSegundos));
        EXPECT_EQ(TextoFechaHoraMesPrimero(c.fecha), QString::fromUtf8(c.mesPrimero));
        // What goes into SQL reads back as the same moment.
        if (c.fecha.isValid()) {
            // The round trip holds from year 100 to 9999 because LeeFecha reads the day-first
            // layout that TextoFechaHora writes.
            EXPECT_EQ(LeeFecha(TextoFechaHora(c.fecha)), c.fecha);
        }
    }
    // A workstation locale with other date conventions changes nothing.
    const QLocale anterior;
    // The default locale is swapped and restored by hand, so the checks in between stay EXPECTs.
    // An ASSERT returning early would leave the US locale in place for later tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(TextoFechaHora(F(2024, 3, 7, 14, 30)), QStringLiteral("07/03/2024 14:30:00"));
    // TextoFecha prints the time as well when the value has one.
    EXPECT_EQ(TextoFecha(F(2024, 3, 7, 14, 30)), QStringLiteral("07/03/2024 14:30:00"));
    QLocale::setDefault(anterior);
}

// Buenos Aires skipped midnight on 30/12/2007 (daylight saving from 00:00 to 01:00): there
// the local date-time of that midnight does not exist, yet the day is an ordinary date of the
// books and must read and write like any other.
using prueba::HusoArgentino;

TEST_F(HusoArgentino, UnaMedianocheSaltadaSigueSiendoEseDia) {
    const QString dia = QStringLiteral("30/12/2007");
    ASSERT_TRUE(LeeFecha(dia).has_value());
    EXPECT_TRUE(IsDate(dia));
    EXPECT_TRUE(IsDate(Valor(*LeeFecha(dia))));
    EXPECT_EQ(TextoFecha(*LeeFecha(dia)), dia);
    EXPECT_EQ(CStr(Valor(*LeeFecha(dia)), kComa), dia);
    EXPECT_EQ(TextoFechaHora(*LeeFecha(dia)), QStringLiteral("30/12/2007 00:00:00"));
    // A time inside the skipped hour prints back exactly as it was read.
    EXPECT_EQ(TextoFechaHoraMesPrimero(*LeeFecha("30/12/2007 00:30:05")), QStringLiteral("12-30-2007 00:30:05"));
    EXPECT_EQ(TextoFecha(*LeeFecha("19/10/2008 00:15")), QStringLiteral("19/10/2008 00:15:00"));
    // From a serial number too, without drifting to 01:00.
    const double serial = SerialFecha(*LeeFecha(dia));
    // 39446 has no fraction, so the date kept midnight; adding 0.25 gives 06:00 of the same day.
    EXPECT_DOUBLE_EQ(serial, 39446);
    EXPECT_EQ(TextoFecha(FechaDeSerial(serial)), dia);
    EXPECT_EQ(TextoFecha(FechaDeSerial(serial + 0.25)), QStringLiteral("30/12/2007 06:00:00"));
    EXPECT_EQ(TextoFecha(CDate(Valor(qint64{39446}))), dia);
}

TEST(Conversiones, RegionalTomaElSignoDelSistemaYSePuedeCambiar) {
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    // Regional takes its decimal sign from QLocale's default when it is built: one built after
    // switching to US English has the point, until PonSignoDecimal overrides it.
    EXPECT_EQ(Regional().SignoDecimal(), QLatin1Char(','));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Regional r;
    EXPECT_EQ(r.SignoDecimal(), QLatin1Char('.'));
    r.PonSignoDecimal(QLatin1Char(','));
    EXPECT_EQ(Moneda::DesdeTexto("1.5").Texto(r), QStringLiteral("1,5"));
    QLocale::setDefault(anterior);
    // FormatoFechaCorta is static and is checked after the locale is restored; it matches the
    // dd/MM/yyyy layout the date texts above show.
    EXPECT_EQ(Regional::FormatoFechaCorta(), QStringLiteral("dd/MM/yyyy"));
}

}  // namespace
}  // namespace kv
