#include "platform/basic/moneda.h"

#include "platform/basic/error_vb.h"
#include "platform/basic/invariante.h"
#include "platform/basic/lectura_numero.h"
#include "platform/basic/regional.h"

#include <cmath>
#include <limits>

namespace kv {

namespace {

[[noreturn]] void Desborda() { throw ErrorVB(errores::Desbordamiento, QStringLiteral("Desbordamiento")); }

int64_t Suma(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) Desborda();
    return r;
}

// Digits of a ten-thousandths count with the given decimal sign: no grouping, no trailing
// zeros, "0" for zero. Unsigned so that the most negative amount has a magnitude too.
QString TextoCon(int64_t v, QChar signo) {
    if (v == 0) return QStringLiteral("0");
    const bool negativo = v < 0;
    const uint64_t m = negativo ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    QString texto = negativo ? QStringLiteral("-") : QString();
    texto += QString::number(m / Moneda::Escala);
    uint64_t fraccion = m % Moneda::Escala;
    if (fraccion != 0) {
        QString decimales = QString::number(fraccion).rightJustified(4, QLatin1Char('0'));
        while (decimales.endsWith(QLatin1Char('0'))) decimales.chop(1);
        texto += signo;
        texto += decimales;
    }
    return texto;
}

}  // namespace

Moneda Moneda::DesdeEntero(int64_t unidades) {
    int64_t r = 0;
    if (__builtin_mul_overflow(unidades, Escala, &r)) Desborda();
    return DesdeDiezmilesimos(r);
}

Moneda Moneda::DesdeDoble(double valor) {
    // The product is rounded as a double first, as the runtime's currency conversion does;
    // std::nearbyint rounds half to even in the default rounding mode.
    const double x = std::nearbyint(valor * static_cast<double>(Escala));
    constexpr double limite = 9223372036854775808.0;  // 2^63
    if (!(x >= -limite && x < limite)) Desborda();   // also NaN
    return DesdeDiezmilesimos(static_cast<int64_t>(x));
}

Moneda Moneda::DesdeTexto(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && (texto[i] == QLatin1Char(' ') || texto[i] == QLatin1Char('\t'))) ++i;
    lectura::Reglas reglas;
    reglas.signo1 = QLatin1Char(',');
    reglas.signo2 = QLatin1Char('.');
    return lectura::AMoneda(lectura::Lee(texto, i, reglas));
}

Moneda Moneda::operator+(Moneda o) const { return DesdeDiezmilesimos(Suma(v_, o.v_)); }

Moneda Moneda::operator-(Moneda o) const {
    int64_t r = 0;
    if (__builtin_sub_overflow(v_, o.v_, &r)) Desborda();
    return DesdeDiezmilesimos(r);
}

Moneda Moneda::operator-() const {
    if (v_ == std::numeric_limits<int64_t>::min()) Desborda();
    return DesdeDiezmilesimos(-v_);
}

Moneda Moneda::operator*(int64_t n) const {
    int64_t r = 0;
    if (__builtin_mul_overflow(v_, n, &r)) Desborda();
    return DesdeDiezmilesimos(r);
}

Moneda Moneda::Abs() const { return v_ < 0 ? -*this : *this; }

QString Moneda::Texto(const Regional& regional) const { return TextoCon(v_, regional.SignoDecimal()); }

QString Moneda::TextoSQL() const {
    QString texto = TextoCon(v_, QLatin1Char('.'));
    // The server stores what it reads: a literal that read back as another amount would put
    // a wrong figure in the books without a word.
    KV_INVARIANTE(DesdeTexto(texto) == *this);
    return texto;
}

}  // namespace kv
