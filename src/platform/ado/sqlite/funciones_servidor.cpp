// SQL Server's built-in text and date functions that users' own statements call and SQLite
// lacks, each with SQL Server's answer: Null where it gives Null, its error where it fails.
// The session's language is Spanish (the suite's logins read dates day first), so DATENAME
// names months and days in Spanish, as SQL Server does under that language.
#include "platform/ado/sqlite/funciones_servidor.h"

#include "platform/ado/sqlite/fechas_sql.h"
#include "platform/ado/sqlite/funciones_registradas.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// SUBSTRING(text, start, length): SQLite counts a start below 1 from the text's end; SQL Server
// counts the characters before the first too, so they shorten what is taken. Read on the UTF-8
// bytes as SQLite's own substr: the IVA-book checks take three pieces of every voucher number.
void Substring(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const qint64 desde = sqlite3_value_int64(argv[1]), largo = sqlite3_value_int64(argv[2]);
    if (largo < 0)
        return FallaComo(c, 537, "42000", QStringLiteral("Invalid length parameter passed to the LEFT or SUBSTRING function."));
    const auto* s = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    const qint64 primero = std::max<qint64>(desde, 1), hasta = desde > 0 && largo > INT64_MAX - desde ? INT64_MAX : desde + largo;
    // The byte where the character `k` characters after the one at byte `b` begins.
    const auto avanza = [s, n](int b, qint64 k) {
        for (; k > 0 && b < n; --k)
            for (++b; b < n && (s[b] & 0xC0) == 0x80; ++b) {}
        return b;
    };
    const int a = hasta > primero ? avanza(0, primero - 1) : n;
    const int z = hasta > primero ? avanza(a, hasta - primero) : n;
    sqlite3_result_text(c, reinterpret_cast<const char*>(s) + a, z - a, SQLITE_TRANSIENT);
}

// SOUNDEX's code as SQL Server writes it: the first letter and three digits of the consonants
// that follow (H and W do not separate two of the same digit; vowels do).
QString Soundex(const QString& texto) {
    static const char kDigitos[] = "01230120022455012623010202";  // A..Z
    QString r;
    char previo = 0;
    for (const QChar q : texto) {
        const char16_t u = q.toUpper().unicode();
        if (u < 'A' || u > 'Z') {
            if (r.isEmpty()) continue;
            break;
        }
        const char d = kDigitos[u - 'A'];
        if (r.isEmpty()) {
            r += QChar(u);
            previo = d;
            continue;
        }
        if (u == 'H' || u == 'W') continue;
        if (d != '0' && d != previo) r += QLatin1Char(d);
        previo = d;
        if (r.size() == 4) break;
    }
    if (r.isEmpty()) return QString();
    return r.leftJustified(4, QLatin1Char('0'));
}

// SOUNDEX(texto) of our own, the one DIFFERENCE compares: SQLite has one only when built with
// it (Debian's is, the Windows build is not).
void SoundexSql(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const QByteArray codigo = Soundex(Texto(argv[0])).toLatin1();
    sqlite3_result_text(c, codigo.constData(), int(codigo.size()), SQLITE_TRANSIENT);
}

// DIFFERENCE(a, b): how many of the four characters of their SOUNDEX codes agree (0 to 4).
void Difference(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const QString a = Soundex(Texto(argv[0])).leftJustified(4, QLatin1Char(' ')),
                  b = Soundex(Texto(argv[1])).leftJustified(4, QLatin1Char(' '));
    int n = 0;
    for (int i = 0; i < 4; ++i) n += a.at(i) == b.at(i) ? 1 : 0;
    sqlite3_result_int(c, n);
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

// DATEFROMPARTS(year, month, day), DATETIMEFROMPARTS(..., hour, minute, seconds, milliseconds),
// DATETIME2FROMPARTS(..., seconds, fractions, precision) and SMALLDATETIMEFROMPARTS(..., hour,
// minute): Null when any part is Null, SQL Server's error when they make no date of the type.
// The engine keeps dates to the second.
enum class Partes { Dia, FechaHora, FechaHora2, FechaCorta };
template <Partes T>
void DesdePartes(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    int p[8] = {};
    for (int i = 0; i < argc && i < 8; ++i) p[i] = sqlite3_value_int(argv[i]);
    const QDate d(p[0], p[1], p[2]);
    const QTime h(p[3], p[4], p[5]);
    const char* tipo = T == Partes::Dia ? "date" : T == Partes::FechaHora ? "datetime" : T == Partes::FechaHora2 ? "datetime2" : "smalldatetime";
    bool valida = d.isValid() && h.isValid() && p[0] >= 1 && p[0] <= 9999;
    if (T == Partes::FechaHora) valida = valida && p[0] >= 1753 && p[6] >= 0 && p[6] <= 999;
    if (T == Partes::FechaHora2) valida = valida && p[7] >= 0 && p[7] <= 7 && p[6] >= 0;
    if (T == Partes::FechaCorta) valida = valida && p[0] >= 1900 && p[0] <= 2079;
    if (!valida)
        return FallaComo(c, 289, "22007",
                         QStringLiteral("Cannot construct data type %1, some of the arguments have values which are not valid.")
                             .arg(QLatin1String(tipo)));
    if (T == Partes::Dia) return DevuelveDia(c, d);
    DevuelveTexto(c, TextoFechaISO(QDateTime(d, h)));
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

// ---- FORMAT(value, format[, culture]), as .NET formats under the culture (the session's,
// Spanish of Spain, when none is given). SQLite's own format() is printf, which would answer
// FORMAT(1.5, 'N2') with "1.5".

// The digits of |v| with `decimales` decimals, grouped by threes when asked, in the culture's signs.
// At least `minimo` whole digits, zeros before ("000" writes 5 as 005).
QString Cifras(double v, int decimales, bool agrupa, const QLocale& l, int minimo = 1) {
    QString s = QString::number(std::abs(v), 'f', decimales);
    QString entera = s.section(QLatin1Char('.'), 0, 0).rightJustified(minimo, QLatin1Char('0')),
            fraccion = s.section(QLatin1Char('.'), 1);
    if (agrupa)
        for (qsizetype i = entera.size() - 3; i > 0; i -= 3) entera.insert(i, l.groupSeparator());
    return fraccion.isEmpty() ? entera : entera + l.decimalPoint() + fraccion;
}

// A number: the standard formats N, F, P, C and D (with their precision) and the custom ones
// made of "0", "#", "," and "." ("#,##0.00"). Null for any other.
QString FormatoNumero(double v, bool entero, const QString& f, const QLocale& l) {
    static const QRegularExpression estandar(QStringLiteral(R"(^([NnFfPpCcDd])(\d{0,2})$)"));
    static const QRegularExpression propio(QStringLiteral(R"(^[#0,]*(\.[#0]*)?$)"));
    const QString signo = v < 0 ? l.negativeSign() : QString();
    if (const auto m = estandar.match(f); m.hasMatch()) {
        const QChar k = m.captured(1).at(0).toUpper();
        const int n = m.captured(2).isEmpty() ? (k == 'D' ? 0 : 2) : m.captured(2).toInt();
        if (k == 'D') return entero ? signo + QString::number(std::abs(static_cast<qint64>(v))).rightJustified(n, QLatin1Char('0')) : QString();
        if (k == 'F') return signo + Cifras(v, n, false, l);
        if (k == 'N') return signo + Cifras(v, n, true, l);
        if (k == 'P') return signo + Cifras(v * 100, n, true, l) + QStringLiteral(" %");
        const QString cifras = Cifras(v, n, true, l);
        return l.language() == QLocale::English ? signo + l.currencySymbol() + cifras : signo + cifras + QLatin1Char(' ') + l.currencySymbol();
    }
    if (f.isEmpty() || !propio.match(f).hasMatch()) return {};
    const QString entera = f.section(QLatin1Char('.'), 0, 0), fraccion = f.section(QLatin1Char('.'), 1);
    const int decimales = static_cast<int>(fraccion.size()), obligados = static_cast<int>(fraccion.count(QLatin1Char('0')));
    const qsizetype primerCero = entera.indexOf(QLatin1Char('0'));
    const int minimo = primerCero < 0 ? 1 : static_cast<int>(QString(entera).remove(QLatin1Char(',')).size() -
                                                             QString(entera.left(primerCero)).remove(QLatin1Char(',')).size());
    QString r = Cifras(v, decimales, entera.contains(QLatin1Char(',')), l, minimo);
    // Optional decimals ("#") that are zero go, and the point with them when none is left.
    for (int i = decimales; i > obligados && r.endsWith(QLatin1Char('0')); --i) r.chop(1);
    if (r.endsWith(l.decimalPoint())) r.chop(l.decimalPoint().size());
    const qsizetype ceros = entera.count(QLatin1Char('0'));
    if (r.startsWith(QLatin1Char('0')) && ceros == 0 && (r.size() == 1 || !r.at(1).isDigit())) r.remove(0, 1);
    return signo + r;
}

// A date: the standard short ("d") and long ("D") dates, or a custom pattern of .NET's
// ("dd/MM/yyyy HH:mm"), whose letters Qt reads alike but for the hour of 12, AM/PM and fractions.
QString FormatoFecha(const QDateTime& f, const QString& formato, const QLocale& l) {
    if (formato == QLatin1String("d")) return l.toString(f.date(), QStringLiteral("dd/MM/yyyy"));
    if (formato == QLatin1String("D")) return l.toString(f.date(), QLocale::LongFormat);
    QString q = formato;
    q.replace(QLatin1String("fff"), QLatin1String("zzz")).replace(QLatin1String("tt"), QLatin1String("AP"));
    return l.toString(f, q);
}

void Format(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(c);
    const QString cultura = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? Texto(argv[2]) : QStringLiteral("es-ES");
    const QLocale l(QString(cultura).replace(QLatin1Char('-'), QLatin1Char('_')));
    if (l.language() == QLocale::C && !cultura.isEmpty())
        return FallaComo(c, 9818, "42000",
                         QStringLiteral("The culture parameter '%1' provided in the function call is not supported.").arg(cultura));
    const QLocale local = cultura.isEmpty() ? QLocale::c() : l;
    const int tipo = sqlite3_value_type(argv[0]);
    QString r;
    if (tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT) {
        r = FormatoNumero(sqlite3_value_double(argv[0]), tipo == SQLITE_INTEGER, Texto(argv[1]), local);
    } else {
        QDateTime f;
        if (!LeeFecha(argv[0], f))
            return FallaComo(c, 8116, "42000", QStringLiteral("Argument data type varchar is invalid for argument 1 of format function."));
        r = FormatoFecha(f, Texto(argv[1]), local);
    }
    if (r.isNull()) return sqlite3_result_null(c);
    DevuelveTexto(c, r);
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
    {"DATEFROMPARTS", 3, DesdePartes<Partes::Dia>},
    {"DATETIMEFROMPARTS", 7, DesdePartes<Partes::FechaHora>},
    {"DATETIME2FROMPARTS", 8, DesdePartes<Partes::FechaHora2>},
    {"SMALLDATETIMEFROMPARTS", 5, DesdePartes<Partes::FechaCorta>},
    {"SUBSTRING", 3, Substring},
    {"FORMAT", 2, Format},
    {"FORMAT", 3, Format},
    {"SOUNDEX", 1, SoundexSql},
    {"DIFFERENCE", 2, Difference},
    {"DATENAME", 2, DateName},
    {"GETUTCDATE", 0, Ahora<true>, false},
    {"SYSUTCDATETIME", 0, Ahora<true>, false},
    {"SYSDATETIME", 0, Ahora<false>, false},
};

}  // namespace

int RegistraFuncionesServidor(sqlite3* db) { return RegistraFunciones(db, kFunciones); }

}  // namespace kv::ado::sqlite
