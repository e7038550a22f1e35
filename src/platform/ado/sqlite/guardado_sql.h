#pragma once
// A value stored into a typed column as SQL Server stores it: converted to the column's type
// (a whole number's text to the number, a day-first date's text to the one stored form) or
// refused with SQL Server's error. SQLite would keep the value as given, so a text in an INT
// column or a date in another form would be compared as a text ever after. The dialect
// converts the literals of INSERT and UPDATE while translating, and the engine's KV_GUARDA
// converts every other value as it is stored.
#include <QDate>
#include <QString>
#include <QtGlobal>

namespace kv::ado::sqlite {

// The column types whose values are converted; any other column takes its values as given.
struct TipoGuardado {
    enum class Clase { Otra, Entero, Bit, Decimal, Moneda, Fecha, Flotante, Caracter };
    Clase clase = Clase::Otra;
    QString nombre;                 // as SQL Server names it in its errors (int, money, datetime...)
    qint64 minimo = 0, maximo = 0;  // Entero
    int precision = 18, escala = 0; // Decimal
    double limite = 0;              // Moneda, Flotante: the largest amount it holds
    double limiteMenor = 0;         // Moneda: the least
    int largo = 0;                  // Caracter: CHAR(n)'s n, the length every value is padded to
    QDate desde, hasta;             // Fecha: the days it holds
    bool soloDia = false;           // Fecha: DATE, no time of day
    bool aMinuto = false;           // Fecha: SMALLDATETIME, rounded to the minute
};
// The declared type of a column as the schema writes it ("INT", "DECIMAL(19,4)", "MONEY"...).
TipoGuardado LeeTipoGuardado(const QString& declarado);

// A value as SQLite holds it.
struct ValorSQL {
    enum class Clase { Nulo, Entero, Real, Texto };
    Clase clase = Clase::Nulo;
    qint64 entero = 0;
    double real = 0;
    QString texto;
    // A number as the statement wrote it (a literal), when known: its digits are exact where
    // the double is not.
    QString escrito;
};

// SQL Server's error for a value that cannot be stored.
struct FallaGuardado {
    int nativo = 0;
    const char* estado = "22018";
    QString texto;
};

// A text read for MONEY as SQL Server reads it: blanks around, a sign and a currency symbol
// ("$1,000.50", "-$5", "$-5") before the digits, commas among the whole digits ("1,000"), a
// point and decimals. False when it is no such text.
bool LeeTextoMoneda(const QString& texto, double& r);

// x rounded to `decimales` places (negative: to tens, hundreds...), half away from zero, as
// SQL Server rounds its exact decimals; or cut there. A double stands for a decimal of fewer
// digits than it holds, so a product a few units of its last place short of a half (or of a
// whole, when cutting) is taken as that half (or whole): 1.005 is 1.01 at two places.
double RedondeaDecimal(double x, int decimales, bool corta);

// The ten-thousandths of a double that stands for an amount of four decimals, computed on its
// whole and fractional parts apart (the product by 10,000 of a large amount loses units); false
// when they do not fit in 64 bits.
bool DiezmilesimosDe(double x, qint64& r);

// `v` converted in place to what the column stores; false with `falla` when SQL Server refuses it.
bool ConvierteGuardado(const TipoGuardado& tipo, ValorSQL& v, FallaGuardado& falla);

}  // namespace kv::ado::sqlite
