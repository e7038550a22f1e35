#include "platform/ado/sqlite/extensiones.h"

#include "platform/ado/sqlite/fechas_sql.h"
#include "platform/ado/sqlite/funciones_servidor.h"
#include "platform/ado/sqlite/guardado_sql.h"
#include "platform/basic/lectura_numero.h"

#include <QDateTime>
#include <QString>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace kv::ado::sqlite {

namespace {

// A letter's place in Spanish order, case folded: an accented letter at its base letter's place
// (its accent decides only between words otherwise equal), the Ñ of its own between N and O.
struct Peso {
    uint primario = 0, acento = 0;
};
Peso PesoEspanol(QChar c) {
    c = c.toCaseFolded();
    if (c == QChar(0x00F1)) return {(uint{'n'} << 8) | 0x80, 0};  // ñ
    const QString d = c.decomposition();
    if (!d.isEmpty() && c.decompositionTag() == QChar::Canonical && d.at(0).isLetter())
        return {static_cast<uint>(d.at(0).toCaseFolded().unicode()) << 8, c.unicode()};
    return {static_cast<uint>(c.unicode()) << 8, 0};
}

int ComparaEspanol(const QString& a, const QString& b) {
    int acentos = 0;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const Peso x = PesoEspanol(a.at(i)), y = PesoEspanol(b.at(i));
        if (x.primario != y.primario) return x.primario < y.primario ? -1 : 1;
        if (acentos == 0 && x.acento != y.acento) acentos = x.acento < y.acento ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return acentos;
}

// SQL Server's default collation (Modern_Spanish_CI_AS): letter case and trailing blanks do not
// count, Ñ sorts between N and O.
int ComparaSinCaso(void*, int n1, const void* p1, int n2, const void* p2) {
    auto a = static_cast<const unsigned char*>(p1);
    auto b = static_cast<const unsigned char*>(p2);
    while (n1 > 0 && a[n1 - 1] == ' ') --n1;
    while (n2 > 0 && b[n2 - 1] == ' ') --n2;
    int i = 0;
    // ASCII fast path; the first non-ASCII byte hands the rest to Qt's case folding,
    // which folds ASCII the same way, so the order stays consistent.
    for (; i < n1 && i < n2; ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 0x80 || y >= 0x80) {
            const QString qa = QString::fromUtf8(reinterpret_cast<const char*>(a + i), n1 - i);
            const QString qb = QString::fromUtf8(reinterpret_cast<const char*>(b + i), n2 - i);
            return ComparaEspanol(qa, qb);
        }
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return x < y ? -1 : 1;
    }
    return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

void GetDate(sqlite3_context* c, int, sqlite3_value**) {
    DevuelveTexto(c, TextoFechaISO(AlTicDatetime(QDateTime::currentDateTime())));
}

// The stored form 'yyyy-mm-dd...' read straight from its bytes: YEAR and MONTH run once per
// row of a whole year's scan, where the general reader (a pattern match and a local date-time,
// which asks the time zone every time) costs more than the rest of the statement.
bool LeeDiaISO(sqlite3_value* v, QDate& d) {
    if (sqlite3_value_type(v) != SQLITE_TEXT || sqlite3_value_bytes(v) < 10) return false;
    const unsigned char* t = sqlite3_value_text(v);
    auto digitos = [t](int desde, int n) {
        int r = 0;
        for (int i = desde; i < desde + n; ++i) {
            if (t[i] < '0' || t[i] > '9') return -1;
            r = r * 10 + (t[i] - '0');
        }
        return r;
    };
    if (t[4] != '-' || t[7] != '-' || (t[10] != 0 && t[10] != ' ' && t[10] != 'T')) return false;
    d = QDate(digitos(0, 4), digitos(5, 2), digitos(8, 2));
    return d.isValid();
}

template <int Parte>
void ParteFecha(sqlite3_context* c, int argc, sqlite3_value** argv) {
    QDate dia;
    if (argc == 1 && LeeDiaISO(argv[0], dia))
        return sqlite3_result_int(c, Parte == 0 ? dia.year() : Parte == 1 ? dia.month() : dia.day());
    QDateTime f;
    if (AlgunNulo(argc, argv) || !LeeFecha(argv[0], f)) return sqlite3_result_null(c);
    const QDate d = f.date();
    sqlite3_result_int(c, Parte == 0 ? d.year() : Parte == 1 ? d.month() : d.day());
}

void Len(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    QString s = Texto(argv[0]);
    int n = static_cast<int>(s.size());
    while (n > 0 && s.at(n - 1) == ' ') --n;
    sqlite3_result_int(c, n);
}

void CharIndex(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const QString buscado = Texto(argv[0]), texto = Texto(argv[1]);
    qsizetype desde = argc > 2 ? std::max(0, sqlite3_value_int(argv[2]) - 1) : 0;
    if (buscado.isEmpty()) return sqlite3_result_int(c, 0);
    sqlite3_result_int64(c, texto.indexOf(buscado, desde, Qt::CaseInsensitive) + 1);
}

void Space(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv) || sqlite3_value_int(argv[0]) < 0) return sqlite3_result_null(c);
    DevuelveTexto(c, QString(sqlite3_value_int(argv[0]), ' '));
}

// REPLICATE: at most 8,000 characters, as SQL Server cuts a text that is not VARCHAR(MAX).
void Replicate(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv) || sqlite3_value_int64(argv[1]) < 0) return sqlite3_result_null(c);
    const QString s = Texto(argv[0]);
    if (s.isEmpty()) return DevuelveTexto(c, s);
    const qint64 veces = std::min<qint64>(sqlite3_value_int64(argv[1]), 8000 / s.size() + 1);
    DevuelveTexto(c, s.repeated(veces).left(8000));
}

template <bool Mayusculas>
void Caso(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const QString s = Texto(argv[0]);
    DevuelveTexto(c, Mayusculas ? s.toUpper() : s.toLower());
}

void Sign(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_value_int64(argv[0]);
        return sqlite3_result_int(c, v > 0 ? 1 : v < 0 ? -1 : 0);
    }
    const double v = sqlite3_value_double(argv[0]);
    sqlite3_result_double(c, v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0);
}

// STR(number[, length[, decimals]]): right-aligned, "*" filled when it does not fit.
void Str(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const int largo = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    const int decimales = argc > 2 ? std::clamp(sqlite3_value_int(argv[2]), 0, 16) : 0;
    QString s = QString::number(sqlite3_value_double(argv[0]), 'f', decimales);
    if (s.size() > largo) s = QString(std::max(largo, 0), '*');
    DevuelveTexto(c, s.rightJustified(largo, ' '));
}

// DATEADD(part, n, date), DATEDIFF(part, from, to), DATEPART(part, date): the dialect
// passes the part as a quoted name.
qint64 Parte(const QString& p) {
    const QString x = p.trimmed().toLower();
    if (x == "year" || x == "yy" || x == "yyyy") return 0;
    if (x == "month" || x == "mm" || x == "m") return 1;
    if (x == "day" || x == "dd" || x == "d" || x == "dayofyear" || x == "dy" || x == "y") return 2;
    if (x == "hour" || x == "hh") return 3;
    if (x == "minute" || x == "mi" || x == "n") return 4;
    if (x == "second" || x == "ss" || x == "s") return 5;
    if (x == "millisecond" || x == "ms") return 6;
    return -1;
}

void DateAdd(sqlite3_context* c, int argc, sqlite3_value** argv) {
    QDateTime f;
    if (AlgunNulo(argc, argv) || !LeeFecha(argv[2], f)) return sqlite3_result_null(c);
    const int n = sqlite3_value_int(argv[1]);
    switch (Parte(Texto(argv[0]))) {
    case 0: f = f.addYears(n); break;
    case 1: f = f.addMonths(n); break;
    case 2: f = f.addDays(n); break;
    case 3: f = f.addSecs(qint64{n} * 3600); break;
    case 4: f = f.addSecs(qint64{n} * 60); break;
    case 5: f = f.addSecs(n); break;
    case 6: f = AlTicDatetime(f.addMSecs(n)); break;
    default: return sqlite3_result_error(c, "DATEADD: parte de fecha no válida", -1);
    }
    // Past the years any date of SQL Server holds, as EOMONTH is refused.
    if (!f.isValid() || f.date().year() < 1 || f.date().year() > 9999)
        return FallaComo(c, 517, "22008", QStringLiteral("Adding a value to a 'datetime' column caused an overflow."));
    DevuelveTexto(c, TextoFechaISO(f));
}

void DateDiff(sqlite3_context* c, int argc, sqlite3_value** argv) {
    QDateTime a, b;
    if (AlgunNulo(argc, argv) || !LeeFecha(argv[1], a) || !LeeFecha(argv[2], b))
        return sqlite3_result_null(c);
    // SQL Server counts the boundaries crossed, not whole elapsed units.
    const QDate da = a.date(), db = b.date();
    const qint64 dias = da.daysTo(db);
    qint64 r = 0;
    switch (Parte(Texto(argv[0]))) {
    case 0: r = db.year() - da.year(); break;
    case 1: r = (db.year() - da.year()) * 12 + db.month() - da.month(); break;
    case 2: r = dias; break;
    case 3: r = dias * 24 + b.time().hour() - a.time().hour(); break;
    case 4: r = (dias * 24 + b.time().hour() - a.time().hour()) * 60 + b.time().minute() - a.time().minute(); break;
    case 5: r = dias * 86400 + b.time().msecsSinceStartOfDay() / 1000 - a.time().msecsSinceStartOfDay() / 1000; break;
    case 6: r = dias * 86400000 + b.time().msecsSinceStartOfDay() - a.time().msecsSinceStartOfDay(); break;
    default: return sqlite3_result_error(c, "DATEDIFF: parte de fecha no válida", -1);
    }
    // DATEDIFF answers an INT.
    if (r > std::numeric_limits<int>::max() || r < std::numeric_limits<int>::min())
        return FallaComo(c, 535, "22003",
                         QStringLiteral("The datediff function resulted in an overflow. The number of dateparts separating two "
                                        "date/time instances is too large. Try to use datediff with a less precise datepart."));
    sqlite3_result_int64(c, r);
}

void DatePart(sqlite3_context* c, int argc, sqlite3_value** argv) {
    QDateTime f;
    if (AlgunNulo(argc, argv) || !LeeFecha(argv[1], f)) return sqlite3_result_null(c);
    const int partes[] = {f.date().year(), f.date().month(), f.date().day(),
                          f.time().hour(), f.time().minute(), f.time().second()};
    // Parts DATEADD and DATEDIFF count as days, or that only DATEPART gives; weeks begin on
    // Monday, as under the suite's Spanish logins (DATEFIRST 1).
    const QString nombre = Texto(argv[0]).trimmed().toLower();
    const QDate d = f.date();
    if (nombre == "dayofyear" || nombre == "dy" || nombre == "y") return sqlite3_result_int(c, d.dayOfYear());
    if (nombre == "quarter" || nombre == "qq" || nombre == "q") return sqlite3_result_int(c, (d.month() + 2) / 3);
    if (nombre == "weekday" || nombre == "dw" || nombre == "w") return sqlite3_result_int(c, d.dayOfWeek());
    if (nombre == "week" || nombre == "wk" || nombre == "ww")
        return sqlite3_result_int(c, (d.dayOfYear() - 1 + QDate(d.year(), 1, 1).dayOfWeek() - 1) / 7 + 1);
    if (nombre == "millisecond" || nombre == "ms") return sqlite3_result_int(c, f.time().msec());
    if (nombre == "iso_week" || nombre == "isowk" || nombre == "isoww") return sqlite3_result_int(c, d.weekNumber());
    const qint64 p = Parte(nombre);
    if (p == 6) return sqlite3_result_int(c, f.time().msec());
    if (p < 0) return sqlite3_result_error(c, "DATEPART: parte de fecha no válida", -1);
    sqlite3_result_int(c, partes[p]);
}

// CONVERT(text type, date, style): the styles the program formats dates with.
void FechaTexto(sqlite3_context* c, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(c);
    QDateTime f;
    if (!LeeFecha(argv[0], f)) return DevuelveTexto(c, Texto(argv[0]));
    DevuelveTexto(c, TextoFechaEstilo(f, sqlite3_value_int(argv[1])));
}

// LEFT(text, n) and RIGHT(text, n), registered as KV_IZQUIERDA and KV_DERECHA.
template <bool DesdeLaIzquierda>
void Extremo(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return sqlite3_result_error(c, "Invalid length parameter passed to the LEFT or RIGHT function.", -1);
    const QString s = Texto(argv[0]);
    DevuelveTexto(c, DesdeLaIzquierda ? s.left(n) : s.right(n));
}

// STUFF(text, start, length, insert): Null when start is outside the text, as SQL Server.
void Stuff(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const QString s = Texto(argv[0]);
    const qint64 desde = sqlite3_value_int64(argv[1]), largo = sqlite3_value_int64(argv[2]);
    if (desde < 1 || desde > s.size() || largo < 0) return sqlite3_result_null(c);
    DevuelveTexto(c, QString(s).replace(desde - 1, largo, Texto(argv[3])));
}

// ISDATE(x): 1 for a text that reads as a date (ISO, or day-first as under DATEFORMAT dmy).
void IsDate(sqlite3_context* c, int, sqlite3_value** argv) {
    QDateTime f;
    sqlite3_result_int(c, sqlite3_value_type(argv[0]) == SQLITE_TEXT && LeeFecha(argv[0], f) ? 1 : 0);
}

// ---- SQL Server's failures as errors, not values (FallaComo)

// A text read as SQL Server reads it for a number: blanks around, a sign, digits, a point and
// digits (and for a float an exponent), nothing else. False when it is no such number.
bool LeeNumeroTexto(const QString& texto, bool exponente, lectura::NumeroLeido& n) {
    const QString t = texto.trimmed();
    lectura::Reglas reglas;
    reglas.exponente = exponente;
    try {
        n = lectura::Lee(t, 0, reglas);
    } catch (...) {
        return false;
    }
    return n.hayDigitos && n.fin == t.size();
}

// The number a value holds, for the conversions to a number; false (with the error given) for a
// text that is no number. The empty text is 0 for a float and for money, as SQL Server reads it.
bool NumeroDe(sqlite3_context* c, sqlite3_value* v, bool exponente, bool vacioEsCero, int nativo, const QString& error,
              double& r) {
    if (sqlite3_value_type(v) != SQLITE_TEXT && sqlite3_value_type(v) != SQLITE_BLOB) {
        r = sqlite3_value_double(v);
        return true;
    }
    // A float reads what SQLite's numeric affinity reads (blanks around, an exponent): the
    // text is read there once, without the general reader (CONVERT(FLOAT, NUMERO) orders
    // every row of a book).
    if (exponente && sqlite3_value_numeric_type(v) != SQLITE_TEXT) {
        r = sqlite3_value_double(v);
        return true;
    }
    const QString texto = Texto(v);
    if (vacioEsCero && texto.trimmed().isEmpty()) {
        r = 0;
        return true;
    }
    lectura::NumeroLeido n;
    if (!LeeNumeroTexto(texto, exponente, n)) {
        FallaComo(c, nativo, "22018", error);
        return false;
    }
    try {
        r = lectura::ADoble(n);
    } catch (...) {
        FallaComo(c, 8115, "22003", QStringLiteral("Arithmetic overflow error converting varchar to data type numeric."));
        return false;
    }
    return true;
}

constexpr double kMaximoMoneda = 922337203685477.5807;

void DesbordaMoneda(sqlite3_context* c) {
    FallaComo(c, 8115, "22003", QStringLiteral("Arithmetic overflow error converting expression to data type money."));
}

// KV_MONEDA(x): CONVERT(MONEY, x), four decimals; a whole number stays whole. Past MONEY's
// range (a product of amounts, a number converted) it fails as SQL Server does.
void AMoneda(sqlite3_context* c, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) return sqlite3_result_null(c);
    if (t == SQLITE_INTEGER) {
        const qint64 v = sqlite3_value_int64(argv[0]);
        if (v > 922337203685477 || v < -922337203685477) return DesbordaMoneda(c);
        return sqlite3_result_value(c, argv[0]);
    }
    double v = 0;
    if (t == SQLITE_TEXT) {
        const QString texto = Texto(argv[0]);
        if (texto.trimmed().isEmpty()) v = 0;
        else if (!LeeTextoMoneda(texto, v))
            return FallaComo(c, 235, "22018", QStringLiteral("Cannot convert a char value to money. The char value has incorrect syntax."));
    } else {
        v = sqlite3_value_double(argv[0]);
    }
    if (!(std::abs(v) <= kMaximoMoneda)) return DesbordaMoneda(c);
    sqlite3_result_double(c, RedondeaDecimal(v, 4, false));
}

// KV_MONEDATEXTO(x, style[, length]): CONVERT(VARCHAR[(length)], money, style) as SQL Server
// writes money: two decimals (style 0), two decimals with thousands commas (1), four (2); a
// text too short for it fails instead of being cut.
void MonedaTexto(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const int estilo = sqlite3_value_int(argv[1]);
    const double x = sqlite3_value_double(argv[0]);
    qint64 diezmilesimos = 0;
    if (!(std::abs(x) <= kMaximoMoneda) || !DiezmilesimosDe(RedondeaDecimal(x, 4, false), diezmilesimos)) return DesbordaMoneda(c);
    const int decimales = estilo == 2 || estilo == 126 ? 4 : 2;
    // Rounded half away from zero to its decimals, from the exact ten-thousandths.
    const qint64 paso = decimales == 4 ? 1 : 100;
    const qint64 absoluto = diezmilesimos < 0 ? -diezmilesimos : diezmilesimos;
    const qint64 unidades = (absoluto + paso / 2) / paso;
    const qint64 escala = decimales == 4 ? 10000 : 100;
    QString entero = QString::number(unidades / escala);
    if (estilo == 1)
        for (qsizetype i = entero.size() - 3; i > 0; i -= 3) entero.insert(i, QLatin1Char(','));
    QString s = (diezmilesimos < 0 && unidades != 0 ? QStringLiteral("-") : QString()) + entero + QLatin1Char('.') +
                QStringLiteral("%1").arg(unidades % escala, decimales, 10, QLatin1Char('0'));
    if (argc > 2 && sqlite3_value_int(argv[2]) > 0 && s.size() > sqlite3_value_int(argv[2]))
        return FallaComo(c, 8115, "22003", QStringLiteral("Arithmetic overflow error converting money to data type varchar."));
    DevuelveTexto(c, s);
}

// KV_RANGO(x, 'int' | 'bigint'): the result of whole-number arithmetic kept in its type, as SQL
// Server keeps it; SQLite computes it in 64 bits (and past them as a float).
void Rango(sqlite3_context* c, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) return sqlite3_result_null(c);
    const bool largo = sqlite3_value_bytes(argv[1]) == 6;  // 'bigint'
    if (t == SQLITE_INTEGER) {
        const qint64 v = sqlite3_value_int64(argv[0]);
        if (largo || (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()))
            return sqlite3_result_value(c, argv[0]);
    } else if (t != SQLITE_FLOAT) {
        return sqlite3_result_value(c, argv[0]);
    }
    FallaComo(c, 8115, "22003",
              QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(largo ? "bigint" : "int"));
}

// KV_DECIMAL(x, s): CONVERT(DECIMAL(p, s), x).
void ADecimal(sqlite3_context* c, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(c);
    const int escala = sqlite3_value_int(argv[1]);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && escala >= 0) return sqlite3_result_value(c, argv[0]);
    double v = 0;
    if (!NumeroDe(c, argv[0], false, false, 8114, QStringLiteral("Error converting data type varchar to numeric."), v)) return;
    sqlite3_result_double(c, RedondeaDecimal(v, escala, false));
}

// KV_NUMERO(x): CONVERT(FLOAT, x).
void ANumero(sqlite3_context* c, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) return sqlite3_result_null(c);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_result_value(c, argv[0]);
    double v = 0;
    if (!NumeroDe(c, argv[0], true, true, 8114, QStringLiteral("Error converting data type varchar to float."), v)) return;
    sqlite3_result_double(c, v);
}

// KV_ENTERO(x, type): CONVERT(INT, x) and the other whole types: a fraction is cut, a text must
// be a whole number (blanks around it, the empty text is 0), a value out of the type's range fails.
void AEntero(sqlite3_context* c, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) return sqlite3_result_null(c);
    // The type by its name's length, without a copy: asked once per row of a whole book.
    const int largoTipo = sqlite3_value_bytes(argv[1]);
    const char* const tipo = largoTipo == 6 ? "bigint" : largoTipo == 8 ? "smallint" : largoTipo == 7 ? "tinyint" : "int";
    qint64 minimo = std::numeric_limits<int>::min(), maximo = std::numeric_limits<int>::max();
    if (largoTipo == 6) minimo = std::numeric_limits<qint64>::min(), maximo = std::numeric_limits<qint64>::max();
    else if (largoTipo == 8) minimo = -32768, maximo = 32767;
    else if (largoTipo == 7) minimo = 0, maximo = 255;
    const bool corto = largoTipo == 7 || largoTipo == 8;
    const auto desborda = [&](const QString& valor) {
        if (corto)
            return FallaComo(c, 220, "22003", QStringLiteral("Arithmetic overflow error for data type %1, value = %2.").arg(QLatin1String(tipo), valor));
        FallaComo(c, 8115, "22003", QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(QLatin1String(tipo)));
    };
    if (t == SQLITE_INTEGER) {
        const qint64 v = sqlite3_value_int64(argv[0]);
        return v < minimo || v > maximo ? desborda(QString::number(v)) : sqlite3_result_int64(c, v);
    }
    if (t == SQLITE_FLOAT) {
        const double v = std::trunc(sqlite3_value_double(argv[0]));
        // BIGINT's largest value has no double: 2^63, the double it rounds to, is already past it.
        const bool cabe = v >= static_cast<double>(minimo) &&
                          (largoTipo == 6 ? v < 9223372036854775808.0 : v <= static_cast<double>(maximo));
        if (!cabe) return desborda(QString::number(sqlite3_value_double(argv[0]), 'g', 17));
        return sqlite3_result_int64(c, static_cast<qint64>(v));
    }
    const QString texto = Texto(argv[0]);
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty()) return sqlite3_result_int(c, 0);
    lectura::NumeroLeido n;
    if (!LeeNumeroTexto(limpio, false, n) || n.decimales > 0 || limpio.contains(QLatin1Char('.')))
        return FallaComo(c, 245, "22018",
                         QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.").arg(texto, QLatin1String(tipo)));
    bool ok = false;
    const qint64 v = limpio.toLongLong(&ok);
    if (!ok || v < minimo || v > maximo) {
        if (corto)
            return FallaComo(c, 244, "22003",
                             QStringLiteral("The conversion of the varchar value '%1' overflowed an %2 column. Use a larger integer column.")
                                 .arg(texto, largoTipo == 7 ? QStringLiteral("INT1") : QStringLiteral("INT2")));
        return FallaComo(c, 248, "22003",
                         QStringLiteral("The conversion of the varchar value '%1' overflowed an %2 column.").arg(texto, QLatin1String(tipo)));
    }
    sqlite3_result_int64(c, v);
}

// KV_ENTEROTEXTO(x, n): CAST(whole number AS VARCHAR(n)), "*" when its digits do not fit.
void EnteroTexto(sqlite3_context* c, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(c);
    const QString s = Texto(argv[0]);
    const int largo = sqlite3_value_int(argv[1]);
    DevuelveTexto(c, s.size() > largo ? QStringLiteral("*") : s);
}

// KV_LOG(x[, base]): SQL Server's LOG, the natural logarithm or that of the base given (SQLite's
// log(x) is the decimal one, and its log(b, x) takes the base first). Outside its domain SQL
// Server stops.
void Logaritmo(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const double x = sqlite3_value_double(argv[0]);
    const double base = argc > 1 ? sqlite3_value_double(argv[1]) : 0;
    if (!(x > 0) || (argc > 1 && (!(base > 0) || base == 1)))
        return FallaComo(c, 3623, "22003", QStringLiteral("An invalid floating point operation occurred."));
    sqlite3_result_double(c, argc > 1 ? std::log(x) / std::log(base) : std::log(x));
}

// POWER(x, y) registered here, so every SQLite answers it alike; the dialect keeps a whole
// number's power whole and in its type's range.
void Potencia(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const double r = std::pow(sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1]));
    if (std::isnan(r)) return FallaComo(c, 3623, "22003", QStringLiteral("An invalid floating point operation occurred."));
    if (!std::isfinite(r)) return FallaComo(c, 8115, "22003", QStringLiteral("Arithmetic overflow error converting expression to data type float."));
    sqlite3_result_double(c, r);
}

// KV_FECHA(x[, style]): CONVERT(DATETIME, x[, style]); a number counts days from 1900-01-01.
void AFecha(sqlite3_context* c, int argc, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) return sqlite3_result_null(c);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        const double dias = sqlite3_value_double(argv[0]);
        const QDateTime base(QDate(1900, 1, 1), QTime(0, 0));
        return DevuelveTexto(c, TextoFechaISO(base.addMSecs(static_cast<qint64>(std::llround(dias * 86400000.0)))));
    }
    const QDateTime f = LeeFechaEstilo(Texto(argv[0]), argc > 1 ? sqlite3_value_int(argv[1]) : 0);
    if (!f.isValid())
        return FallaComo(c, 241, "22007", QStringLiteral("Conversion failed when converting date and/or time from character string."));
    DevuelveTexto(c, TextoFechaISO(AlTicDatetime(f)));
}

// KV_DIA(x): CONVERT(DATE, x), the day without its time.
void ADia(sqlite3_context* c, int argc, sqlite3_value** argv) {
    QDate dia;
    if (LeeDiaISO(argv[0], dia)) return DevuelveTexto(c, TextoFechaISO(QDateTime(dia, QTime(0, 0))));
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(c);
    QDateTime f = LeeFechaEstilo(Texto(argv[0]), argc > 1 ? sqlite3_value_int(argv[1]) : 0);
    if (!f.isValid())
        return FallaComo(c, 241, "22007", QStringLiteral("Conversion failed when converting date and/or time from character string."));
    DevuelveTexto(c, TextoFechaISO(QDateTime(f.date(), QTime(0, 0))));
}

// KV_UNA(x, rows): the value of a subquery compared with another, which SQL Server refuses
// when the subquery gives more than one row.
void Una(sqlite3_context* c, int, sqlite3_value** argv) {
    if (sqlite3_value_int64(argv[1]) > 1)
        return FallaComo(c, 512, "21000",
                         QStringLiteral("Subquery returned more than 1 value. This is not permitted when the subquery follows "
                                        "=, !=, <, <= , >, >= or when the subquery is used as an expression."));
    sqlite3_result_value(c, argv[0]);
}

// KV_FECHAOP(a, b, sign): a DATETIME plus (sign 1) or minus (-1) a number of days, or another
// DATETIME taken as its days since 1900-01-01, as SQL Server adds them: `FECHA + 1` is the next
// day, a date minus a date the DATETIME that far from 1900-01-01.
void OperaFecha(sqlite3_context* c, int, sqlite3_value** argv) {
    if (AlgunNulo(2, argv)) return sqlite3_result_null(c);
    const QDateTime base(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    qint64 ms[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const int t = sqlite3_value_type(argv[i]);
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
            const double dias = sqlite3_value_double(argv[i]);
            if (!(std::abs(dias) < 3e6))
                return FallaComo(c, 8115, "22003", QStringLiteral("Arithmetic overflow error converting expression to data type datetime."));
            ms[i] = std::llround(dias * 86400000.0);
            continue;
        }
        QDateTime f;
        if (!LeeFecha(argv[i], f))
            return FallaComo(c, 241, "22007", QStringLiteral("Conversion failed when converting date and/or time from character string."));
        ms[i] = base.msecsTo(QDateTime(f.date(), f.time(), Qt::UTC));
    }
    const QDateTime r = AlTicDatetime(base.addMSecs(ms[0] + (sqlite3_value_int(argv[2]) < 0 ? -ms[1] : ms[1])));
    if (r.date() < QDate(1753, 1, 1) || r.date() > QDate(9999, 12, 31))
        return FallaComo(c, 8115, "22003", QStringLiteral("Arithmetic overflow error converting expression to data type datetime."));
    DevuelveTexto(c, TextoFechaISO(r));
}

// KV_GUARDA(x, declared type): x as a column of that type stores it (guardado_sql.h). The
// type is read once per statement.
void Guarda(sqlite3_context* c, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) return sqlite3_result_null(c);
    TipoGuardado leido;
    const auto* tipo = static_cast<const TipoGuardado*>(sqlite3_get_auxdata(c, 1));
    if (!tipo) {
        leido = LeeTipoGuardado(Texto(argv[1]));
        tipo = &leido;
        sqlite3_set_auxdata(c, 1, new TipoGuardado(leido), [](void* p) { delete static_cast<TipoGuardado*>(p); });
    }
    // A value already of the column's kind is stored as it is (the common case, once per column and row).
    // Money within its column's range only (a product or a sum can pass SMALLMONEY's).
    if ((t == SQLITE_INTEGER && tipo->clase == TipoGuardado::Clase::Entero && sqlite3_value_int64(argv[0]) >= tipo->minimo &&
         sqlite3_value_int64(argv[0]) <= tipo->maximo) ||
        (t != SQLITE_TEXT && tipo->clase == TipoGuardado::Clase::Otra) ||
        (t != SQLITE_TEXT && tipo->clase == TipoGuardado::Clase::Moneda && sqlite3_value_double(argv[0]) <= tipo->limite &&
         sqlite3_value_double(argv[0]) >= tipo->limiteMenor) ||
        (t != SQLITE_TEXT && tipo->clase == TipoGuardado::Clase::Flotante && std::abs(sqlite3_value_double(argv[0])) <= tipo->limite))
        return sqlite3_result_value(c, argv[0]);
    if (t == SQLITE_TEXT && tipo->clase == TipoGuardado::Clase::Fecha) {
        QDate dia;
        QTime hora;
        if (LeeFechaISO(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]), dia, hora) &&
            dia >= tipo->desde && dia <= tipo->hasta && (!tipo->soloDia || hora == QTime(0, 0)) &&
            hora.msec() == 0 && (!tipo->aMinuto || hora.second() == 0))
            return sqlite3_result_value(c, argv[0]);
    }
    ValorSQL v;
    switch (t) {
    case SQLITE_INTEGER: v.clase = ValorSQL::Clase::Entero, v.entero = sqlite3_value_int64(argv[0]); break;
    case SQLITE_FLOAT: v.clase = ValorSQL::Clase::Real, v.real = sqlite3_value_double(argv[0]); break;
    default: v.clase = ValorSQL::Clase::Texto, v.texto = Texto(argv[0]); break;
    }
    FallaGuardado falla;
    if (!ConvierteGuardado(*tipo, v, falla)) return FallaComo(c, falla.nativo, falla.estado, falla.texto);
    switch (v.clase) {
    case ValorSQL::Clase::Nulo: return sqlite3_result_null(c);
    case ValorSQL::Clase::Entero: return sqlite3_result_int64(c, v.entero);
    case ValorSQL::Clase::Real: return sqlite3_result_double(c, v.real);
    case ValorSQL::Clase::Texto: return DevuelveTexto(c, v.texto);
    }
}

// KV_DIVISOR(x): the divisor of "/" and "%" unless it is zero, which SQL Server refuses.
void Divisor(sqlite3_context* c, int, sqlite3_value** argv) {
    const int t = sqlite3_value_numeric_type(argv[0]);
    if ((t == SQLITE_INTEGER && sqlite3_value_int64(argv[0]) == 0) || (t == SQLITE_FLOAT && sqlite3_value_double(argv[0]) == 0.0))
        return FallaComo(c, 8134, "22012", QStringLiteral("Divide by zero error encountered."));
    sqlite3_result_value(c, argv[0]);
}

// KV_REDONDEA(x, length[, function]): SQL Server's ROUND, also to the left of the point; a
// whole number stays whole, a non-zero function cuts instead of rounding.
void Redondea(sqlite3_context* c, int argc, sqlite3_value** argv) {
    // A float to a given length first, with no other look at its arguments: it is what a
    // statement rounding every amount of a book asks for, once per column and row.
    if (argc == 2 && sqlite3_value_type(argv[0]) == SQLITE_FLOAT && sqlite3_value_type(argv[1]) == SQLITE_INTEGER)
        return sqlite3_result_double(c, RedondeaDecimal(sqlite3_value_double(argv[0]), sqlite3_value_int(argv[1]), false));
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const int largo = sqlite3_value_int(argv[1]);
    const bool corta = argc > 2 && sqlite3_value_int(argv[2]) != 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        const qint64 v = sqlite3_value_int64(argv[0]);
        if (largo >= 0) return sqlite3_result_int64(c, v);
        if (largo < -18) return sqlite3_result_int(c, 0);
        qint64 p = 1;
        for (int i = 0; i < -largo; ++i) p *= 10;
        qint64 q = v / p;
        const qint64 r = v % p;
        if (!corta && (r < 0 ? -r : r) * 2 >= p) q += v < 0 ? -1 : 1;
        qint64 resultado = 0;
        if (__builtin_mul_overflow(q, p, &resultado))
            return FallaComo(c, 8115, "22003", QStringLiteral("Arithmetic overflow error converting expression to data type int."));
        return sqlite3_result_int64(c, resultado);
    }
    double v = 0;
    if (!NumeroDe(c, argv[0], true, true, 8114, QStringLiteral("Error converting data type varchar to float."), v)) return;
    sqlite3_result_double(c, RedondeaDecimal(v, largo, corta));
}

// ---- LIKE as SQL Server matches it: "%", "_", sets and ranges in brackets ("[a-c]", "[^1]",
// "[%]" for a literal wildcard), an optional escape character, letters compared without
// regard to case, and the blanks that end the value not counted.
struct ElementoPatron {
    enum class Clase { Letra, Uno, Varios, Conjunto } clase = Clase::Letra;
    char16_t letra = 0;  // folded
    bool negado = false;
    std::vector<std::pair<char16_t, char16_t>> rangos;  // folded
};
using Patron = std::vector<ElementoPatron>;

char16_t Pliega(QChar c) { return c.toCaseFolded().unicode(); }

Patron CompilaPatron(const QString& p, QChar escape) {
    Patron r;
    for (qsizetype i = 0; i < p.size(); ++i) {
        ElementoPatron e;
        const QChar c = p.at(i);
        if (!escape.isNull() && c == escape && i + 1 < p.size()) {
            e.letra = Pliega(p.at(++i));
        } else if (c == QLatin1Char('%')) {
            if (!r.empty() && r.back().clase == ElementoPatron::Clase::Varios) continue;
            e.clase = ElementoPatron::Clase::Varios;
        } else if (c == QLatin1Char('_')) {
            e.clase = ElementoPatron::Clase::Uno;
        } else if (c == QLatin1Char('[') && p.indexOf(QLatin1Char(']'), i + 2) > i) {
            qsizetype j = i + 1;
            e.clase = ElementoPatron::Clase::Conjunto;
            if (p.at(j) == QLatin1Char('^') && p.indexOf(QLatin1Char(']'), j + 2) > j) {
                e.negado = true;
                ++j;
            }
            const qsizetype fin = p.indexOf(QLatin1Char(']'), j + 1);
            for (; j < fin; ++j) {
                if (j + 2 < fin && p.at(j + 1) == QLatin1Char('-'))
                    e.rangos.emplace_back(Pliega(p.at(j)), Pliega(p.at(j + 2))), j += 2;
                else
                    e.rangos.emplace_back(Pliega(p.at(j)), Pliega(p.at(j)));
            }
            i = fin;
        } else {
            e.letra = Pliega(c);
        }
        r.push_back(std::move(e));
    }
    return r;
}

bool Encaja(const ElementoPatron& e, char16_t c) {
    switch (e.clase) {
    case ElementoPatron::Clase::Letra: return e.letra == c;
    case ElementoPatron::Clase::Uno: return true;
    case ElementoPatron::Clase::Conjunto: {
        bool dentro = false;
        for (const auto& [a, b] : e.rangos) dentro = dentro || (c >= a && c <= b);
        return dentro != e.negado;
    }
    case ElementoPatron::Clase::Varios: break;
    }
    return false;
}

// Matching with one point to come back to (the last "%"), so the work stays the product of
// the lengths at worst. The value matches when what is left of it after the pattern is blanks.
bool Como(const Patron& p, const QString& valor) {
    std::u16string v;
    v.reserve(static_cast<size_t>(valor.size()));
    for (QChar c : valor) v.push_back(Pliega(c));
    size_t i = 0, k = 0, estrellaK = std::u16string::npos, estrellaI = 0;
    while (true) {
        if (k < p.size() && p[k].clase == ElementoPatron::Clase::Varios) {
            estrellaK = k++;
            estrellaI = i;
            continue;
        }
        if (k == p.size()) {
            size_t j = i;
            while (j < v.size() && v[j] == u' ') ++j;
            if (j == v.size()) return true;
        } else if (i < v.size() && Encaja(p[k], v[i])) {
            ++i, ++k;
            continue;
        }
        if (estrellaK == std::u16string::npos || estrellaI >= v.size()) return false;
        k = estrellaK + 1;
        i = ++estrellaI;
    }
}

// regexp(pattern, value[, escape]): what "value REGEXP pattern" calls; the dialect writes
// SQL Server's LIKE so where SQLite's own LIKE would answer otherwise.
void ComoSQLServer(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    // A constant pattern without escape is compiled once per statement.
    if (argc == 2)
        if (const auto* hecho = static_cast<const Patron*>(sqlite3_get_auxdata(c, 0)))
            return sqlite3_result_int(c, Como(*hecho, Texto(argv[1])) ? 1 : 0);
    const QString escape = argc > 2 ? Texto(argv[2]) : QString();
    if (escape.size() > 1)
        return FallaComo(c, 506, "22019",
                         QStringLiteral("The invalid escape character \"%1\" was specified in a LIKE predicate.").arg(escape));
    auto patron = std::make_unique<Patron>(CompilaPatron(Texto(argv[0]), escape.isEmpty() ? QChar() : escape.at(0)));
    const bool encaja = Como(*patron, Texto(argv[1]));
    if (argc == 2) sqlite3_set_auxdata(c, 0, patron.release(), [](void* p) { delete static_cast<Patron*>(p); });
    sqlite3_result_int(c, encaja ? 1 : 0);
}

// PATINDEX(pattern, text): where the first stretch of the text that LIKE's pattern matches
// begins (from 1), 0 when none does; a pattern that does not begin with "%" matches only the
// whole text.
void PatIndex(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    QString patron = Texto(argv[0]);
    const QString texto = Texto(argv[1]);
    if (!patron.startsWith(QLatin1Char('%'))) return sqlite3_result_int(c, Como(CompilaPatron(patron, QChar()), texto) ? 1 : 0);
    while (patron.startsWith(QLatin1Char('%'))) patron.remove(0, 1);
    if (patron.isEmpty()) return sqlite3_result_int(c, 1);
    const Patron p = CompilaPatron(patron, QChar());
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (Como(p, texto.mid(i))) return sqlite3_result_int64(c, i + 1);
    sqlite3_result_int(c, 0);
}

// REPLACE(text, sought, replacement) without regard to case, as under the default collation.
void Reemplaza(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv)) return sqlite3_result_null(c);
    const QString buscado = Texto(argv[1]);
    if (buscado.isEmpty()) return DevuelveTexto(c, Texto(argv[0]));
    DevuelveTexto(c, Texto(argv[0]).replace(buscado, Texto(argv[2]), Qt::CaseInsensitive));
}

// SUM of money, exact: every value counted in ten-thousandths (as MONEY holds it), so a
// year of amounts adds up to the cent without the drift of a chain of doubles. Null when
// there is no value, as SUM.
// MONEY's range is exactly that of 64 bits counted in ten-thousandths: a running total that
// leaves them has left MONEY's range, and SQL Server stops the sum there.
// Also a window function (SUM(money) OVER (...)): the rows a moving frame lets go are taken off,
// on a total wide enough that no frame's running sum leaves it on the way.
// SQLite aligns the context to 8 bytes only: the 128-bit total is kept as bytes.
struct SumaMoneda {
    unsigned char diezmilesimos[sizeof(__int128)] = {};
    qint64 valores = 0;     // not Null, in the sum (or the frame) now
    bool desborda = false;  // a value past what 64 bits of ten-thousandths hold
};

template <int Signo>
void SumaMonedaPaso(sqlite3_context* c, int, sqlite3_value** argv) {
    auto* s = static_cast<SumaMoneda*>(sqlite3_aggregate_context(c, sizeof(SumaMoneda)));
    if (!s) return sqlite3_result_error_nomem(c);
    qint64 sumando = 0;
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_NULL: return;
    case SQLITE_INTEGER: s->desborda |= __builtin_mul_overflow(sqlite3_value_int64(argv[0]), qint64{10000}, &sumando); break;
    default: {
        const double v = sqlite3_value_double(argv[0]) * 10000.0;
        if (std::abs(v) < 9.2e18) sumando = std::llround(v);
        else s->desborda = true;
        break;
    }
    }
    __int128 total;
    std::memcpy(&total, s->diezmilesimos, sizeof total);
    total += Signo * static_cast<__int128>(sumando);
    std::memcpy(s->diezmilesimos, &total, sizeof total);
    s->valores += Signo;
}

void SumaMonedaValor(sqlite3_context* c) {
    auto* s = static_cast<SumaMoneda*>(sqlite3_aggregate_context(c, 0));
    if (!s || s->valores == 0) return sqlite3_result_null(c);
    __int128 total;
    std::memcpy(&total, s->diezmilesimos, sizeof total);
    if (s->desborda || total > std::numeric_limits<qint64>::max() || total < std::numeric_limits<qint64>::min())
        return DesbordaMoneda(c);
    // The nearest double to the exact sum: reading it back to ten-thousandths gives it again.
    sqlite3_result_double(c, static_cast<double>(static_cast<qint64>(total)) / 10000.0);
}

const Funcion kFunciones[] = {
    {"GETDATE", 0, GetDate, false},
    {"YEAR", 1, ParteFecha<0>},
    {"MONTH", 1, ParteFecha<1>},
    {"DAY", 1, ParteFecha<2>},
    {"LEN", 1, Len},
    {"CHARINDEX", 2, CharIndex},
    {"CHARINDEX", 3, CharIndex},
    {"SPACE", 1, Space},
    {"REPLICATE", 2, Replicate},
    {"UPPER", 1, Caso<true>},
    {"LOWER", 1, Caso<false>},
    {"SIGN", 1, Sign},
    {"STR", 1, Str},
    {"STR", 2, Str},
    {"STR", 3, Str},
    {"DATEADD", 3, DateAdd},
    {"DATEDIFF", 3, DateDiff},
    {"DATEDIFF_BIG", 3, DateDiff},
    {"DATEPART", 2, DatePart},
    {"KV_FECHATEXTO", 2, FechaTexto},
    {"KV_IZQUIERDA", 2, Extremo<true>},
    {"KV_DERECHA", 2, Extremo<false>},
    {"STUFF", 4, Stuff},
    {"ISDATE", 1, IsDate},
    {"KV_MONEDA", 1, AMoneda},
    {"KV_MONEDATEXTO", 2, MonedaTexto},
    {"KV_MONEDATEXTO", 3, MonedaTexto},
    {"KV_RANGO", 2, Rango},
    {"KV_DECIMAL", 2, ADecimal},
    {"KV_NUMERO", 1, ANumero},
    {"KV_ENTERO", 2, AEntero},
    {"KV_FECHA", 1, AFecha},
    {"KV_FECHA", 2, AFecha},
    {"KV_DIA", 1, ADia},
    {"KV_DIA", 2, ADia},
    {"KV_GUARDA", 2, Guarda},
    {"KV_FECHAOP", 3, OperaFecha},
    {"KV_UNA", 2, Una},
    {"KV_ENTEROTEXTO", 2, EnteroTexto},
    {"KV_LOG", 1, Logaritmo},
    {"KV_LOG", 2, Logaritmo},
    {"POWER", 2, Potencia},
    {"KV_DIVISOR", 1, Divisor},
    {"KV_REDONDEA", 2, Redondea},
    {"KV_REDONDEA", 3, Redondea},
    {"regexp", 2, ComoSQLServer},
    {"regexp", 3, ComoSQLServer},
    {"replace", 3, Reemplaza},
    {"PATINDEX", 2, PatIndex},
};

}  // namespace


int RegistraExtensiones(sqlite3* db) {
    int rc = sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, ComparaSinCaso);
    if (rc == SQLITE_OK) rc = RegistraFunciones(db, kFunciones);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_create_window_function(db, "KV_SUMAMONEDA", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                        SumaMonedaPaso<1>, SumaMonedaValor, SumaMonedaValor, SumaMonedaPaso<-1>, nullptr);
    return rc == SQLITE_OK ? RegistraFuncionesServidor(db) : rc;
}

}  // namespace kv::ado::sqlite
