#pragma once
// The language runtime's conversions between texts, numbers, dates and Booleans, with the
// runtime's rules: leading numbers, half-to-even rounding, overflow and type errors, the
// default texts under the regional settings. Every layer above formats and reads values
// through here, never by hand.
//
// Null: CStr, CDbl, CInt, CLng, CCur, CDate and ValorNumerico raise error 94 ("Uso no válido
// de Null"), as the runtime does; TextoConcatena and TextoCanonico give the empty text, as the
// runtime's "&" operator and the utility library's NzTexto do.
#include "platform/basic/moneda.h"
#include "platform/basic/regional.h"
#include "platform/basic/valor.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>

namespace kv {

// ---- numbers ---------------------------------------------------------------------------

// The number at the start of a text: blanks, tabs and line feeds anywhere are skipped, the
// point is the only decimal sign, an exponent ("E" or "D") may follow, "&H" and "&O" read
// hexadecimal and octal (4 digits or fewer as a 16-bit, up to 8 as a 32-bit signed value);
// 0 when the text does not begin with a number. Error 6 when it does not fit in a double.
double Val(const QString& texto);

// The whole text as a number under the regional decimal sign (no grouping), blanks around
// it allowed, "&H"/"&O" as in Val; error 13 when the text is anything else.
double CDbl(const Valor& valor, const Regional& regional);

// To a whole number, half to even; error 6 outside 16 bits (CInt) or 32 bits (CLng).
int CInt(double valor);
int CInt(Moneda valor);
int CInt(const Valor& valor, const Regional& regional);
int CLng(double valor);
int CLng(Moneda valor);
int CLng(const Valor& valor, const Regional& regional);

// A value as currency: whole numbers exactly, doubles half to even at the fourth decimal,
// texts exactly under the regional decimal sign (error 13 when not a number), Booleans as
// -1 and 0, dates as their serial number.
Moneda CCur(const Valor& valor, const Regional& regional);

// The "numeric value" the code takes of a field or a typed text: a text gives its leading
// number (Val), Empty gives 0, a Boolean -1 or 0, a date its serial number.
double ValorNumerico(const Valor& valor);

// ---- dates -----------------------------------------------------------------------------

// A date text: day, month and year separated by "/", "-" or "." (year first when it has
// four digits), optionally followed by a time "H:mm[:ss]"; a time alone is a time of day
// on the runtime's day zero (30/12/1899). Two-digit years: 00-29 are 20xx, 30-99 are 19xx.
std::optional<QDateTime> LeeFecha(const QString& texto);
bool IsDate(const QString& texto);
bool IsDate(const Valor& valor);
// A value as a date; error 13 when it is not one.
QDateTime CDate(const Valor& valor);

// The runtime's serial number of a date: days since 30/12/1899, the time as the fraction.
double SerialFecha(const QDateTime& fecha);
QDateTime FechaDeSerial(double serial);
// The day and the time of day a serial number names, without building a local date-time
// (which asks the time zone): FechaDeSerial's parts. Error 6 outside the runtime's dates.
std::pair<QDate, QTime> DiaYHoraDeSerial(double serial);

// ---- default texts ---------------------------------------------------------------------

// "dd/MM/yyyy", then " HH:mm:ss" when the time is not midnight; a time on day zero alone
// gives "HH:mm:ss". An invalid date gives the empty text.
QString TextoFecha(const QDateTime& fecha);
// A date always with its time, day first with a four-digit year: "dd/MM/yyyy HH:mm:ss", or
// "dd/MM/yyyy HH:mm" without seconds for columns that keep the minute. The date-time texts
// pasted into SQL take this form, which SQL Server under SET DATEFORMAT dmy, Oracle's TO_DATE
// and the embedded engine all read as that moment. An invalid date gives the empty text.
QString TextoFechaHora(const QDateTime& fecha, bool conSegundos = true);
// "dd/MM/yyyy" and "HH:mm:ss" (or "HH:mm") whatever the regional settings: the parts of the
// texts above and of a sheet's date formats.
QString TextoDiaMesAnio(QDate dia);
QString TextoHora(QTime hora, bool conSegundos = true);
// The runtime's Date$ and Time$ joined by a blank: "MM-dd-yyyy HH:mm:ss", month first and
// numeric only whatever the regional settings, as the error log's lines carry them.
QString TextoFechaHoraMesPrimero(const QDateTime& fecha);
// "Verdadero" or "Falso", as the Spanish runtime writes a Boolean.
QString TextoBooleano(bool valor);
// Up to 15 significant digits, the regional decimal sign, no grouping; exponent form
// ("1E+15", "1E-05") where the runtime uses it.
QString TextoDoble(double valor, const Regional& regional);
QString TextoDoble(double valor, QChar signoDecimal);

// The runtime's CStr: each type's default text under the regional settings.
QString CStr(const Valor& valor, const Regional& regional);
// What a value adds to a text joined with "&": CStr, with Null as the empty text.
QString TextoConcatena(const Valor& valor, const Regional& regional);
// One text per type whatever the workstation: numbers with a point, dates and Booleans as
// above, Null and Empty as the empty text. The utility library's NzTexto.
QString TextoCanonico(const Valor& valor);

}  // namespace kv
