#pragma once
// Fixed-point currency: an int64 count of ten-thousandths, as the original runtime's
// Currency. Sums and differences are exact; overflow raises runtime error 6.
#include <QString>
#include <compare>
#include <cstdint>

namespace kv {

class Regional;

class Moneda {
public:
    static constexpr int64_t Escala = 10000;

    constexpr Moneda() = default;
    static constexpr Moneda DesdeDiezmilesimos(int64_t d) { Moneda m; m.v_ = d; return m; }
    // Whole units (may overflow: error 6).
    static Moneda DesdeEntero(int64_t unidades);
    // Rounded to four decimals, half to even; error 6 out of range or for NaN.
    static Moneda DesdeDoble(double valor);
    // The number at the start of a text: "," or "." as decimal sign, 0 for no number,
    // half to even at the fifth decimal, never through a double.
    static Moneda DesdeTexto(const QString& texto);

    constexpr int64_t Diezmilesimos() const { return v_; }
    double ADoble() const { return static_cast<double>(v_) / Escala; }

    Moneda operator+(Moneda o) const;
    Moneda operator-(Moneda o) const;
    Moneda operator-() const;
    Moneda operator*(int64_t n) const;
    Moneda& operator+=(Moneda o) { return *this = *this + o; }
    Moneda& operator-=(Moneda o) { return *this = *this - o; }
    Moneda Abs() const;

    constexpr auto operator<=>(const Moneda&) const = default;

    // Default text under the regional settings: decimal sign, no grouping, no trailing
    // zeros, "0" for zero, leading "-".
    QString Texto(const Regional& regional) const;
    // SQL numeric literal: point, no grouping, no trailing zeros.
    QString TextoSQL() const;

private:
    int64_t v_ = 0;
};

}  // namespace kv
