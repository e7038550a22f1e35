// SQL Server's built-in text and date functions that users' own statements call and SQLite
// lacks, each with SQL Server's answer: Null where it gives Null, its error where it fails.
// The session's language is Spanish (the suite's logins read dates day first), so DATENAME
// names months and days in Spanish, as SQL Server does under that language.
#include "platform/ado/sqlite/extensiones.h"
#include "platform/ado/sqlite/fechas_sql.h"

#include <QStringList>

#include <algorithm>
#include <sqlite3.h>

namespace kv::ado::sqlite {

namespace {

// CONCAT(a, b, ...): Nulls count as empty texts; from 2 to 254 arguments.
void Concat(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (argc < 2 || argc > 254)
        return FallaComo(c, 189, "42000", QStringLiteral("The concat function requires 2 to 254 arguments."));
    QString r;
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) != SQLITE_NULL) r += Texto(argv[i]);
    DevuelveTexto(c, r);
}

// CONCAT_WS(separator, a, b, ...): the values that are not Null, joined by the separator.
void ConcatWs(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (argc < 3 || argc > 254)
        return FallaComo(c, 189, "42000", QStringLiteral("The concat_ws function requires 3 to 254 arguments."));
    const QString separador = sqlite3_value_type(argv[0]) == SQLITE_NULL ? QString() : Texto(argv[0]);
    QStringList partes;
    for (int i = 1; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) != SQLITE_NULL) partes << Texto(argv[i]);
    DevuelveTexto(c, partes.join(separador));
}

void Reverse(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    QString s = Texto(argv[0]);
    std::reverse(s.begin(), s.end());
    DevuelveTexto(c, s);
}

// ASCII(text): the code of its first character (in the suite's code page, Windows-1252);
// Null for an empty text.
void Ascii(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const QString s = Texto(argv[0]);
    if (s.isEmpty()) return sqlite3_result_null(c);
    const char16_t u = s.at(0).unicode();
    if (u < 0x100) return sqlite3_result_int(c, u);
    static const char16_t k80[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                     0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
                                     0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (k80[i] == u) return sqlite3_result_int(c, 0x80 + i);
    sqlite3_result_int(c, '?');  // not in the code page: SQL Server converts it to '?'
}

// NCHAR(code): the character of that code point; Null outside them.
void NChar(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const qint64 n = sqlite3_value_int64(argv[0]);
    if (n < 0 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF)) return sqlite3_result_null(c);
    const char32_t u = static_cast<char32_t>(n);
    DevuelveTexto(c, QString::fromUcs4(&u, 1));
}

// QUOTENAME(text[, quote]): the text between brackets (or the quote given), its closing
// character doubled; Null past 128 characters or for a quote SQL Server does not take.
void QuoteName(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const QString s = Texto(argv[0]);
    const QString q = argc > 1 ? Texto(argv[1]) : QStringLiteral("[");
    if (s.size() > 128 || q.size() != 1) return sqlite3_result_null(c);
    QChar abre = q.at(0), cierra = abre;
    if (abre == '[' || abre == ']') abre = '[', cierra = ']';
    else if (abre == '(' || abre == ')') abre = '(', cierra = ')';
    else if (abre == '<' || abre == '>') abre = '<', cierra = '>';
    else if (abre == '{' || abre == '}') abre = '{', cierra = '}';
    else if (abre != '\'' && abre != '"' && abre != '`') return sqlite3_result_null(c);
    DevuelveTexto(c, abre + QString(s).replace(cierra, QString(2, cierra)) + cierra);
}

// TRANSLATE(text, characters, replacements): each character of the second text replaced by
// the one at its place in the third; both must be as long.
void Translate(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const QString de = Texto(argv[1]), a = Texto(argv[2]);
    if (de.size() != a.size())
        return FallaComo(c, 9828, "22000",
                         QStringLiteral("The second and third arguments of the TRANSLATE built-in function must contain an "
                                        "equal number of characters."));
    QString s = Texto(argv[0]);
    for (QChar& x : s) {
        const qsizetype i = de.indexOf(x);
        if (i >= 0) x = a.at(i);
    }
    DevuelveTexto(c, s);
}

// A date as the engine stores it, with no time of day for SQL Server's DATE.
void DevuelveDia(sqlite3_context* c, const QDate& d) { DevuelveTexto(c, TextoFechaISO(QDateTime(d, QTime(0, 0)))); }

// EOMONTH(date[, months]): the last day of the date's month (moved by the months).
void EoMonth(sqlite3_context* c, int argc, sqlite3_value** argv) {
    QDateTime f;
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    if (!LeeFecha(argv[0], f))
        return FallaComo(c, 241, "22007", QStringLiteral("Conversion failed when converting date and/or time from character string."));
    QDate d = f.date();
    d = QDate(d.year(), d.month(), 1).addMonths(argc > 1 ? sqlite3_value_int(argv[1]) : 0);
    if (d.year() < 1 || d.year() > 9999)
        return FallaComo(c, 517, "22008", QStringLiteral("Adding a value to a 'date' column caused an overflow."));
    DevuelveDia(c, QDate(d.year(), d.month(), d.daysInMonth()));
}

// DATEFROMPARTS(year, month, day) and DATETIMEFROMPARTS(year, month, day, hour, minute,
// seconds, milliseconds): Null when any part is Null, SQL Server's error when they make no date.
template <bool ConHora>
void DesdePartes(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    int p[7] = {};
    for (int i = 0; i < argc && i < 7; ++i) p[i] = sqlite3_value_int(argv[i]);
    const QDate d(p[0], p[1], p[2]);
    const QTime h(p[3], p[4], p[5], p[6]);
    const bool enRango = ConHora ? p[0] >= 1753 && p[0] <= 9999 : p[0] >= 1 && p[0] <= 9999;
    if (!d.isValid() || !h.isValid() || !enRango)
        return FallaComo(c, 289, "22007",
                         QStringLiteral("Cannot construct data type %1, some of the arguments have values which are not valid.")
                             .arg(ConHora ? QStringLiteral("datetime") : QStringLiteral("date")));
    if (!ConHora) return DevuelveDia(c, d);
    DevuelveTexto(c, TextoFechaISO(QDateTime(d, QTime(h.hour(), h.minute(), h.second()))));
}

// DATENAME(part, date): the part's name (months and days in Spanish) or its number as a text.
void DateName(sqlite3_context* c, int argc, sqlite3_value** argv) {
    QDateTime f;
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    if (!LeeFecha(argv[1], f))
        return FallaComo(c, 241, "22007", QStringLiteral("Conversion failed when converting date and/or time from character string."));
    static const char* const kMeses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                         "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    static const char* const kDias[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};
    const QString p = Texto(argv[0]).trimmed().toLower();
    const QDate d = f.date();
    const QTime h = f.time();
    if (p == "month" || p == "mm" || p == "m") return DevuelveTexto(c, QString::fromUtf8(kMeses[d.month() - 1]));
    if (p == "weekday" || p == "dw" || p == "w") return DevuelveTexto(c, QString::fromUtf8(kDias[d.dayOfWeek() - 1]));
    int n = -1;
    if (p == "year" || p == "yy" || p == "yyyy") n = d.year();
    else if (p == "quarter" || p == "qq" || p == "q") n = (d.month() + 2) / 3;
    else if (p == "dayofyear" || p == "dy" || p == "y") n = d.dayOfYear();
    else if (p == "day" || p == "dd" || p == "d") n = d.day();
    else if (p == "hour" || p == "hh") n = h.hour();
    else if (p == "minute" || p == "mi" || p == "n") n = h.minute();
    else if (p == "second" || p == "ss" || p == "s") n = h.second();
    else if (p == "millisecond" || p == "ms") n = h.msec();
    if (n < 0)
        return FallaComo(c, 155, "42000",
                         QStringLiteral("'%1' is not a recognized datename option.").arg(Texto(argv[0]).trimmed()));
    DevuelveTexto(c, QString::number(n));
}

// GETUTCDATE() and SYSUTCDATETIME(): the time in UTC; SYSDATETIME(): GETDATE()'s.
template <bool Utc>
void Ahora(sqlite3_context* c, int, sqlite3_value**) {
    const QDateTime ahora = QDateTime::currentDateTime();
    DevuelveTexto(c, TextoFechaISO(Utc ? ahora.toUTC() : ahora));
}

const Funcion kFunciones[] = {
    {"CONCAT", -1, Concat},
    {"CONCAT_WS", -1, ConcatWs},
    {"REVERSE", 1, Reverse},
    {"ASCII", 1, Ascii},
    {"NCHAR", 1, NChar},
    {"QUOTENAME", 1, QuoteName},
    {"QUOTENAME", 2, QuoteName},
    {"TRANSLATE", 3, Translate},
    {"EOMONTH", 1, EoMonth},
    {"EOMONTH", 2, EoMonth},
    {"DATEFROMPARTS", 3, DesdePartes<false>},
    {"DATETIMEFROMPARTS", 7, DesdePartes<true>},
    {"DATENAME", 2, DateName},
    {"GETUTCDATE", 0, Ahora<true>, false},
    {"SYSUTCDATETIME", 0, Ahora<true>, false},
    {"SYSDATETIME", 0, Ahora<false>, false},
};

}  // namespace

int RegistraFuncionesServidor(sqlite3* db) { return RegistraFunciones(db, kFunciones); }

}  // namespace kv::ado::sqlite
