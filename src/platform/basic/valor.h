#pragma once
// A runtime value as a recordset field or a variable holds it: Empty, Null, a whole
// number, a double, a currency amount, a text, a date-time or a Boolean.
#include "platform/basic/moneda.h"

#include <QDateTime>
#include <QString>
#include <variant>

namespace kv {

struct Vacio { bool operator==(const Vacio&) const = default; };
struct Nulo { bool operator==(const Nulo&) const = default; };

class Valor {
public:
    using Dato = std::variant<Vacio, Nulo, qint64, double, Moneda, QString, QDateTime, bool>;
    enum class Tipo { Vacio, Nulo, Entero, Doble, Moneda, Texto, Fecha, Booleano };

    Valor() = default;
    Valor(Nulo) : d_(Nulo{}) {}
    Valor(int v) : d_(qint64{v}) {}
    Valor(qint64 v) : d_(v) {}
    Valor(double v) : d_(v) {}
    Valor(Moneda v) : d_(v) {}
    Valor(const QString& v) : d_(v) {}
    Valor(const char* v) : d_(QString::fromUtf8(v)) {}
    Valor(const QDateTime& v) : d_(v) {}
    Valor(bool v) : d_(v) {}
    static Valor Null() { return Valor(Nulo{}); }

    Tipo tipo() const { return static_cast<Tipo>(d_.index()); }
    bool EsNulo() const { return tipo() == Tipo::Nulo; }
    bool EsVacio() const { return tipo() == Tipo::Vacio; }
    const Dato& dato() const { return d_; }

    bool operator==(const Valor&) const = default;

private:
    Dato d_;
};

}  // namespace kv
