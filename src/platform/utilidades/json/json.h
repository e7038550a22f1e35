#pragma once
// Reading a JSON text into nested dictionaries and collections. The reader is lenient:
// members need no commas, strings and keys may use apostrophes, keys may go unquoted,
// "//" and "/* */" comments are skipped. Errors never stop it: they are gathered in a
// text that the caller reads with ObtieneErrores, and the partial structure is returned.
#include "platform/basic/decimal.h"
#include "platform/basic/valor.h"

#include <QHash>
#include <QString>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace kv {

class Diccionario;
class Coleccion;

// One value read: Empty, Null, a number, a Boolean, a text or a nested object.
class ValorJSON {
public:
    using Dato = std::variant<Vacio, Nulo, Decimal, bool, QString, std::shared_ptr<Diccionario>,
                              std::shared_ptr<Coleccion>>;
    enum class Tipo { Vacio, Nulo, Decimal, Booleano, Texto, Diccionario, Coleccion };

    ValorJSON() = default;
    ValorJSON(Nulo) : d_(Nulo{}) {}
    ValorJSON(const Decimal& v) : d_(v) {}
    ValorJSON(bool v) : d_(v) {}
    ValorJSON(int) = delete;  // a number is a Decimal, never silently a Boolean
    ValorJSON(double) = delete;
    ValorJSON(const QString& v) : d_(v) {}
    ValorJSON(const char* v) : d_(QString::fromUtf8(v)) {}
    ValorJSON(std::shared_ptr<Diccionario> v) : d_(std::move(v)) {}
    ValorJSON(std::shared_ptr<Coleccion> v) : d_(std::move(v)) {}

    Tipo tipo() const { return static_cast<Tipo>(d_.index()); }
    bool EsObjeto() const { return tipo() == Tipo::Diccionario || tipo() == Tipo::Coleccion; }

    // The content of the type that tipo() names (std::bad_variant_access otherwise).
    const Decimal& decimal() const { return std::get<Decimal>(d_); }
    bool logico() const { return std::get<bool>(d_); }
    const QString& texto() const { return std::get<QString>(d_); }
    const std::shared_ptr<Diccionario>& diccionario() const { return std::get<std::shared_ptr<Diccionario>>(d_); }
    const std::shared_ptr<Coleccion>& coleccion() const { return std::get<std::shared_ptr<Coleccion>>(d_); }

    // Deep comparison: objects are equal when their contents are.
    bool operator==(const ValorJSON& o) const;

private:
    Dato d_;
};

// Keys in the order added, compared with regard to case; a key is there once only.
class Diccionario {
public:
    using Par = std::pair<QString, ValorJSON>;

    qsizetype Count() const { return pares_.size(); }
    bool Exists(const QString& clave) const { return indice_.contains(clave); }
    // Adds a new key; one already there raises error 457 and changes nothing.
    void Add(const QString& clave, ValorJSON valor);
    // The value of a key; reading a missing key adds it with an empty value.
    ValorJSON& Item(const QString& clave);
    // The value of a key, or nullptr; never adds.
    const ValorJSON* Busca(const QString& clave) const;

    std::vector<Par>::const_iterator begin() const { return pares_.begin(); }
    std::vector<Par>::const_iterator end() const { return pares_.end(); }
    bool operator==(const Diccionario& o) const { return pares_ == o.pares_; }

private:
    std::vector<Par> pares_;
    QHash<QString, qsizetype> indice_;
};

// Elements in the order added; the first is number 1.
class Coleccion {
public:
    qsizetype Count() const { return elementos_.size(); }
    void Add(ValorJSON valor) { elementos_.push_back(std::move(valor)); }
    // Element 1..Count; any other number raises error 9.
    const ValorJSON& Item(qsizetype indice) const;

    std::vector<ValorJSON>::const_iterator begin() const { return elementos_.begin(); }
    std::vector<ValorJSON>::const_iterator end() const { return elementos_.end(); }
    bool operator==(const Coleccion& o) const { return elementos_ == o.elementos_; }

private:
    std::vector<ValorJSON> elementos_;
};

namespace JSON {

// The root object or array of a text; an empty value (nothing) when the text, after
// blanks and comments, starts with neither "{" nor "[". Text after the root is ignored.
ValorJSON Analiza(const QString& texto);
// The errors of the last Analiza, each line ending in CR LF ("Invalid JSON" alone has
// none); empty when the text read cleanly.
QString ObtieneErrores();

}  // namespace JSON

}  // namespace kv
