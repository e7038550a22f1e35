/*
 * Parses decimal text into a sign, a magnitude of at most 29 digits and a scale of 0 to 28 decimal
 * places, and also prints and compares these values. DesdeTexto splits the text into a digit
 * string and a power of ten, then trims zeros and checks the range. It rounds any extra places
 * half to even through Redondea before Valor turns the digits into an integer. Texto and
 * operator<=> read the same three fields.
 */
#include "platform/basic/decimal.h"

#include "platform/basic/error_vb.h"

namespace kv {

namespace {

using U128 = unsigned __int128;

const U128 Maximo = (U128(1) << 96) - 1;
// Texts longer than this exceed the 96-bit magnitude, so their length alone decides overflow.
constexpr int DigitosMaximos = 29;  // 2^96 - 1 has 29 digits

// Callers pass 0 to 28, so the result fits in 128 bits.
U128 Potencia10(int n) {
    U128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

[[noreturn]] void NoEsNumero() {
    throw ErrorVB(errores::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
}

[[noreturn]] void FueraDelIntervalo() {
    throw ErrorVB(errores::Desbordamiento, QStringLiteral("Desbordamiento"));
}

// Drops the last `quitar` digits of a digit text, rounding half to even on what stays.
QString Redondea(const QString& digitos, qsizetype quitar) {
    // Example: "135" with one place dropped keeps "13" and rounds up to "14"; "125" keeps "12",
    // because 2 is even.
    const qsizetype quedan = digitos.size() - quitar;
    if (quedan < 0) return QStringLiteral("0");  // more than one digit below the last place
    QString r = digitos.left(quedan);
    const QChar primero = digitos.at(quedan);
    bool restoNoCero = false;
    for (qsizetype i = quedan + 1; i < digitos.size(); ++i)
        if (digitos.at(i) != u'0') restoNoCero = true;
    const bool ultimoImpar = !r.isEmpty() && (r.back().digitValue() % 2 == 1);
    const bool sube = primero > u'5' || (primero == u'5' && (restoNoCero || ultimoImpar));
    // Every digit was dropped; "7" with one place dropped gives "1".
    if (r.isEmpty()) return sube ? QStringLiteral("1") : QStringLiteral("0");
    if (sube) {
        qsizetype i = r.size() - 1;
        while (i >= 0 && r.at(i) == u'9') r[i--] = u'0';
        if (i < 0) r.prepend(u'1');
        else r[i] = QChar(r.at(i).unicode() + 1);
    }
    return r;
}

bool Excede(const QString& digitos) {
    if (digitos.size() != DigitosMaximos) return digitos.size() > DigitosMaximos;
    // Texts of equal length compare character by character, which here matches numeric order.
    return digitos > QStringLiteral("79228162514264337593543950335");
}

U128 Valor(const QString& digitos) {
    U128 v = 0;
    for (QChar c : digitos) v = v * 10 + U128(c.digitValue());
    return v;
}

}  // namespace

Decimal::Decimal(long long entero) : negativo_(entero < 0) {
    // Adding one after negating entero + 1 keeps the most negative long long from overflowing.
    magnitud_ = entero < 0 ? U128(-(entero + 1)) + 1 : U128(entero);
}

Decimal Decimal::DesdeTexto(const QString& texto) {
    qsizetype i = 0;
    const qsizetype n = texto.size();
    Decimal d;
    if (i < n && (texto.at(i) == u'+' || texto.at(i) == u'-')) d.negativo_ = texto.at(i++) == u'-';

    QString digitos;
    qsizetype decimales = 0;
    bool punto = false;
    for (; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c >= u'0' && c <= u'9') {
            digitos += c;
            if (punto) ++decimales;
        } else if (c == u'.' && !punto) {
            punto = true;
        } else {
            break;
        }
    }
    if (digitos.isEmpty()) NoEsNumero();

    long long exponente = 0;
    if (i < n && (texto.at(i) == u'e' || texto.at(i) == u'E')) {
        ++i;
        bool negativo = false;
        if (i < n && (texto.at(i) == u'+' || texto.at(i) == u'-')) negativo = texto.at(i++) == u'-';
        const qsizetype inicio = i;
        for (; i < n && texto.at(i) >= u'0' && texto.at(i) <= u'9'; ++i)
            if (exponente < 1000000) exponente = exponente * 10 + texto.at(i).digitValue();
        if (i == inicio) NoEsNumero();
        if (negativo) exponente = -exponente;
    }
    if (i != n) NoEsNumero();

    // value = digitos x 10^e
    long long e = exponente - decimales;
    qsizetype cero = 0;
    while (cero < digitos.size() && digitos.at(cero) == u'0') ++cero;
    digitos.remove(0, cero);
    // Trailing zeros come off only while they stand in the fraction: "1.50e1" ends as digits "15"
    // with e = 0, while "100" keeps its zeros.
    while (!digitos.isEmpty() && digitos.back() == u'0' && e < 0) {
        digitos.chop(1);
        ++e;
    }
    if (digitos.isEmpty()) return Decimal();

    if (e >= 0) {
        // The length is checked before padding, so a huge exponent never builds a huge string.
        if (digitos.size() + e > DigitosMaximos) FueraDelIntervalo();
        digitos += QString(e, u'0');
        if (Excede(digitos)) FueraDelIntervalo();
        d.magnitud_ = Valor(digitos);
        return d;
    }
    long long escala = -e;
    if (escala > EscalaMaxima) {
        const long long quitar = escala - EscalaMaxima;
        // Every kept place is rounded at the 28th decimal; when all digits fall more than one
        // place below it, the value is zero.
        digitos = quitar > digitos.size() ? QStringLiteral("0") : Redondea(digitos, quitar);
        escala = EscalaMaxima;
    }
    // A value still too long loses fraction digits one at a time; once none are left, the value
    // overflows.
    while (Excede(digitos)) {
        if (escala == 0) FueraDelIntervalo();
        digitos = Redondea(digitos, 1);
        --escala;
    }
    d.magnitud_ = Valor(digitos);
    d.escala_ = int(escala);
    // keep one form per value: no trailing zeros in the fraction
    while (d.escala_ > 0 && d.magnitud_ % 10 == 0) {
        d.magnitud_ /= 10;
        --d.escala_;
    }
    // Rounding can reach zero, and zero must not keep a minus sign.
    if (d.magnitud_ == 0) d = Decimal();
    return d;
}

QString Decimal::Texto() const {
    QString digitos;
    U128 m = magnitud_;
    do {
        digitos.prepend(QChar(u'0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    // Padding leaves one integer digit: magnitude 5 at scale 2 becomes "005" and then "0.05".
    if (digitos.size() <= escala_) digitos.prepend(QString(escala_ - digitos.size() + 1, u'0'));
    if (escala_ > 0) {
        digitos.insert(digitos.size() - escala_, u'.');
        while (digitos.back() == u'0') digitos.chop(1);
        if (digitos.back() == u'.') digitos.chop(1);
    }
    if (negativo_ && magnitud_ != 0) digitos.prepend(u'-');
    return digitos;
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
    // A negative zero compares as zero.
    const bool neg = negativo_ && magnitud_ != 0;
    const bool negO = o.negativo_ && o.magnitud_ != 0;
    if (neg != negO) return neg ? std::strong_ordering::less : std::strong_ordering::greater;
    // Integer parts first, then the fractions brought to the same 28 places: both fit.
    const U128 p = Potencia10(escala_), pO = Potencia10(o.escala_);
    std::strong_ordering r = magnitud_ / p <=> o.magnitud_ / pO;
    // Each fraction is below 10^escala, so scaling it to 28 places stays below 10^28.
    if (r == 0)
        r = (magnitud_ % p) * Potencia10(EscalaMaxima - escala_) <=>
            (o.magnitud_ % pO) * Potencia10(EscalaMaxima - o.escala_);
    // For two negatives the larger magnitude is the smaller value.
    if (neg) r = 0 <=> r;
    return r;
}

}  // namespace kv
