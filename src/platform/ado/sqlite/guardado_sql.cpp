#include "platform/ado/sqlite/guardado_sql.h"

#include "platform/ado/sqlite/fechas_sql.h"
#include "platform/basic/lectura_numero.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace kv::ado::sqlite {

namespace {

using Clase = TipoGuardado::Clase;

bool Falla(FallaGuardado& f, int nativo, const char* estado, const QString& texto) {
    f = {nativo, estado, texto};
    return false;
}

// A text as SQL Server reads it for a number: blanks around, a sign, digits, a point and
// digits, nothing else (no exponent). False when it is no such number.
bool LeeNumero(const QString& texto, double& r, bool& conPunto) {
    const QString t = texto.trimmed();
    lectura::NumeroLeido n;
    try {
        n = lectura::Lee(t, 0, lectura::Reglas{});
        if (!n.hayDigitos || n.fin != t.size()) return false;
        r = lectura::ADoble(n);
    } catch (...) {
        return false;
    }
    conPunto = t.contains(QLatin1Char('.'));
    return true;
}

// The currency symbols SQL Server takes before an amount.
bool EsSimboloMoneda(QChar c) {
    static const QString simbolos = QStringLiteral("$\u00A2\u00A3\u00A4\u00A5\u09F2\u09F3\u0E3F\u17DB\u20A0\u20A1\u20A2\u20A3"
                                                   "\u20A4\u20A5\u20A6\u20A7\u20A8\u20A9\u20AA\u20AB\u20AC\u20AD\u20AE\u20AF"
                                                   "\u20B0\u20B1\uFDFC\uFE69\uFF04\uFFE0\uFFE1\uFFE5\uFFE6");
    return simbolos.contains(c);
}

}  // namespace

bool LeeTextoMoneda(const QString& texto, double& r) {
    const QString t = texto.trimmed();
    QString limpio;
    qsizetype i = 0;
    bool signo = false, simbolo = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (!signo && (c == QLatin1Char('-') || c == QLatin1Char('+'))) signo = true, limpio += c;
        else if (!simbolo && EsSimboloMoneda(c)) simbolo = true;
        else if (!(simbolo && c == QLatin1Char(' '))) break;
    }
    // Commas stand among the whole digits only, after the first of them.
    bool digito = false, punto = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char(',')) {
            if (!digito || punto) return false;
            continue;
        }
        if (c.isDigit()) digito = true;
        if (c == QLatin1Char('.')) punto = true;
        limpio += c;
    }
    // A currency symbol alone is no amount at all: 0, as the empty text.
    if (simbolo && (limpio.isEmpty() || limpio == QLatin1String("-") || limpio == QLatin1String("+"))) {
        r = 0;
        return true;
    }
    bool conPunto = false;
    return LeeNumero(limpio, r, conPunto);
}

namespace {

bool AEntero(const TipoGuardado& tipo, ValorSQL& v, FallaGuardado& f) {
    const bool corto = tipo.nombre == QLatin1String("tinyint") || tipo.nombre == QLatin1String("smallint");
    const auto desborda = [&](const QString& valor) {
        if (corto)
            return Falla(f, 220, "22003", QStringLiteral("Arithmetic overflow error for data type %1, value = %2.").arg(tipo.nombre, valor));
        return Falla(f, 8115, "22003", QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(tipo.nombre));
    };
    switch (v.clase) {
    case ValorSQL::Clase::Nulo: return true;
    case ValorSQL::Clase::Entero:
        return v.entero < tipo.minimo || v.entero > tipo.maximo ? desborda(QString::number(v.entero)) : true;
    case ValorSQL::Clase::Real: {
        // A fraction is cut, as SQL Server converts a decimal to a whole number.
        const double x = std::trunc(v.real);
        // BIGINT's largest value has no double: 2^63, the double it rounds to, is already past it.
        const bool cabe = x >= static_cast<double>(tipo.minimo) &&
                          (tipo.maximo == std::numeric_limits<qint64>::max() ? x < 9223372036854775808.0
                                                                             : x <= static_cast<double>(tipo.maximo));
        if (!cabe)
            return desborda(QString::number(v.real, 'g', 17));
        v = {ValorSQL::Clase::Entero, static_cast<qint64>(x), 0, {}};
        return true;
    }
    case ValorSQL::Clase::Texto: break;
    }
    const QString t = v.texto.trimmed();
    qint64 n = 0;
    if (!t.isEmpty()) {
        static const QRegularExpression entero(QStringLiteral(R"(^[+-]?\d+$)"));
        if (!entero.match(t).hasMatch())
            return Falla(f, 245, "22018",
                         QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.").arg(v.texto, tipo.nombre));
        bool ok = false;
        n = t.toLongLong(&ok);
        if (!ok || n < tipo.minimo || n > tipo.maximo) {
            if (corto)
                return Falla(f, 244, "22003",
                             QStringLiteral("The conversion of the varchar value '%1' overflowed an %2 column. Use a larger integer column.")
                                 .arg(v.texto, tipo.nombre == QLatin1String("tinyint") ? QStringLiteral("INT1") : QStringLiteral("INT2")));
            return Falla(f, 248, "22003",
                         QStringLiteral("The conversion of the varchar value '%1' overflowed an %2 column.").arg(v.texto, tipo.nombre));
        }
    }
    v = {ValorSQL::Clase::Entero, n, 0, {}};
    return true;
}

bool ABit(const TipoGuardado& tipo, ValorSQL& v, FallaGuardado& f) {
    switch (v.clase) {
    case ValorSQL::Clase::Nulo: return true;
    case ValorSQL::Clase::Entero: v.entero = v.entero != 0; return true;
    case ValorSQL::Clase::Real:
        if (!std::isfinite(v.real))
            return Falla(f, 8115, "22003", QStringLiteral("Arithmetic overflow error converting expression to data type bit."));
        v = {ValorSQL::Clase::Entero, v.real != 0, 0, {}};
        return true;
    case ValorSQL::Clase::Texto: break;
    }
    const QString t = v.texto.trimmed();
    static const QRegularExpression entero(QStringLiteral(R"(^[+-]?\d+$)"));
    qint64 n = 0;
    if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) n = 1;
    else if (t.isEmpty() || t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) n = 0;
    else if (entero.match(t).hasMatch()) n = t.contains(QRegularExpression(QStringLiteral("[1-9]"))) ? 1 : 0;
    else
        return Falla(f, 245, "22018",
                     QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.").arg(v.texto, tipo.nombre));
    v = {ValorSQL::Clase::Entero, n, 0, {}};
    return true;
}

// DECIMAL, NUMERIC, MONEY and SMALLMONEY: a text must be a plain number; the decimals beyond
// the column's are rounded by the column's own rounding, as every amount stored is.
bool AExacto(const TipoGuardado& tipo, ValorSQL& v, FallaGuardado& f) {
    const bool dinero = tipo.clase == Clase::Moneda;
    const double limite = dinero ? tipo.limite : std::pow(10.0, tipo.precision - tipo.escala);
    const auto excede = [&](double x) { return !std::isfinite(x) || (dinero ? std::abs(x) > limite : std::abs(x) >= limite); };
    const auto desborda = [&](const char* desde) {
        return Falla(f, 8115, "22003",
                     QStringLiteral("Arithmetic overflow error converting %1 to data type %2.")
                         .arg(QLatin1String(desde), dinero ? tipo.nombre : QStringLiteral("numeric")));
    };
    switch (v.clase) {
    case ValorSQL::Clase::Nulo: return true;
    case ValorSQL::Clase::Entero:
        return excede(static_cast<double>(v.entero)) ? desborda("expression") : true;
    case ValorSQL::Clase::Real:
        return excede(v.real) ? desborda("expression") : true;
    case ValorSQL::Clase::Texto: break;
    }
    double x = 0;
    bool punto = false;
    if (dinero && v.texto.trimmed().isEmpty()) {
        x = 0;
    } else if (dinero) {
        if (!LeeTextoMoneda(v.texto, x))
            return Falla(f, 235, "22018", QStringLiteral("Cannot convert a char value to money. The char value has incorrect syntax."));
        punto = v.texto.contains(QLatin1Char('.'));
    } else if (!LeeNumero(v.texto, x, punto)) {
        return Falla(f, 8114, "22018", QStringLiteral("Error converting data type varchar to numeric."));
    }
    if (excede(x)) return desborda("varchar");
    if (!punto && std::abs(x) < 9007199254740992.0) v = {ValorSQL::Clase::Entero, static_cast<qint64>(x), 0, {}};
    else v = {ValorSQL::Clase::Real, 0, x, {}};
    return true;
}

// The text has the shape of a date (digits and separators), whether or not its day exists.
bool FormaDeFecha(const QString& t) {
    static const QRegularExpression forma(
        QStringLiteral(R"(^\s*(?:\d{1,4}[-/.]\d{1,2}[-/.]\d{1,4}|\d{8})(?:[ T]+\d{1,2}:\d{1,2}(?::\d{1,2}(?:\.\d*)?)?)?\s*$)"));
    return forma.match(t).hasMatch();
}

bool AFecha(const TipoGuardado& tipo, ValorSQL& v, FallaGuardado& f) {
    const auto fueraDeRango = [&] {
        if (tipo.soloDia)
            return Falla(f, 241, "22007", QStringLiteral("Conversion failed when converting date and/or time from character string."));
        return Falla(f, 242, "22008",
                     QStringLiteral("The conversion of a varchar data type to a %1 data type resulted in an out-of-range value.").arg(tipo.nombre));
    };
    QDateTime d;
    switch (v.clase) {
    case ValorSQL::Clase::Nulo: return true;
    case ValorSQL::Clase::Entero:
    case ValorSQL::Clase::Real: {
        if (tipo.soloDia)
            return Falla(f, 206, "22005",
                         QStringLiteral("Operand type clash: %1 is incompatible with date")
                             .arg(v.clase == ValorSQL::Clase::Entero ? QStringLiteral("int") : QStringLiteral("numeric")));
        // A number counts days from 1900-01-01, as SQL Server reads it.
        const double dias = v.clase == ValorSQL::Clase::Entero ? static_cast<double>(v.entero) : v.real;
        if (!(std::abs(dias) < 3e6))
            return Falla(f, 8115, "22003", QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(tipo.nombre));
        d = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC).addMSecs(std::llround(dias * 86400000.0));
        break;
    }
    case ValorSQL::Clase::Texto: {
        QDate dia;
        QTime hora;
        const QByteArray u = v.texto.toUtf8();
        if (LeeFechaISO(u.constData(), static_cast<int>(u.size()), dia, hora)) {
            d = QDateTime(dia, hora, Qt::UTC);
        } else if (v.texto.trimmed().isEmpty()) {
            d = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);  // SQL Server's day zero
        } else {
            d = LeeFechaEstilo(v.texto, 0);
            if (!d.isValid()) {
                if (FormaDeFecha(v.texto)) return fueraDeRango();
                return Falla(f, 241, "22007", QStringLiteral("Conversion failed when converting date and/or time from character string."));
            }
        }
        break;
    }
    }
    if (tipo.soloDia) d.setTime(QTime(0, 0));
    else if (!tipo.aMinuto) d = AlTicDatetime(d);
    if (tipo.aMinuto) {
        const QTime h = d.time();
        d = d.addMSecs(-(h.second() * 1000 + h.msec()));
        if (h.second() * 1000 + h.msec() >= 29999) d = d.addSecs(60);
    }
    if (d.date() < tipo.desde || d.date() > tipo.hasta) {
        if (v.clase != ValorSQL::Clase::Texto)
            return Falla(f, 8115, "22003", QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(tipo.nombre));
        return fueraDeRango();
    }
    const QString iso = TextoFechaISO(d);
    if (v.clase != ValorSQL::Clase::Texto || v.texto != iso) v = {ValorSQL::Clase::Texto, 0, 0, iso};
    return true;
}

}  // namespace

TipoGuardado LeeTipoGuardado(const QString& declarado) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*([A-Za-z]+)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?)"));
    const auto m = re.match(declarado);
    TipoGuardado t;
    if (!m.hasMatch()) return t;
    const QString base = m.captured(1).toLower();
    t.nombre = base;
    const auto entero = [&](qint64 minimo, qint64 maximo) {
        t.clase = Clase::Entero;
        t.minimo = minimo;
        t.maximo = maximo;
    };
    const auto fecha = [&](QDate desde, QDate hasta) {
        t.clase = Clase::Fecha;
        t.desde = desde;
        t.hasta = hasta;
    };
    if (base == QLatin1String("tinyint")) entero(0, 255);
    else if (base == QLatin1String("smallint")) entero(-32768, 32767);
    else if (base == QLatin1String("int") || base == QLatin1String("integer")) {
        entero(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        t.nombre = QStringLiteral("int");
    } else if (base == QLatin1String("bigint")) entero(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    else if (base == QLatin1String("bit")) t.clase = Clase::Bit;
    else if (base == QLatin1String("decimal") || base == QLatin1String("numeric")) {
        t.clase = Clase::Decimal;
        if (!m.captured(2).isEmpty()) t.precision = std::clamp(m.captured(2).toInt(), 1, 38);
        t.escala = std::clamp(m.captured(3).toInt(), 0, t.precision);
    } else if (base == QLatin1String("money")) {
        t.clase = Clase::Moneda;
        t.limite = 922337203685477.5807;
    } else if (base == QLatin1String("smallmoney")) {
        t.clase = Clase::Moneda;
        t.limite = 214748.3647;
    } else if (base == QLatin1String("datetime")) fecha(QDate(1753, 1, 1), QDate(9999, 12, 31));
    else if (base == QLatin1String("smalldatetime")) {
        fecha(QDate(1900, 1, 1), QDate(2079, 6, 6));
        t.aMinuto = true;
    } else if (base == QLatin1String("date")) {
        fecha(QDate(1, 1, 1), QDate(9999, 12, 31));
        t.soloDia = true;
    }
    return t;
}

bool ConvierteGuardado(const TipoGuardado& tipo, ValorSQL& v, FallaGuardado& falla) {
    switch (tipo.clase) {
    case Clase::Otra: return true;
    case Clase::Entero: return AEntero(tipo, v, falla);
    case Clase::Bit: return ABit(tipo, v, falla);
    case Clase::Decimal:
    case Clase::Moneda: return AExacto(tipo, v, falla);
    case Clase::Fecha: return AFecha(tipo, v, falla);
    }
    return true;
}

}  // namespace kv::ado::sqlite
