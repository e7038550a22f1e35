#include "platform/basic/lectura_numero.h"

#include "platform/basic/error_vb.h"

#include <cmath>
#include <limits>

namespace kv::lectura {

namespace {

bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

[[noreturn]] void Desborda() { throw ErrorVB(errores::Desbordamiento, QStringLiteral("Desbordamiento")); }

// Adds one decimal digit to a magnitude; error 6 past the unsigned 64-bit range.
quint64 AgregaDigito(quint64 m, int d) {
    constexpr quint64 tope = std::numeric_limits<quint64>::max();
    if (m > (tope - static_cast<quint64>(d)) / 10) Desborda();
    return m * 10 + static_cast<quint64>(d);
}

}  // namespace

NumeroLeido Lee(QStringView texto, qsizetype desde, const Reglas& reglas) {
    NumeroLeido n;
    qsizetype i = desde;
    const qsizetype largo = texto.size();
    if (i < largo && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) {
        n.negativo = texto[i] == QLatin1Char('-');
        ++i;
    }
    while (i < largo && EsDigito(texto[i])) n.digitos += texto[i++];
    if (i < largo && (texto[i] == reglas.signo1 || texto[i] == reglas.signo2)) {
        ++i;
        while (i < largo && EsDigito(texto[i])) {
            n.digitos += texto[i++];
            ++n.decimales;
        }
    }
    n.hayDigitos = !n.digitos.isEmpty();
    if (!n.hayDigitos) {
        n.negativo = false;
        n.fin = desde;
        return n;
    }
    n.fin = i;
    if (reglas.exponente && i < largo) {
        const QChar e = texto[i].toUpper();
        if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
            qsizetype j = i + 1;
            bool menos = false;
            if (j < largo && (texto[j] == QLatin1Char('-') || texto[j] == QLatin1Char('+'))) {
                menos = texto[j] == QLatin1Char('-');
                ++j;
            }
            if (j < largo && EsDigito(texto[j])) {
                qint64 exp = 0;
                while (j < largo && EsDigito(texto[j])) {
                    // Past a few thousand the value is 0 or an overflow anyway.
                    if (exp < 100000) exp = exp * 10 + texto[j].digitValue();
                    ++j;
                }
                n.exponente = static_cast<int>(menos ? -exp : exp);
                n.fin = j;
            }
        }
    }
    return n;
}

Moneda AMoneda(const NumeroLeido& n) {
    if (!n.hayDigitos) return Moneda();
    // Ten-thousandths: the digits keep (4 - decimales + exponente) more places.
    const qint64 desplazamiento = 4 - static_cast<qint64>(n.decimales) + n.exponente;
    const qsizetype total = n.digitos.size();
    const qsizetype enteros = total + (desplazamiento < 0 ? desplazamiento : 0);
    quint64 m = 0;
    for (qsizetype i = 0; i < enteros && i < total; ++i) m = AgregaDigito(m, n.digitos[i].digitValue());
    if (desplazamiento > 0) {
        for (qint64 k = 0; k < desplazamiento; ++k) {
            if (m == 0) break;  // zeros after a zero change nothing
            m = AgregaDigito(m, 0);
        }
    } else if (enteros < total) {
        // The dropped digits decide the rounding: above half up, exactly half to even.
        const qsizetype primero = enteros < 0 ? -1 : enteros;
        int mitad = 0;  // -1 below half, 0 exactly half, 1 above
        if (primero < 0) {
            mitad = -1;  // the first dropped place is a zero written by the shift
        } else {
            const int d = n.digitos[primero].digitValue();
            if (d != 5) {
                mitad = d > 5 ? 1 : -1;
            } else {
                for (qsizetype i = primero + 1; i < total; ++i)
                    if (n.digitos[i] != QLatin1Char('0')) { mitad = 1; break; }
            }
        }
        if (mitad > 0 || (mitad == 0 && (m % 2) == 1)) m = AgregaDigito(m / 10, static_cast<int>(m % 10) + 1);
    }
    constexpr quint64 maximo = static_cast<quint64>(std::numeric_limits<qint64>::max());
    if (n.negativo) {
        if (m > maximo + 1) Desborda();
        return Moneda::DesdeDiezmilesimos(m == maximo + 1 ? std::numeric_limits<qint64>::min()
                                                          : -static_cast<qint64>(m));
    }
    if (m > maximo) Desborda();
    return Moneda::DesdeDiezmilesimos(static_cast<qint64>(m));
}

double ADoble(const NumeroLeido& n) {
    if (!n.hayDigitos) return 0.0;
    const qint64 exp = static_cast<qint64>(n.exponente) - n.decimales;
    QString canonico = (n.negativo ? QStringLiteral("-") : QString()) + n.digitos +
                       QLatin1Char('e') + QString::number(exp);
    bool ok = false;
    const double v = canonico.toDouble(&ok);  // QString::toDouble always reads the C form
    if (!std::isfinite(v)) Desborda();
    // toDouble refuses an underflow to zero; a tiny number reads as 0 in the runtime.
    return ok ? v : 0.0;
}

}  // namespace kv::lectura
