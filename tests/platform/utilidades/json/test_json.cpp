/*
 * Tests for the JSON reader (JSON::Analiza) and the containers it builds. The reader accepts
 * lenient input and records each problem as text that JSON::ObtieneErrores returns after every
 * reading. D, Nulo, Obj and Lis build the expected values; Comprueba reads a text, compares the
 * result with ValorJSON equality, and compares the error text exactly. Muestra turns both values
 * into readable text for failure messages. Other tests check the nesting limit, that errors
 * restart with each reading, and how Diccionario and Coleccion behave on their own.
 */
#include "platform/basic/error_vb.h"
#include "platform/utilidades/json/json.h"

#include <QLocale>
#include <gtest/gtest.h>

using kv::ValorJSON;
namespace JSON = kv::JSON;

namespace {

// Numbers are built from text as Decimal, so expectations compare decimal values and not
// floating-point ones.
ValorJSON D(const char* numero) { return kv::Decimal::DesdeTexto(QString::fromUtf8(numero)); }
ValorJSON Nulo() { return kv::Nulo{}; }

// Members go through Diccionario::Add in the order given, so the expected object has the same key
// order the reader produces.
ValorJSON Obj(std::initializer_list<std::pair<const char*, ValorJSON>> miembros) {
    auto d = std::make_shared<kv::Diccionario>();
    for (const auto& [clave, valor] : miembros) d->Add(QString::fromUtf8(clave), valor);
    return d;
}

ValorJSON Lis(std::initializer_list<ValorJSON> elementos) {
    auto c = std::make_shared<kv::Coleccion>();
    for (const auto& v : elementos) c->Add(v);
    return c;
}

// Prints a value for a failed comparison.
std::string Muestra(const ValorJSON& v) {
    using T = ValorJSON::Tipo;
    switch (v.tipo()) {
    case T::Vacio: return "<vacio>";
    case T::Nulo: return "null";
    case T::Decimal: return v.decimal().Texto().toStdString();
    case T::Booleano: return v.logico() ? "true" : "false";
    case T::Texto: return "'" + v.texto().toStdString() + "'";
    case T::Diccionario: {
        std::string s = "{";
        // Members are printed in the dictionary's own iteration order, with nested values printed
        // recursively.
        for (const auto& [k, x] : *v.diccionario()) s += k.toStdString() + ":" + Muestra(x) + " ";
        return s + "}";
    }
    case T::Coleccion: {
        std::string s = "[";
        for (const auto& x : *v.coleccion()) s += Muestra(x) + " ";
        return s + "]";
    }
    }
    // Reached only for a type value that none of the cases handle.
    return {};
}

struct Caso {
    const char* nombre;
    const char* texto;
    ValorJSON esperado;
    const char* errores;
};

void Comprueba(const Caso& c) {
    const ValorJSON v = JSON::Analiza(QString::fromUtf8(c.texto));
    // The comparison uses ValorJSON's operator== inside EXPECT_TRUE, with Muestra supplying the
    // text when it fails.
    EXPECT_TRUE(v == c.esperado) << c.nombre << ": " << Muestra(v) << " in place of " << Muestra(c.esperado);
    EXPECT_EQ(JSON::ObtieneErrores().toStdString(), std::string(c.errores)) << c.nombre;
}


TEST(JSON, LeeTextosBienFormados) {
    const Caso casos[] = {
        {"todos los tipos",
         R"({"a":1,"b":"x","c":true,"d":false,"e":null,"f":[1,2],"g":{"h":-1.5e1},"i":[]})",
         Obj({{"a", D("1")}, {"b", "x"}, {"c", true}, {"d", false}, {"e", Nulo()},
              {"f", Lis({D("1"), D("2")})}, {"g", Obj({{"h", D("-15")}})}, {"i", Lis({})}}),
         ""},
        {"miembros sin coma", R"({"a":1 "b":2})", Obj({{"a", D("1")}, {"b", D("2")}}), ""},
        {"elementos separados por blancos", "[1 2\t3\r\n4]", Lis({D("1"), D("2"), D("3"), D("4")}), ""},
        {"apostrofos", R"({'a':'uno', "b":["x", 'y']})", Obj({{"a", "uno"}, {"b", Lis({"x", "y"})}}), ""},
        {"claves sin comillas", "{a:1, b : 'x'}", Obj({{"a", D("1")}, {"b", "x"}}), ""},
        {"blancos fuera de las claves", "{\"mi clave\":1}", Obj({{"miclave", D("1")}}), ""},
        {"dos puntos entre comillas", "{\"a:b\":1}", Obj({{"a:b", D("1")}}), ""},
        {"mayusculas distintas", "{a:1, A:2}", Obj({{"a", D("1")}, {"A", D("2")}}), ""},
        {"comentarios", "// cabecera\n[1, /* dos */ 2 // fin\n, 3]", Lis({D("1"), D("2"), D("3")}), ""},
        {"parentesis y barras sueltas", "[(1) / 2]", Lis({D("1"), D("2")}), ""},
        {"escapes", R"(["a\"b\\c\/d\'e\nf\tg\u00e9\u0080\x"])",
         Lis({QStringLiteral("a\"b\\c/d'e\nf\tg\u00e9\u20acx")}), ""},
        {"texto despues de la raiz", "[1] basura", Lis({D("1")}), ""},
        {"numeros con punto", "[1.5, -0.25, 2E2]", Lis({D("1.5"), D("-0.25"), D("200")}), ""},
    };
    // es_AR uses a comma as its decimal separator, so this checks that reading numbers does not
    // depend on the default locale.
    QLocale::setDefault(QLocale(QStringLiteral("es_AR")));  // the point stays the decimal sign
    for (const Caso& c : casos) Comprueba(c);
    // The C locale is restored even when an expectation fails, because EXPECT does not stop the
    // test, so later tests do not inherit es_AR.
    QLocale::setDefault(QLocale::c());
}

TEST(JSON, ErroresQuedanEnElTexto) {
    const Caso casos[] = {
        {"clave duplicada", R"({"a":1,"a":2,"b":3})", Obj({{"a", D("1")}}),
         "Esta clave ya está asociada con un elemento de esta colección: a\r\n"},
        {"cadena sin cerrar", R"(["abc)", Lis({"abc"}), "Missing ']': [\"abc\r\n"},
        {"objeto sin cerrar, numero al final", R"({"a":1)", Obj({{"a", ValorJSON()}}),
         "Missing '}': {\"a\":1\r\n"},
        {"sin cerrar, ultimos 20", R"({"abcdefghij":"klmnopqrstuvwxyz")",
         Obj({{"abcdefghij", "klmnopqrstuvwxyz"}}), "Missing '}': \":\"klmnopqrstuvwxyz\"\r\n"},
        {"ni objeto ni lista", "  12", ValorJSON(), "Invalid JSON"},
        {"vacio", "", ValorJSON(), "Invalid JSON"},
        {"solo comentario", "/* nada */", ValorJSON(), "Invalid JSON"},
        {"clave sin dos puntos", R"({"a" 1})", Obj({{"a", D("1")}}), "Invalid Key at position 6 : a\r\n"},
        {"numero mal formado en lista", "[1-2, 3]", Lis({}), "No coinciden los tipos: , 3]\r\n"},
        {"coma final en lista", "[1,]", Lis({D("1")}), "No coinciden los tipos: ]\r\n"},
        {"valor que no es nada", R"({"a": x})", Obj({}), "No coinciden los tipos: a\r\n"},
        {"codigo sobre 255", R"({"a":"\u0100","b":1})", Obj({}),
         "Llamada a procedimiento o argumento no válidos: a\r\n"},
        // An invalid literal does not move the position: its array or object ends there.
        {"logico invalido en lista", "[t]", Lis({false}), "Invalid Boolean at position 2 : t]\r\n"},
        {"nulo invalido en lista", "[1, nul]", Lis({D("1"), ValorJSON()}),
         "Invalid null value at position 5 : nul]\r\n"},
        {"logico invalido en objeto", R"({"a":tru,"b":1})", Obj({{"a", false}}),
         "Invalid Boolean at position 6 : tru,\"b\":1}\r\n"},
        {"mayusculas no son literales", "[True]", Lis({}), "No coinciden los tipos: True]\r\n"},
        {"literal invalido anidado", "[[f], 1]", Lis({Lis({false}), false}),
         "Invalid Boolean at position 3 : f], 1]\r\nInvalid Boolean at position 3 : f], 1]\r\n"},
    };
    for (const Caso& c : casos) Comprueba(c);
}

// Nesting is refused while reading, before it can exhaust the stack: 128 levels read, one more
// gives an empty value and says where; the next reading starts from level 0 again.
TEST(JSON, AnidamientoExcesivoSeRechazaAlLeer) {
    // Builds a text of `niveles` opening characters, then `fondo`, then the same number of closing
    // ones.
    const auto anidado = [](int niveles, QChar abre, QChar cierra, const QString& fondo) {
        return QString(niveles, abre) + fondo + QString(niveles, cierra);
    };
    ValorJSON v = JSON::Analiza(anidado(128, u'[', u']', QStringLiteral("1")));
    EXPECT_EQ(JSON::ObtieneErrores(), QString());
    EXPECT_EQ(v.tipo(), ValorJSON::Tipo::Coleccion);
    for (const QString& texto : {anidado(129, u'[', u']', QStringLiteral("1")),
                                 anidado(100000, u'[', u']', QString()),
                                 QString(100000, u'[')}) {
        v = JSON::Analiza(texto);
        EXPECT_EQ(v.tipo(), ValorJSON::Tipo::Vacio);
        EXPECT_EQ(JSON::ObtieneErrores(), QStringLiteral("Nesting deeper than 128 levels at position 129\r\n"));
    }
    QString objetos;
    // Each "{"a":" opens one object level, so this goes far past 128 levels without a single
    // bracket.
    for (int i = 0; i < 50000; ++i) objetos += QStringLiteral("{\"a\":");
    v = JSON::Analiza(objetos);
    EXPECT_EQ(v.tipo(), ValorJSON::Tipo::Vacio);
    EXPECT_TRUE(JSON::ObtieneErrores().startsWith(QStringLiteral("Nesting deeper than 128 levels at position ")));
    // After a nesting error, the next reading starts from depth 0 and reads two levels with no
    // error.
    JSON::Analiza(QStringLiteral("[[1]]"));
    EXPECT_EQ(JSON::ObtieneErrores(), QString());
}

TEST(JSON, CadaLecturaEmpiezaSinErrores) {
    JSON::Analiza(QStringLiteral("x"));
    EXPECT_EQ(JSON::ObtieneErrores(), QStringLiteral("Invalid JSON"));
    JSON::Analiza(QStringLiteral("[1]"));
    // ObtieneErrores only reports the most recent reading, so the error from "x" is gone.
    EXPECT_EQ(JSON::ObtieneErrores(), QString());
}

TEST(JSON, DiccionarioYColeccion) {
    kv::Diccionario d;
    d.Add(QStringLiteral("b"), D("1"));
    d.Add(QStringLiteral("a"), D("2"));
    EXPECT_THROW(d.Add(QStringLiteral("a"), D("3")), kv::ErrorVB);
    EXPECT_EQ(d.Count(), 2);
    // Reading a missing key with Item adds it with an empty value, while Busca and Exists look
    // without adding.
    EXPECT_TRUE(d.Item(QStringLiteral("nueva")) == ValorJSON());  // reading adds it, empty
    EXPECT_TRUE(d.Exists(QStringLiteral("nueva")));
    EXPECT_EQ(d.Busca(QStringLiteral("otra")), nullptr);
    EXPECT_FALSE(d.Exists(QStringLiteral("otra")));
    QStringList claves;
    for (const auto& par : d) claves << par.first;
    // Iteration follows insertion order, not key order, and includes the key that Item added.
    EXPECT_EQ(claves, QStringList({"b", "a", "nueva"}));

    kv::Coleccion c;
    c.Add(QStringLiteral("x"));
    // Coleccion positions start at 1.
    EXPECT_TRUE(c.Item(1) == ValorJSON("x"));
    try {
        // The catch block checks the error number, which EXPECT_THROW could not do. Element 2 of a
        // one-element collection raises error 9.
        c.Item(2);
        ADD_FAILURE() << "no error for element 2";
    } catch (const kv::ErrorVB& e) {
        EXPECT_EQ(e.Number, 9);
    }
}

}  // namespace
