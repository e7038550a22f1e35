#include "platform/ado/sqlite/extensiones.h"

#include "platform/ado/sqlite/fechas_sql.h"

#include <QDateTime>
#include <QString>
#include <sqlite3.h>

#include <cmath>

namespace kv::ado::sqlite {

namespace {

// SQL Server's default collation: letter case and trailing blanks do not count.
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
            return QString::compare(qa, qb, Qt::CaseInsensitive);
        }
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return x < y ? -1 : 1;
    }
    return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

QString Texto(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

void DevuelveTexto(sqlite3_context* c, const QString& s) {
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(c, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

bool AlgunNulo(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// The date a value holds: ISO text as stored, or a day-first text.
bool LeeFecha(sqlite3_value* v, QDateTime& f) {
    f = LeeFechaSQL(Texto(v));
    return f.isValid();
}

void GetDate(sqlite3_context* c, int, sqlite3_value**) {
    DevuelveTexto(c, TextoFechaISO(QDateTime::currentDateTime()));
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

void Replicate(sqlite3_context* c, int argc, sqlite3_value** argv) {
    if (AlgunNulo(argc, argv) || sqlite3_value_int(argv[1]) < 0) return sqlite3_result_null(c);
    DevuelveTexto(c, Texto(argv[0]).repeated(sqlite3_value_int(argv[1])));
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
    default: return sqlite3_result_error(c, "DATEADD: parte de fecha no válida", -1);
    }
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
    case 5: r = a.secsTo(b); break;
    default: return sqlite3_result_error(c, "DATEDIFF: parte de fecha no válida", -1);
    }
    sqlite3_result_int64(c, r);
}

void DatePart(sqlite3_context* c, int argc, sqlite3_value** argv) {
    QDateTime f;
    if (AlgunNulo(argc, argv) || !LeeFecha(argv[1], f)) return sqlite3_result_null(c);
    const int partes[] = {f.date().year(), f.date().month(), f.date().day(),
                          f.time().hour(), f.time().minute(), f.time().second()};
    const qint64 p = Parte(Texto(argv[0]));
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

// SUM of money, exact: every value counted in ten-thousandths (as MONEY holds it), so a
// year of amounts adds up to the cent without the drift of a chain of doubles. Null when
// there is no value, as SUM.
struct SumaMoneda {
    qint64 diezmilesimos = 0;
    bool hay = false;
};

void SumaMonedaPaso(sqlite3_context* c, int, sqlite3_value** argv) {
    auto* s = static_cast<SumaMoneda*>(sqlite3_aggregate_context(c, sizeof(SumaMoneda)));
    if (!s) return sqlite3_result_error_nomem(c);
    switch (sqlite3_value_numeric_type(argv[0])) {
    case SQLITE_NULL: return;
    case SQLITE_INTEGER: s->diezmilesimos += sqlite3_value_int64(argv[0]) * 10000; break;
    default: s->diezmilesimos += std::llround(sqlite3_value_double(argv[0]) * 10000.0); break;
    }
    s->hay = true;
}

void SumaMonedaFinal(sqlite3_context* c) {
    auto* s = static_cast<SumaMoneda*>(sqlite3_aggregate_context(c, 0));
    if (!s || !s->hay) return sqlite3_result_null(c);
    // The nearest double to the exact sum: reading it back to ten-thousandths gives it again.
    sqlite3_result_double(c, static_cast<double>(s->diezmilesimos) / 10000.0);
}

struct Funcion {
    const char* nombre;
    int argumentos;
    void (*f)(sqlite3_context*, int, sqlite3_value**);
    bool determinista = true;
};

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
    {"DATEPART", 2, DatePart},
    {"KV_FECHATEXTO", 2, FechaTexto},
    {"KV_IZQUIERDA", 2, Extremo<true>},
    {"KV_DERECHA", 2, Extremo<false>},
    {"STUFF", 4, Stuff},
    {"ISDATE", 1, IsDate},
};

}  // namespace

int RegistraExtensiones(sqlite3* db) {
    int rc = sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, ComparaSinCaso);
    if (rc != SQLITE_OK) return rc;
    for (const Funcion& f : kFunciones) {
        const int banderas = SQLITE_UTF8 | (f.determinista ? SQLITE_DETERMINISTIC : 0);
        rc = sqlite3_create_function(db, f.nombre, f.argumentos, banderas, nullptr, f.f, nullptr,
                                     nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return sqlite3_create_function(db, "KV_SUMAMONEDA", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                   SumaMonedaPaso, SumaMonedaFinal);
}

}  // namespace kv::ado::sqlite
