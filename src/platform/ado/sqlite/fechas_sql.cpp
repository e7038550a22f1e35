#include "platform/ado/sqlite/fechas_sql.h"

#include <QRegularExpression>

namespace kv::ado::sqlite {

namespace {

QDateTime Arma(int a, int m, int d, int h, int mi, int s, int ms) {
    const QDate fecha(a, m, d);
    const QTime hora(h, mi, s, ms);
    if (!fecha.isValid() || !hora.isValid()) return {};
    return QDateTime(fecha, hora, Qt::UTC);
}

int Grupo(const QRegularExpressionMatch& m, int i) {
    return m.captured(i).isEmpty() ? 0 : m.captured(i).toInt();
}

// Day and month of one or two digits (in either order), the same separator twice, a year of
// two or four digits (two-digit years up to 49 are of this century, as SQL Server reads
// them), and an optional time with or without seconds and thousandths.
QDateTime LeeFechaNumerica(const QString& texto, bool mesPrimero) {
    static const QRegularExpression re(
        R"(^\s*(\d{1,2})([/.-])(\d{1,2})\2(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?\s*$)");
    const auto m = re.match(texto);
    if (!m.hasMatch()) return {};
    int anio = Grupo(m, 4);
    if (m.captured(4).size() == 2) anio += anio < 50 ? 2000 : 1900;
    const int ms = m.captured(8).isEmpty() ? 0 : m.captured(8).leftJustified(3, '0').toInt();
    return Arma(anio, Grupo(m, mesPrimero ? 1 : 3), Grupo(m, mesPrimero ? 3 : 1), Grupo(m, 5), Grupo(m, 6), Grupo(m, 7), ms);
}

}  // namespace

QDateTime LeeFechaDiaPrimero(const QString& texto) { return LeeFechaNumerica(texto, false); }

namespace {

// The form the file stores every date in, "yyyy-MM-dd HH:mm:ss[.zzz]", read without the pattern,
// from UTF-16 or UTF-8 alike: whole result sets of dates pass through here. False when the
// text has any other form or names no real day and time.
template <class Car> bool LeeCanonica(const Car* c, qsizetype largo, QDate& dia, QTime& hora) {
    if (largo != 19 && largo != 23) return false;
    auto numero = [c](int desde, int cifras, int& valor) {
        valor = 0;
        for (int i = desde; i < desde + cifras; ++i) {
            const auto u = static_cast<unsigned>(c[i]);
            if (u < '0' || u > '9') return false;
            valor = valor * 10 + static_cast<int>(u - '0');
        }
        return true;
    };
    int a, m, d, h, mi, s;
    if (c[4] != '-' || c[7] != '-' || c[10] != ' ' || c[13] != ':' || c[16] != ':') return false;
    if (!numero(0, 4, a) || !numero(5, 2, m) || !numero(8, 2, d) || !numero(11, 2, h) || !numero(14, 2, mi) ||
        !numero(17, 2, s))
        return false;
    int ms = 0;
    if (largo == 23 && (c[19] != '.' || !numero(20, 3, ms))) return false;
    dia = QDate(a, m, d);
    hora = QTime(h, mi, s, ms);
    return dia.isValid() && hora.isValid();
}

}  // namespace

bool LeeFechaISO(const char* texto, int largo, QDate& dia, QTime& hora) {
    return texto && LeeCanonica(texto, largo, dia, hora);
}

QDateTime LeeFechaSQL(const QString& texto) {
    QDate dia;
    QTime hora;
    if (LeeCanonica(reinterpret_cast<const char16_t*>(texto.constData()), texto.size(), dia, hora))
        return QDateTime(dia, hora, Qt::UTC);
    static const QRegularExpression re(
        R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3})\d*)?)?)?\s*$)");
    const auto m = re.match(texto);
    if (!m.hasMatch()) return LeeFechaDiaPrimero(texto);
    int ms = 0;
    if (!m.captured(7).isEmpty()) ms = m.captured(7).leftJustified(3, '0').toInt();
    return Arma(Grupo(m, 1), Grupo(m, 2), Grupo(m, 3), Grupo(m, 4), Grupo(m, 5), Grupo(m, 6), ms);
}

QDateTime LeeFechaNeutra(const QString& texto) {
    static const QRegularExpression re(
        R"(^\s*(\d{4})(?:(\d{2})(\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3})\d*)?)?)?|-(\d{2})-(\d{2})T(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3})\d*)?)?)\s*$)");
    const auto m = re.match(texto);
    if (!m.hasMatch()) return {};
    const int b = m.captured(2).isEmpty() ? 6 : 0;  // which alternative matched
    const QString ms = m.captured(7 + b);
    return Arma(Grupo(m, 1), Grupo(m, 2 + b), Grupo(m, 3 + b), Grupo(m, 4 + b), Grupo(m, 5 + b), Grupo(m, 6 + b),
                ms.isEmpty() ? 0 : ms.leftJustified(3, '0').toInt());
}

QDateTime AlTicDatetime(const QDateTime& f) {
    if (!f.isValid()) return f;
    const int ms = f.time().msec();
    const int tics = (ms * 3 + 5) / 10;  // thousandths * 0.3, rounded half up
    return f.addMSecs((tics * 10 + 1) / 3 - ms);
}

QDateTime LeeFechaEstilo(const QString& texto, int estilo) {
    if (estilo == 1 || estilo == 101 || estilo == 10 || estilo == 110) return LeeFechaNumerica(texto, true);
    const QDateTime neutra = LeeFechaNeutra(texto);
    return neutra.isValid() ? neutra : LeeFechaSQL(texto);
}

QString TextoFechaISO(const QDateTime& f) {
    // The thousandths only when there are any: the stored dates of whole seconds keep their
    // form, and a text comparison still orders them (".500" sorts after the bare second).
    if (f.time().msec() != 0) return f.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return f.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// Styles 0, 100, 9, 109, 13 and 113, with the month's short name of the session's language
// (Spanish, as the suite's logins) and the hour and day laid out as SQL Server lays them.
QString TextoFechaMes(const QDateTime& f, int estilo) {
    static const char* const kMeses[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
    const QDate d = f.date();
    const QTime h = f.time();
    const QString mes = QLatin1String(kMeses[d.month() - 1]);
    const QString anio = QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
    if (estilo == 13 || estilo == 113)
        return QStringLiteral("%1 %2 %3 %4:%5:%6:%7")
            .arg(d.day(), 2, 10, QLatin1Char('0')).arg(mes, anio)
            .arg(h.hour(), 2, 10, QLatin1Char('0')).arg(h.minute(), 2, 10, QLatin1Char('0'))
            .arg(h.second(), 2, 10, QLatin1Char('0')).arg(h.msec(), 3, 10, QLatin1Char('0'));
    const int hora12 = h.hour() % 12 == 0 ? 12 : h.hour() % 12;
    const QString segundos = estilo == 9 || estilo == 109
                                 ? QStringLiteral(":%1:%2").arg(h.second(), 2, 10, QLatin1Char('0')).arg(h.msec(), 3, 10, QLatin1Char('0'))
                                 : QString();
    return QStringLiteral("%1 %2 %3 %4:%5%6%7")
        .arg(mes).arg(d.day(), 2).arg(anio).arg(hora12, 2).arg(h.minute(), 2, 10, QLatin1Char('0'))
        .arg(segundos, h.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

}  // namespace

QString TextoFechaEstilo(const QDateTime& f, int estilo) {
    if (estilo == 0 || estilo == 100 || estilo == 9 || estilo == 109 || estilo == 13 || estilo == 113)
        return TextoFechaMes(f, estilo);
    const char* formato = "dd/MM/yyyy";
    switch (estilo) {
    case 1: formato = "MM/dd/yy"; break;
    case 3: formato = "dd/MM/yy"; break;
    case 8: case 108: formato = "HH:mm:ss"; break;
    case 12: formato = "yyMMdd"; break;
    case 23: formato = "yyyy-MM-dd"; break;
    case 101: formato = "MM/dd/yyyy"; break;
    case 102: formato = "yyyy.MM.dd"; break;
    case 105: formato = "dd-MM-yyyy"; break;
    case 112: formato = "yyyyMMdd"; break;
    case 20: case 120: formato = "yyyy-MM-dd HH:mm:ss"; break;
    case 21: case 121: formato = "yyyy-MM-dd HH:mm:ss.zzz"; break;
    default: break;
    }
    return f.toString(QString::fromLatin1(formato));
}

}  // namespace kv::ado::sqlite
