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
    enum class Clase { Otra, Entero, Bit, Decimal, Moneda, Fecha };
    Clase clase = Clase::Otra;
    QString nombre;                 // as SQL Server names it in its errors (int, money, datetime...)
    qint64 minimo = 0, maximo = 0;  // Entero
    int precision = 18, escala = 0; // Decimal
    double limite = 0;              // Moneda: the largest amount it holds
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

// `v` converted in place to what the column stores; false with `falla` when SQL Server refuses it.
bool ConvierteGuardado(const TipoGuardado& tipo, ValorSQL& v, FallaGuardado& falla);

}  // namespace kv::ado::sqlite
