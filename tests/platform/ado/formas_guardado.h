#pragma once
// The ways a statement stores a value into a typed column of DESTINO (C is its key): VALUES
// with and without the column list, INSERT ... SELECT of the value, of ORIGEN's column X
// holding it and of FUENTE's whole row with "*", UPDATE to the value and to ORIGEN's X. The
// test of stored values and its fuzz target run the same ones.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace kv::ado::casos {

// DESTINO's columns: one of each type a value is converted for.
inline constexpr const char* kTablaDestino =
    "C VARCHAR(4) PRIMARY KEY, I INT, Y TINYINT, S SMALLINT, B BIT, D DECIMAL(9,2), M MONEY, SM SMALLMONEY, "
    "F DATETIME, SD SMALLDATETIME, DD DATE, G BIGINT, FL FLOAT, RE REAL, CH CHAR(3), NU NUMERIC(18,0)";
inline QStringList ColumnasDestino() {
    return {"C", "I", "Y", "S", "B", "D", "M", "SM", "F", "SD", "DD", "G", "FL", "RE", "CH", "NU"};
}

// A value at the edge of its column's type and SQL Server's answer to storing it.
struct Borde {
    const char* valor;     // as written in the statement
    const char* columna;
    const char* guardado;  // quote(value)||typeof(value) as stored; null when refused
    qint64 nativo;         // SQL Server's error when refused
};

// clang-format off
inline constexpr Borde kBordes[] = {
    {"'5'",                  "I",  "5integer", 0},
    {"' 12 '",               "I",  "12integer", 0},
    {"''",                   "I",  "0integer", 0},
    {"1.9",                  "I",  "1integer", 0},
    {".5",                   "I",  "0integer", 0},
    {"-.5",                  "Y",  "0integer", 0},
    {"-7",                   "I",  "-7integer", 0},
    {"NULL",                 "I",  "NULLnull", 0},
    {"'1.5'",                "I",  nullptr, 245},
    {"'abc'",                "I",  nullptr, 245},
    {"'5 OR 1=1'",           "I",  nullptr, 245},
    {"3000000000",           "I",  nullptr, 8115},
    {"'3000000000'",         "I",  nullptr, 248},
    {"-2147483648",          "I",  "-2147483648integer", 0},
    {"300",                  "Y",  nullptr, 220},
    {"-1",                   "Y",  nullptr, 220},
    {"'256'",                "Y",  nullptr, 244},
    {"-32768",               "S",  "-32768integer", 0},
    {"32768",                "S",  nullptr, 220},
    {"'TRUE'",               "B",  "1integer", 0},
    {"5",                    "B",  "1integer", 0},
    {"'x'",                  "B",  nullptr, 245},
    {"' 12.345 '",           "D",  "12.35real", 0},
    {"'abc'",                "D",  nullptr, 8114},
    {"'12345678'",           "D",  nullptr, 8115},
    // Rounded to its two decimals first: 9999999.995 needs eight whole digits.
    {"9999999.994",          "D",  "9999999.99real", 0},
    {"9999999.995",          "D",  nullptr, 8115},
    {"'-9999999.995'",       "D",  nullptr, 8115},
    {"' 7.25 '",             "M",  "7.25real", 0},
    {"'7.123456'",           "M",  "7.1235real", 0},
    {"'abc'",                "M",  nullptr, 235},
    {"'300000'",             "SM", nullptr, 8115},
    {"'15/01/2024'",         "F",  "'2024-01-15 00:00:00'text", 0},
    {"'2024-01-15 10:30:00'", "F", "'2024-01-15 10:30:00'text", 0},
    {"45",                   "F",  "'1900-02-15 00:00:00'text", 0},
    {"'31/02/2024'",         "F",  nullptr, 242},
    {"'abc'",                "F",  nullptr, 241},
    {"'15/01/2024 10:30:45'", "SD", "'2024-01-15 10:31:00'text", 0},
    {"'01/01/2080'",         "SD", nullptr, 242},
    {"'15/01/2024 10:30'",   "DD", "'2024-01-15 00:00:00'text", 0},
    // Money texts as SQL Server reads them: a currency sign, thousands commas.
    {"'$1,000.50'",          "M",  "1000.5real", 0},
    {"'1,000'",              "M",  "1000integer", 0},
    {"' -$5 '",              "SM", "-5integer", 0},
    {"'$-1,234,567.8'",      "M",  "-1234567.8real", 0},
    {"'1.000,50'",           "M",  nullptr, 235},
    {"',5'",                 "M",  nullptr, 235},
    {"'$'",                  "M",  "0integer", 0},
    {"'1,000'",              "D",  nullptr, 8114},
    // Ranges: BIGINT's largest value has no double, 2^63 is past it; one below its least is past too.
    {"9223372036854775807",  "G",  "9223372036854775807integer", 0},
    {"-9223372036854775808", "G",  "-9223372036854775808integer", 0},
    {"9223372036854775808",  "G",  nullptr, 8115},
    {"-9223372036854775809", "G",  nullptr, 8115},
    {"'300000'",             "M",  "300000integer", 0},
    {"214748.3647",          "SM", "214748.3647real", 0},
    {"214748.3648",          "SM", nullptr, 8115},
    {"-214748.3648",         "SM", "-214748.3648real", 0},
    {"-214748.3649",         "SM", nullptr, 8115},
    {"922337203685477",      "M",  "922337203685477integer", 0},
    {"922337203685478",      "M",  nullptr, 8115},
    {"-922337203685478",     "M",  nullptr, 8115},
    {"123456789.1234",       "M",  "123456789.1234real", 0},
    {"0e404",                "SM", "0integer", 0},
    {"1e-500",               "D",  "0integer", 0},
    // Money held exactly to its ten-thousandth up to about 2.7e11: an amount written with more
    // digits than the engine's double keeps (MONEY's largest among them) is refused, never
    // stored as another amount. SQL Server stores it; the engine cannot.
    {"922337203685477.5807", "M",  nullptr, 8115},
    {"12345678901234.5678",  "M",  nullptr, 8115},
    {"'-922337203685477.58'", "M", nullptr, 8115},
    // NUMERIC(18,0) keeps its eighteen digits as a whole number.
    {"123456789012345678",   "NU", "123456789012345678integer", 0},
    {"1234567890123456789",  "NU", nullptr, 8115},
    // DATETIME keeps 1/300 s: .999 is the next second (here the next day), .997 and .500 stay.
    {"'31/12/2024 23:59:59.999'", "F", "'2025-01-01 00:00:00'text", 0},
    {"'31/12/2024 23:59:59.998'", "F", "'2024-12-31 23:59:59.997'text", 0},
    {"'2024-03-15 10:00:00.997'", "F", "'2024-03-15 10:00:00.997'text", 0},
    {"'2024-03-15 10:00:00.500'", "F", "'2024-03-15 10:00:00.500'text", 0},
    {"'2024-03-15 10:00:00.001'", "F", "'2024-03-15 10:00:00'text", 0},
    {"'2024-03-15 10:00:00.002'", "F", "'2024-03-15 10:00:00.003'text", 0},
    // A number below a double's range is 0, whether written or read from a column.
    {"1e-400",               "F",  "'1900-01-01 00:00:00'text", 0},
    // FLOAT and REAL take numbers only, within their range.
    {"'1.5e3'",              "FL", "1500.0real", 0},
    {"' -2.5 '",             "FL", "-2.5real", 0},
    {"''",                   "FL", "0.0real", 0},
    {"1e308",                "FL", "1.0e+308real", 0},
    {"'abc'",                "FL", nullptr, 8114},
    {"'$1'",                 "FL", nullptr, 8114},
    {"'1e400'",              "FL", nullptr, 8114},
    {"'1,5'",                "FL", nullptr, 8114},
    {"3.4e38",               "RE", "3.4e+38real", 0},
    {"1e39",                 "RE", nullptr, 8115},
    {"-1e39",                "RE", nullptr, 8115},
    {"'1e39'",               "RE", nullptr, 8115},
    {"'abc'",                "RE", nullptr, 8114},
    // CHAR(n) is padded with blanks to its length.
    {"'ab'",                 "CH", "'ab 'text", 0},
    {"''",                   "CH", "'   'text", 0},
    {"7",                    "CH", "'7  'text", 0},
    {"'abcd'",               "CH", nullptr, 8152},
};
// clang-format on

struct FormaGuardado {
    const char* nombre;
    QString sentencia;
    bool actualiza;  // UPDATE of the row 'k', which must exist first
    bool deColumna = false;  // the value read from ORIGEN or FUENTE, where SQLite itself wrote it
};

// A number written with more digits than a double keeps is already another number in the
// columns SQLite itself wrote (ORIGEN, FUENTE): only the forms that store it as written give
// SQL Server's answer.
inline bool MasCifrasQueUnDoble(const QString& valor) {
    if (valor.startsWith(QLatin1Char('\''))) return false;
    qsizetype cifras = 0;
    for (const QChar c : valor) {
        if (c == QLatin1Char('e') || c == QLatin1Char('E')) break;
        cifras += c.isDigit();
    }
    return cifras > 15;
}

// `fila`: every column of DESTINO in order, C = 'k', the value in `columna`, Null elsewhere.
inline QStringList FilaConValor(const QStringList& columnas, const QString& columna, const QString& valor) {
    QStringList fila;
    for (const QString& k : columnas) fila << (k == QLatin1String("C") ? QStringLiteral("'k'") : k == columna ? valor : QStringLiteral("NULL"));
    return fila;
}

inline std::vector<FormaGuardado> FormasDeGuardar(const QString& columna, const QString& valor, const QStringList& fila) {
    return {
        {"VALUES con columnas", QStringLiteral("INSERT INTO DESTINO (C, %1) VALUES ('k', %2)").arg(columna, valor), false},
        {"VALUES sin columnas", QStringLiteral("INSERT INTO DESTINO VALUES (%1)").arg(fila.join(QLatin1String(", "))), false},
        {"SELECT de un literal", QStringLiteral("INSERT INTO DESTINO (C, %1) SELECT 'k', %2").arg(columna, valor), false},
        {"SELECT de una columna", QStringLiteral("INSERT INTO DESTINO (C, %1) SELECT 'k', X FROM ORIGEN").arg(columna), false, true},
        {"SELECT *", QStringLiteral("INSERT INTO DESTINO SELECT * FROM FUENTE"), false, true},
        {"UPDATE de un literal", QStringLiteral("UPDATE DESTINO SET %1 = %2 WHERE C = 'k'").arg(columna, valor), true},
        {"UPDATE de una columna", QStringLiteral("UPDATE dbo.DESTINO SET %1 = (SELECT X FROM ORIGEN) WHERE C = 'k'").arg(columna), true, true},
    };
}

}  // namespace kv::ado::casos
