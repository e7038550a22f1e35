#include "platform/ado/sqlite/guardado_sql.h"

#include "platform/ado/sqlite/fechas_sql.h"
#include "platform/basic/lectura_numero.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <functional>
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

double RedondeaDecimal(double x, int decimales, bool corta) {
    if (!std::isfinite(x) || decimales > 15) return x;
    if (decimales < -308) return 0.0;
    // Exact powers of ten up to 10^22 without a call to pow: ROUND runs once per column and
    // row of a whole book.
    static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int n = std::abs(decimales);
    const double escala = n <= 22 ? kPotencias[n] : std::pow(10.0, n);
    const double s = decimales >= 0 ? x * escala : x / escala;
    if (std::abs(s) >= 4503599627370496.0) return x;  // 2^52: no fraction left to round
    double e = std::trunc(s);
    const double resto = std::abs(s - e);
    const double tolerancia = std::abs(s) * 8 * std::numeric_limits<double>::epsilon();
    if (resto >= (corta ? 1.0 : 0.5) - tolerancia) e += s < 0 ? -1.0 : 1.0;
    return decimales >= 0 ? e / escala : e * escala;
}

bool DiezmilesimosDe(double x, qint64& r) {
    // Below 2^53 / 10,000 the product is exact to far less than half a unit: every amount of a book.
    if (std::abs(x) < 900719925474.0) {
        r = static_cast<qint64>(std::nearbyint(x * 10000.0));
        return true;
    }
    if (!(std::abs(x) < 922337203685478.0)) return false;
    const double entero = std::trunc(x);
    return !__builtin_add_overflow(static_cast<qint64>(entero) * 10000, std::llround((x - entero) * 10000.0), &r);
}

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
        // A whole number written past 64 bits rounds to BIGINT's least value as a double.
        if (!v.escrito.isEmpty() && !v.escrito.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
            const QString entero = v.escrito.section(QLatin1Char('.'), 0, 0);
            bool ok = entero.isEmpty() || entero == QLatin1String("-") || entero == QLatin1String("+");  // ".5"
            if (!ok) entero.toLongLong(&ok);
            if (!ok) return desborda(v.escrito);
        }
        // A fraction is cut, as SQL Server converts a decimal to a whole number.
        const double x = std::trunc(v.real);
        // BIGINT's largest value has no double: 2^63, the double it rounds to, is already past it.
        const bool cabe = x >= static_cast<double>(tipo.minimo) &&
                          (tipo.maximo == std::numeric_limits<qint64>::max() ? x < 9223372036854775808.0
                                                                             : x <= static_cast<double>(tipo.maximo));
        if (!cabe)
            return desborda(QString::number(v.real, 'g', 17));
        v = {ValorSQL::Clase::Entero, static_cast<qint64>(x), 0, {}, {}};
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
    v = {ValorSQL::Clase::Entero, n, 0, {}, {}};
    return true;
}

bool ABit(const TipoGuardado& tipo, ValorSQL& v, FallaGuardado& f) {
    switch (v.clase) {
    case ValorSQL::Clase::Nulo: return true;
    case ValorSQL::Clase::Entero: v.entero = v.entero != 0; return true;
    case ValorSQL::Clase::Real:
        if (!std::isfinite(v.real))
            return Falla(f, 8115, "22003", QStringLiteral("Arithmetic overflow error converting expression to data type bit."));
        v = {ValorSQL::Clase::Entero, v.real != 0, 0, {}, {}};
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
    v = {ValorSQL::Clase::Entero, n, 0, {}, {}};
    return true;
}

// A number's digits rounded to `escala` decimals, half away from zero, exactly: its whole
// digits without leading zeros, then its decimals. False past any sensible exponent.
bool RedondeaEscrito(const lectura::NumeroLeido& n, int escala, QString& entero, QString& decimales) {
    // Zero, or a number far below any decimal's last place, is 0 whatever its exponent.
    if (!n.digitos.contains(QRegularExpression(QStringLiteral("[1-9]"))) || n.exponente < -400) {
        entero.clear();
        decimales = QString(escala, QLatin1Char('0'));
        return true;
    }
    if (n.exponente > 400) return false;
    QString digitos = n.digitos;
    int dec = n.decimales - n.exponente;
    if (dec < 0) digitos += QString(-dec, QLatin1Char('0')), dec = 0;
    if (dec > digitos.size()) digitos.prepend(QString(dec - digitos.size(), QLatin1Char('0')));
    QString todo = digitos.left(digitos.size() - dec);
    QString fr = digitos.right(dec);
    const bool sube = fr.size() > escala && fr.at(escala) >= QLatin1Char('5');
    todo += fr.left(escala).leftJustified(escala, QLatin1Char('0'));
    if (sube) {
        qsizetype i = todo.size() - 1;
        for (; i >= 0 && todo.at(i) == QLatin1Char('9'); --i) todo[i] = QLatin1Char('0');
        if (i >= 0) todo[i] = QChar(todo.at(i).unicode() + 1);
        else todo.prepend(QLatin1Char('1'));
    }
    entero = todo.left(todo.size() - escala);
    decimales = todo.right(escala);
    while (!entero.isEmpty() && entero.at(0) == QLatin1Char('0')) entero.remove(0, 1);
    return true;
}

// A number written for a DECIMAL or MONEY column, checked on its digits: false with the
// column's error when, rounded to the column's decimals, it has more whole digits than the
// column holds, or when the double SQLite keeps would read back as another amount (money and
// decimals are held as doubles: past about 15 digits some amounts have none of their own).
bool CabeEscrito(const TipoGuardado& tipo, const QString& escrito, const std::function<bool()>& desborda) {
    lectura::NumeroLeido n;
    lectura::Reglas reglas;
    reglas.exponente = true;
    const QString t = escrito.trimmed();
    try {
        n = lectura::Lee(t, 0, reglas);
    } catch (...) {
        return true;  // no number: the conversion tells it
    }
    if (!n.hayDigitos || n.fin != t.size()) return true;
    const int escala = tipo.clase == TipoGuardado::Clase::Moneda ? 4 : tipo.escala;
    QString entero, decimales;
    if (!RedondeaEscrito(n, escala, entero, decimales)) return desborda();
    if (tipo.clase == TipoGuardado::Clase::Decimal && entero.size() > tipo.precision - tipo.escala) return desborda();
    const QString exacto = (entero.isEmpty() ? QStringLiteral("0") : entero) +
                           (escala > 0 ? QLatin1Char('.') + decimales : QString());
    bool ok = false;
    const double d = exacto.toDouble(&ok);
    if (!ok || QString::number(d, 'f', escala) != exacto) return desborda();
    return true;
}

// DECIMAL, NUMERIC, MONEY and SMALLMONEY: a text must be a plain number; the decimals beyond
// the column's are rounded by the column's own rounding, as every amount stored is, and the
// rounded amount must fit the column.
bool AExacto(const TipoGuardado& tipo, ValorSQL& v, FallaGuardado& f) {
    const bool dinero = tipo.clase == Clase::Moneda;
    const double limite = std::pow(10.0, tipo.precision - tipo.escala);
    const auto excede = [&](double x) {
        if (!std::isfinite(x)) return true;
        if (dinero) return x > tipo.limite || x < tipo.limiteMenor;
        return std::abs(RedondeaDecimal(x, tipo.escala, false)) >= limite;
    };
    const auto desborda = [&](const char* desde) {
        return Falla(f, 8115, "22003",
                     QStringLiteral("Arithmetic overflow error converting %1 to data type %2.")
                         .arg(QLatin1String(desde), dinero ? tipo.nombre : QStringLiteral("numeric")));
    };
    switch (v.clase) {
    case ValorSQL::Clase::Nulo: return true;
    case ValorSQL::Clase::Entero:
        // SQLite keeps a whole number exactly: only its digits count.
        if (!dinero) return QString::number(v.entero).remove(QLatin1Char('-')).size() > tipo.precision - tipo.escala ? desborda("expression") : true;
        return excede(static_cast<double>(v.entero)) ? desborda("expression") : true;
    case ValorSQL::Clase::Real:
        if (excede(v.real)) return desborda("expression");
        return v.escrito.isEmpty() || CabeEscrito(tipo, v.escrito, [&] { return desborda("numeric"); });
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
    // The amount's own digits, without its currency symbol and thousands commas.
    static const QRegularExpression adorno(QStringLiteral("[^0-9+\\-.]"));
    if (!CabeEscrito(tipo, dinero ? QString(v.texto).remove(adorno) : v.texto, [&] { return desborda("varchar"); })) return false;
    if (!punto && std::abs(x) < 9007199254740992.0) v = {ValorSQL::Clase::Entero, static_cast<qint64>(x), 0, {}, {}};
    else v = {ValorSQL::Clase::Real, 0, x, {}, {}};
    return true;
}

// FLOAT and REAL: a text must be a number (an exponent allowed; the empty text is 0, as SQL
// Server reads it); a value past the type's range, an infinity among them, is refused.
bool AFlotante(const TipoGuardado& tipo, ValorSQL& v, FallaGuardado& f) {
    const auto desborda = [&](const char* desde) {
        return Falla(f, 8115, "22003",
                     QStringLiteral("Arithmetic overflow error converting %1 to data type %2.").arg(QLatin1String(desde), tipo.nombre));
    };
    switch (v.clase) {
    case ValorSQL::Clase::Nulo: return true;
    case ValorSQL::Clase::Entero: return true;  // every 64-bit number is within a REAL's range
    case ValorSQL::Clase::Real: return std::abs(v.real) <= tipo.limite ? true : desborda("expression");
    case ValorSQL::Clase::Texto: break;
    }
    const QString t = v.texto.trimmed();
    double x = 0;
    if (!t.isEmpty()) {
        const auto noEsNumero = [&] {
            return Falla(f, 8114, "22018", QStringLiteral("Error converting data type varchar to %1.").arg(tipo.nombre));
        };
        lectura::NumeroLeido n;
        lectura::Reglas reglas;
        reglas.exponente = true;
        try {
            n = lectura::Lee(t, 0, reglas);
            if (!n.hayDigitos || n.fin != t.size()) return noEsNumero();
            x = lectura::ADoble(n);
        } catch (...) {
            return noEsNumero();  // past a double's range
        }
        if (!std::isfinite(x)) return noEsNumero();
        if (std::abs(x) > tipo.limite) return desborda("varchar");
    }
    v = {ValorSQL::Clase::Real, 0, x, {}, {}};
    return true;
}

// CHAR(n) and NCHAR(n): a shorter value is padded with blanks to its length, as SQL Server
// keeps it; a longer one is refused by the column's length check.
bool ACaracter(const TipoGuardado& tipo, ValorSQL& v, FallaGuardado& f) {
    switch (v.clase) {
    case ValorSQL::Clase::Nulo: return true;
    case ValorSQL::Clase::Real:
        // An infinity has no text: SQLite would write "Inf".
        if (!std::isfinite(v.real))
            return Falla(f, 8115, "22003", QStringLiteral("Arithmetic overflow error converting float to data type %1.").arg(tipo.nombre));
        return true;
    case ValorSQL::Clase::Entero: v = {ValorSQL::Clase::Texto, 0, 0, QString::number(v.entero), {}}; break;
    case ValorSQL::Clase::Texto: break;
    }
    if (v.texto.size() < tipo.largo) v.texto = v.texto.leftJustified(tipo.largo, QLatin1Char(' '));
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
    if (v.clase != ValorSQL::Clase::Texto || v.texto != iso) v = {ValorSQL::Clase::Texto, 0, 0, iso, {}};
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
        t.limiteMenor = -922337203685477.5808;
    } else if (base == QLatin1String("smallmoney")) {
        t.clase = Clase::Moneda;
        t.limite = 214748.3647;
        t.limiteMenor = -214748.3648;
    } else if (base == QLatin1String("float") || base == QLatin1String("double")) {
        // FLOAT(n) up to 24 is a REAL.
        const bool simple = !m.captured(2).isEmpty() && m.captured(2).toInt() <= 24;
        t.clase = Clase::Flotante;
        t.nombre = simple ? QStringLiteral("real") : QStringLiteral("float");
        t.limite = simple ? double{std::numeric_limits<float>::max()} : std::numeric_limits<double>::max();
    } else if (base == QLatin1String("real")) {
        t.clase = Clase::Flotante;
        t.limite = std::numeric_limits<float>::max();
    } else if ((base == QLatin1String("char") || base == QLatin1String("nchar")) && !m.captured(2).isEmpty()) {
        t.clase = Clase::Caracter;
        t.largo = std::clamp(m.captured(2).toInt(), 1, 8000);
    } else if (base == QLatin1String("char") || base == QLatin1String("nchar")) {
        t.clase = Clase::Caracter;
        t.largo = 1;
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
    case Clase::Flotante: return AFlotante(tipo, v, falla);
    case Clase::Caracter: return ACaracter(tipo, v, falla);
    }
    return true;
}

}  // namespace kv::ado::sqlite
