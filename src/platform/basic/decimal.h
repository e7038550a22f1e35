#pragma once
// The runtime's exact Decimal: a 96-bit magnitude with a sign and a scale of 0 to 28
// decimal places. Only what reading and writing JSON numbers needs: reading a text,
// the text form and comparison.
#include <QString>
#include <compare>

namespace kv {

class Decimal {
public:
    static constexpr int EscalaMaxima = 28;

    Decimal() = default;
    Decimal(long long entero);

    // A number written with a point as decimal sign, whatever the regional settings:
    // [sign] digits [. digits] [e|E [sign] digits]. Digits beyond the 28th decimal are
    // rounded half to even. A text that is no number raises error 13; a value past the
    // range raises error 6.
    static Decimal DesdeTexto(const QString& texto);

    // Point as decimal sign, no grouping, no trailing zeros, leading "-".
    QString Texto() const;

    std::strong_ordering operator<=>(const Decimal& o) const;
    bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

private:
    unsigned __int128 magnitud_ = 0;  // never above 2^96 - 1
    int escala_ = 0;
    bool negativo_ = false;
};

}  // namespace kv
