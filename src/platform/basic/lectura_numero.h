#pragma once
// Reading a decimal number written in a text, digit by digit, so that amounts never pass
// through a double. Shared by the currency type and the runtime conversions.
#include "platform/basic/moneda.h"

#include <QString>
#include <QStringView>

namespace kv::lectura {

struct NumeroLeido {
    bool hayDigitos = false;  // at least one digit was read
    bool negativo = false;
    QString digitos;          // whole and decimal digits together, as written
    int decimales = 0;        // how many of `digitos` stand after the decimal sign
    int exponente = 0;        // power of ten written after "E"
    qsizetype fin = 0;        // position just after the number
};

struct Reglas {
    QChar signo1 = '.';       // decimal signs accepted
    QChar signo2 = '.';
    bool exponente = false;   // "E", "e", "D" or "d" followed by a power of ten
};

// Reads an optional sign, digits, a decimal sign and digits, and optionally an exponent,
// starting at `desde`. Nothing is skipped: the caller removes blanks as its rule says.
NumeroLeido Lee(QStringView texto, qsizetype desde, const Reglas& reglas);

// The exact currency value, rounded half to even at the fifth decimal; error 6 out of range.
Moneda AMoneda(const NumeroLeido& n);
// The nearest double; error 6 when it does not fit.
double ADoble(const NumeroLeido& n);

}  // namespace kv::lectura
