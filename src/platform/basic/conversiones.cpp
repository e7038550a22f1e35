/*
 * Carries out the runtime's conversions between texts, numbers, dates and Booleans. Numbers are
 * read from text through LeeBase for "&H"/"&O" and lectura::Lee for decimals, rounded half to
 * even, and range-checked before narrowing; a failure throws ErrorVB with the runtime's code.
 * Conversions of a Valor go through std::visit with one lambda per alternative of its variant.
 * Dates map to and from serial numbers counted from day zero, judged by their day and time alone.
 * Default texts for dates and times are built digit by digit when the pattern is the usual one.
 */
#include "platform/basic/conversiones.h"

#include "platform/basic/error_vb.h"
#include "platform/basic/lectura_numero.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace kv {

namespace {

// Each helper throws the runtime's error and never returns; [[noreturn]] lets a visitor lambda
// with a declared return type end in one of them without a return statement.
[[noreturn]] void Desborda() { throw ErrorVB(errores::Desbordamiento, QStringLiteral("Desbordamiento")); }
[[noreturn]] void NoCoinciden() {
    throw ErrorVB(errores::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
}
[[noreturn]] void NullNoValido() {
    throw ErrorVB(errores::UsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
}

// Merges several lambdas into one callable whose operator() overloads are all of theirs; the
// deduction guide lets Visitante{...} take its types from the lambdas, and std::visit picks the
// overload for the value's alternative.
template <class... F> struct Visitante : F... { using F::operator()...; };
template <class... F> Visitante(F...) -> Visitante<F...>;

// The runtime's dates carry no time zone, but QDateTime keeps local time: where a
// daylight-saving change skips midnight (Argentina on 30/12/2007 and 19/10/2008), the local
// date-time is "invalid" although its day and time are right. So a runtime date is judged and
// written by its day and time, never by QDateTime::isValid or its own toString.
bool FechaValida(const QDateTime& f) { return f.date().isValid() && f.time().isValid(); }

// A function-local static: built once on first use, so callers share one QDate.
const QDate& DiaCero() {
    static const QDate dia(1899, 12, 30);
    return dia;
}

// "&H1F" / "&O17" at the start of a text without blanks; nullopt when it is not one.
// The runtime types the result by its size: up to &HFFFF an Integer, up to &HFFFFFFFF a
// Long, so "&HFFFF" is -1.
std::optional<double> LeeBase(const QString& t, qsizetype* fin) {
    // Needs "&" and a base letter; a text without them gives nullopt, not an error. Example
    // "&H1F": base 16, digits 1 then F, v = 1*16+15 = 31.
    if (t.size() < 2 || t[0] != QLatin1Char('&')) return std::nullopt;
    const QChar letra = t[1].toUpper();
    const int base = letra == QLatin1Char('H') ? 16 : letra == QLatin1Char('O') ? 8 : 0;
    if (base == 0) return std::nullopt;
    quint64 v = 0;
    qsizetype i = 2;
    for (; i < t.size(); ++i) {
        // Decimal digits read by digitValue, the letters A-F only in base 16, anything else -1; in
        // base 8 the digits 8 and 9 fail d >= base and end the read.
        const int d = t[i].isDigit() ? t[i].digitValue()
                      : (base == 16 && t[i].toUpper() >= QLatin1Char('A') && t[i].toUpper() <= QLatin1Char('F'))
                          ? t[i].toUpper().unicode() - 'A' + 10
                          : -1;
        if (d < 0 || d >= base) break;
        v = v * static_cast<quint64>(base) + static_cast<quint64>(d);
        // Checked after every digit, so v never passes 0xFFFFFFFF*16+15 and quint64 cannot wrap;
        // "&H100000000" raises error 6.
        if (v > 0xFFFFFFFFull) Desborda();
    }
    // fin is the first position that is not a digit: "&H" alone gives fin 2 and the value 0.
    if (fin) *fin = i;
    // 16-bit or 32-bit by size, then reinterpreted as signed: "&HFFFF" is 65535, giving -1;
    // "&H10000" is 65536 and stays 65536; "&HFFFFFFFF" gives -1.
    if (v <= 0xFFFF) return static_cast<double>(static_cast<qint16>(static_cast<quint16>(v)));
    return static_cast<double>(static_cast<qint32>(static_cast<quint32>(v)));
}

// The whole text as a number under `signo`; nullopt when it is not one.
std::optional<lectura::NumeroLeido> LeeTextoEntero(const QString& texto, QChar signo) {
    // Both sign fields of the rules take the regional decimal sign. The whole trimmed text must be
    // digits read to its end: "12abc" gives nullopt, which callers turn into error 13.
    const QString t = texto.trimmed();
    lectura::Reglas reglas;
    reglas.signo1 = reglas.signo2 = signo;
    reglas.exponente = true;
    lectura::NumeroLeido n = lectura::Lee(t, 0, reglas);
    if (!n.hayDigitos || n.fin != t.size()) return std::nullopt;
    return n;
}

std::optional<double> BaseEntera(const QString& texto) {
    const QString t = texto.trimmed();
    qsizetype fin = 0;
    const auto v = LeeBase(t, &fin);
    // fin > 2 rejects "&H" with no digits; fin == size rejects trailing text such as "&H1Fz".
    if (v && fin == t.size() && fin > 2) return v;
    return std::nullopt;
}

int Redondea(double v, double minimo, double maximo) {
    // A NaN fails both comparisons and also raises error 6. Example: 2.5 gives 2, 3.5 gives 4,
    // 32767.5 rounds to 32768 and overflows CInt.
    const double r = std::nearbyint(v);  // half to even
    if (!(r >= minimo && r <= maximo)) Desborda();
    return static_cast<int>(r);
}

// Whole units of a currency amount, half to even, exactly.
qint64 EnterosPar(Moneda m) {
    // Integer arithmetic keeps half cases exact. With E = Escala, 2.5 units leaves q = 2 and doble
    // = E, q even, so 2; 3.5 gives q = 3, odd, so 4; -3.5 truncates to -3, odd, so -4.
    const qint64 d = m.Diezmilesimos();
    qint64 q = d / Moneda::Escala;
    const qint64 resto = d % Moneda::Escala;  // same sign as d
    const qint64 doble = 2 * (resto < 0 ? -resto : resto);
    if (doble > Moneda::Escala || (doble == Moneda::Escala && (q % 2) != 0)) q += d < 0 ? -1 : 1;
    return q;
}

// Bounds are checked on the 64-bit value before narrowing, so the int cast never truncates.
int EnRango(qint64 v, qint64 minimo, qint64 maximo) {
    if (v < minimo || v > maximo) Desborda();
    return static_cast<int>(v);
}

}  // namespace

// ---- numbers ---------------------------------------------------------------------------

double Val(const QString& texto) {
    // Blanks are dropped everywhere, so "1 2 3" reads 123. LeeBase gets no end position, so
    // trailing text is allowed: "&H1Fzz" gives 31.
    QString t;
    t.reserve(texto.size());
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')) t += c;
    if (const auto v = LeeBase(t, nullptr)) return *v;
    lectura::Reglas reglas;
    reglas.exponente = true;
    return lectura::ADoble(lectura::Lee(t, 0, reglas));
}

double CDbl(const Valor& valor, const Regional& regional) {
    // A text must be a number whole under the regional sign, unlike Val; any other type goes
    // through ValorNumerico, so Null raises error 94 and True gives -1.
    if (const auto* t = std::get_if<QString>(&valor.dato())) {
        if (const auto v = BaseEntera(*t)) return *v;
        const auto n = LeeTextoEntero(*t, regional.SignoDecimal());
        if (!n) NoCoinciden();
        return lectura::ADoble(*n);
    }
    return ValorNumerico(valor);
}

int CInt(double valor) { return Redondea(valor, -32768.0, 32767.0); }
// Currency takes exact integer rounding rather than a trip through double.
int CInt(Moneda valor) { return EnRango(EnterosPar(valor), -32768, 32767); }
int CLng(double valor) { return Redondea(valor, -2147483648.0, 2147483647.0); }
int CLng(Moneda valor) { return EnRango(EnterosPar(valor), -2147483648LL, 2147483647LL); }

int CInt(const Valor& valor, const Regional& regional) {
    // A stored whole number is range-checked directly; through double a qint64 past 2^53 could
    // lose its low digits.
    if (const auto* m = std::get_if<Moneda>(&valor.dato())) return CInt(*m);
    if (const auto* e = std::get_if<qint64>(&valor.dato())) return EnRango(*e, -32768, 32767);
    return CInt(CDbl(valor, regional));
}

int CLng(const Valor& valor, const Regional& regional) {
    if (const auto* m = std::get_if<Moneda>(&valor.dato())) return CLng(*m);
    if (const auto* e = std::get_if<qint64>(&valor.dato())) return EnRango(*e, -2147483648LL, 2147483647LL);
    return CLng(CDbl(valor, regional));
}

Moneda CCur(const Valor& valor, const Regional& regional) {
    return std::visit(
        Visitante{
            [](Vacio) { return Moneda(); },
            [](Nulo) -> Moneda { NullNoValido(); },
            [](qint64 v) { return Moneda::DesdeEntero(v); },
            [](double v) { return Moneda::DesdeDoble(v); },
            [](Moneda v) { return v; },
            [&regional](const QString& v) {
                // A base text is a whole number, so DesdeDoble receives an integral value.
                if (const auto b = BaseEntera(v)) return Moneda::DesdeDoble(*b);
                const auto n = LeeTextoEntero(v, regional.SignoDecimal());
                if (!n) NoCoinciden();
                return lectura::AMoneda(*n);
            },
            [](const QDateTime& v) { return Moneda::DesdeDoble(SerialFecha(v)); },
            [](bool v) { return Moneda::DesdeEntero(v ? -1 : 0); },
        },
        valor.dato());
}

double ValorNumerico(const Valor& valor) {
    return std::visit(
        Visitante{
            [](Vacio) { return 0.0; },
            [](Nulo) -> double { NullNoValido(); },
            [](qint64 v) { return static_cast<double>(v); },
            [](double v) { return v; },
            [](Moneda v) { return v.ADoble(); },
            [](const QString& v) { return Val(v); },
            [](const QDateTime& v) { return SerialFecha(v); },
            [](bool v) { return v ? -1.0 : 0.0; },
        },
        valor.dato());
}

// ---- dates -----------------------------------------------------------------------------

std::optional<QDateTime> LeeFecha(const QString& texto) {
    // Compiled once. Three groups of 1-4 digits, each separator any of "/", "-" or "." (they may
    // differ), an optional time after blanks.
    static const QRegularExpression fechaHora(QStringLiteral(
        "^(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{1,4})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    static const QRegularExpression hora(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QString t = texto.trimmed();

    auto leeHora = [](const QRegularExpressionMatch& m, int primero) -> std::optional<QTime> {
        // An absent time gives midnight; primero is the hour group, 1 in the time-only pattern and
        // 4 in the date pattern.
        if (m.captured(primero).isEmpty()) return QTime(0, 0);
        const int h = m.captured(primero).toInt();
        const int mi = m.captured(primero + 1).toInt();
        const int s = m.captured(primero + 2).isEmpty() ? 0 : m.captured(primero + 2).toInt();
        // The groups hold only digits, so only upper bounds are needed: "24:00" and "10:60" are
        // rejected.
        if (h > 23 || mi > 59 || s > 59) return std::nullopt;
        return QTime(h, mi, s);
    };

    // A time alone is tried first and lands on day zero: "14:30" gives 30/12/1899 14:30.
    if (const auto m = hora.match(t); m.hasMatch()) {
        const auto h = leeHora(m, 1);
        if (!h) return std::nullopt;
        return QDateTime(DiaCero(), *h);
    }
    const auto m = fechaHora.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const QString a = m.captured(1), b = m.captured(2), c = m.captured(3);
    int dia = 0, mes = 0, anio = 0;
    // Year first needs exactly four digits and a day of at most two: "2024-03-01" gives 1/3/2024.
    if (a.size() >= 3) {  // year first, as in 2024-03-01
        if (a.size() != 4 || c.size() > 2) return std::nullopt;
        anio = a.toInt();
        mes = b.toInt();
        dia = c.toInt();
    } else {
        // Two-digit years pivot at 30: "1/2/29" gives 2029, "1/2/30" gives 1930, "1/2/5" gives
        // 2005; four digits stand as written.
        if (c.size() == 3) return std::nullopt;
        dia = a.toInt();
        mes = b.toInt();
        anio = c.toInt();
        if (c.size() <= 2) anio += anio < 30 ? 2000 : 1900;
    }
    // "1/1/0099" reads year 99 and is rejected; QDate's validity rejects days such as 31/02.
    if (anio < 100 || anio > 9999) return std::nullopt;
    const QDate fecha(anio, mes, dia);
    if (!fecha.isValid()) return std::nullopt;
    const auto h = leeHora(m, 4);
    if (!h) return std::nullopt;
    return QDateTime(fecha, *h);
}

bool IsDate(const QString& texto) { return LeeFecha(texto).has_value(); }

bool IsDate(const Valor& valor) {
    // Only a date value or a text that reads as one counts; numbers are never dates here.
    if (const auto* f = std::get_if<QDateTime>(&valor.dato())) return FechaValida(*f);
    if (const auto* t = std::get_if<QString>(&valor.dato())) return IsDate(*t);
    return false;
}

// True becomes serial -1, which is 29/12/1899.
QDateTime CDate(const Valor& valor) {
    return std::visit(
        Visitante{
            [](Vacio) { return QDateTime(DiaCero(), QTime(0, 0)); },
            [](Nulo) -> QDateTime { NullNoValido(); },
            [](qint64 v) { return FechaDeSerial(static_cast<double>(v)); },
            [](double v) { return FechaDeSerial(v); },
            [](Moneda v) { return FechaDeSerial(v.ADoble()); },
            [](const QString& v) {
                const auto f = LeeFecha(v);
                if (!f) NoCoinciden();
                return *f;
            },
            [](const QDateTime& v) { return v; },
            [](bool v) { return FechaDeSerial(v ? -1.0 : 0.0); },
        },
        valor.dato());
}

double SerialFecha(const QDateTime& fecha) {
    // Example: 31/12/1899 12:00 gives 1 + 0.5 = 1.5; 29/12/1899 06:00 gives -1 - 0.25 = -1.25.
    const double dias = static_cast<double>(DiaCero().daysTo(fecha.date()));
    const double fraccion = fecha.time().msecsSinceStartOfDay() / 86400000.0;
    // Before day zero the runtime keeps the time as a positive fraction below the day:
    // -1.25 is 29/12/1899 06:00.
    return dias < 0 ? dias - fraccion : dias + fraccion;
}

std::pair<QDate, QTime> DiaYHoraDeSerial(double serial) {
    // A non-finite serial or one outside these bounds raises error 6.
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0) Desborda();
    // trunc goes toward zero and fabs makes the fraction a time forward from the day's midnight:
    // -1.25 gives day -1 and 21600 seconds, 06:00.
    const double dias = std::trunc(serial);
    // Whole seconds: the runtime keeps a date to the second. The day and the time are put
    // together as they are: stepping through local time would cross daylight-saving changes.
    qint64 segundos = std::llround(std::fabs(serial - dias) * 86400.0);
    QDate dia = DiaCero().addDays(static_cast<qint64>(dias));
    // Rounding to the second can reach a full day, as with a fraction of 0.9999999; that carries
    // to midnight of the next day.
    if (segundos >= 86400) {
        dia = dia.addDays(1);
        segundos -= 86400;
    }
    return {dia, QTime(0, 0).addSecs(static_cast<int>(segundos))};
}

QDateTime FechaDeSerial(double serial) {
    const auto [dia, hora] = DiaYHoraDeSerial(serial);
    return QDateTime(dia, hora);
}

// ---- default texts ---------------------------------------------------------------------

namespace {

// Writes v as two digits; the year is written as its century and its last two digits.
void DosCifras(char16_t* t, int v) {
    t[0] = static_cast<char16_t>(u'0' + v / 10);
    t[1] = static_cast<char16_t>(u'0' + v % 10);
}

QString TextoDia(QDate d) {
    // Only the usual "dd/MM/yyyy" pattern takes the digit-by-digit path; any other goes to Qt's
    // formatter.
    const QString patron = Regional::FormatoFechaCorta();
    return patron == QLatin1String("dd/MM/yyyy") ? TextoDiaMesAnio(d) : d.toString(patron);
}

}  // namespace

// Put together digit by digit: reports and sheets write one or more per row, where Qt's
// formatter reads its pattern again every time. A year Qt writes another way (before year 1)
// takes Qt's formatter.
QString TextoDiaMesAnio(QDate dia) {
    if (dia.year() < 1) return dia.toString(QStringLiteral("dd/MM/yyyy"));
    // Day in positions 0-1, month in 3-4, year in 6-9: 5/3/2024 gives "05/03/2024".
    char16_t t[10] = {0, 0, u'/', 0, 0, u'/'};
    DosCifras(t, dia.day());
    DosCifras(t + 3, dia.month());
    DosCifras(t + 6, dia.year() / 100);
    DosCifras(t + 8, dia.year() % 100);
    return QString(reinterpret_cast<const QChar*>(t), 10);
}

QString TextoHora(QTime hora, bool conSegundos) {
    char16_t t[8] = {0, 0, u':', 0, 0, u':'};
    DosCifras(t, hora.hour());
    DosCifras(t + 3, hora.minute());
    DosCifras(t + 6, hora.second());
    // Length 5 drops ":ss".
    return QString(reinterpret_cast<const QChar*>(t), conSegundos ? 8 : 5);
}

QString TextoFecha(const QDateTime& fecha) {
    if (!FechaValida(fecha)) return {};
    const QTime t = fecha.time();
    // Judged to the second; milliseconds do not make a time.
    const bool medianoche = t.hour() == 0 && t.minute() == 0 && t.second() == 0;
    // Day zero with a time gives the time alone, "14:30:00"; day zero at midnight still gives
    // "30/12/1899".
    if (fecha.date() == DiaCero() && !medianoche) return TextoHora(t, true);
    const QString dia = TextoDia(fecha.date());
    return medianoche ? dia : dia + QLatin1Char(' ') + TextoHora(t, true);
}

QString TextoFechaHora(const QDateTime& fecha, bool conSegundos) {
    if (!FechaValida(fecha)) return {};
    return TextoDia(fecha.date()) + QLatin1Char(' ') + TextoHora(fecha.time(), conSegundos);
}

QString TextoFechaHoraMesPrimero(const QDateTime& fecha) {
    if (!FechaValida(fecha)) return {};
    return fecha.date().toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ') +
           fecha.time().toString(QStringLiteral("HH:mm:ss"));
}

QString TextoBooleano(bool valor) { return valor ? QStringLiteral("Verdadero") : QStringLiteral("Falso"); }

QString TextoDoble(double valor, QChar signoDecimal) {
    // -0.0 compares equal to 0.0, so both give "0".
    if (valor == 0.0) return QStringLiteral("0");  // no "-0"
    // QString::number never looks at the locale; 'g' with 15 digits switches to the exponent
    // form where the runtime does (exponent below -4 or from 15 up).
    QString t = QString::number(valor, 'g', 15);
    t.replace(QLatin1Char('e'), QLatin1Char('E'));
    t.replace(QLatin1Char('.'), signoDecimal);
    return t;
}

QString TextoDoble(double valor, const Regional& regional) { return TextoDoble(valor, regional.SignoDecimal()); }

QString CStr(const Valor& valor, const Regional& regional) {
    return std::visit(
        Visitante{
            [](Vacio) { return QString(); },
            [](Nulo) -> QString { NullNoValido(); },
            [](qint64 v) { return QString::number(v); },
            [&regional](double v) { return TextoDoble(v, regional); },
            [&regional](Moneda v) { return v.Texto(regional); },
            [](const QString& v) { return v; },
            [](const QDateTime& v) { return TextoFecha(v); },
            [](bool v) { return TextoBooleano(v); },
        },
        valor.dato());
}

QString TextoConcatena(const Valor& valor, const Regional& regional) {
    // Null is caught here, before CStr would raise error 94 for it.
    return valor.EsNulo() ? QString() : CStr(valor, regional);
}

QString TextoCanonico(const Valor& valor) {
    // Built once with a point as decimal sign, so 1.5 gives "1.5" whatever the workstation's
    // settings.
    static const Regional punto(QLatin1Char('.'));
    return TextoConcatena(valor, punto);
}

}  // namespace kv
