#pragma once
// Pieces that the dialect's rule files share: walking a statement's tokens (the next or the
// previous significant token, the parenthesis that closes, the arguments of a call), the
// tables a statement names, and the class (text, number, whole number, money, date) of an
// operand or of a whole expression, decided from literals, functions and declared types.
#include "platform/ado/sqlite/dialecto.h"

#include <QHash>

namespace kv::ado::sqlite::piezas {

using Tokens = std::vector<Token>;
using C = Token::Clase;

inline Token Tk(C c, const QString& s) { return {c, s}; }
inline const Token kBlanco{C::Espacio, QStringLiteral(" ")};

// The first significant token at or after i (t.size() when none).
size_t Sig(const Tokens& t, size_t i);
// The last significant token at or before i (-1 when none).
long Ant(const Tokens& t, long i);
// The index of the parenthesis that closes the one at i (t.size() when none does).
size_t Cierre(const Tokens& t, size_t i);
// The index of the parenthesis that opens the one that closes at i (-1 when none).
long Apertura(const Tokens& t, long i);
Tokens Tramo(const Tokens& t, size_t desde, size_t hasta);
// Arguments of a call whose "(" is at i, split at the commas of its own level.
std::vector<Tokens> Argumentos(const Tokens& t, size_t i, size_t fin);
// The parenthesis depth of every token.
std::vector<int> Niveles(const Tokens& t);
// Keywords that end a table name or an operand.
bool EsClave(const Token& k);

// The tables a statement names (after FROM, JOIN, UPDATE, INTO) and their aliases.
struct Tablas {
    QStringList todas;
    QHash<QString, QString> alias;  // upper-case alias or name -> table
};
Tablas LeeTablas(const Tokens& t);

// The class (dialecto.h) of the operand starting at i, reading rightwards.
int TipoDesde(const Tokens& t, size_t i, const Tablas& tb, const ContextoDialecto& cx);
// Where the operand that ends at e (reading leftwards) starts.
long InicioOperando(const Tokens& t, long e);
// Where the operand that starts at i (reading rightwards) ends.
size_t FinOperando(const Tokens& t, size_t i);

// The class of the expression in [desde, hasta), as SQL Server types it: a sum or a
// difference of MONEY values, or MONEY times or over a whole number, is money; with any
// other number it is a number; "+" with a text is a text.
int ClaseExpresion(const Tokens& t, size_t desde, size_t hasta, const Tablas& tb, const ContextoDialecto& cx);

// One item of a select list.
struct ItemSelect {
    size_t desde = 0, hasta = 0;  // the expression's tokens (the alias left out)
    QString nombre;               // the alias, or the column's name; empty for an expression
    QString estrella;             // "*" items: the table whose columns it brings ("" for all)
    bool esEstrella = false;
};
// The items of the SELECT whose keyword is at s (up to its FROM or its end).
std::vector<ItemSelect> ItemsSelect(const Tokens& t, size_t s);

// Rules that live in files of their own (TraduceSentencia runs them in its order).
// sentencias_dialecto.cpp: UPDATE and DELETE over a join, SELECT ... INTO, #temporary names.
Tokens FormasDeSentencia(const Tokens& t);
// tipos_dialecto.cpp: SUM of money summed exactly; the classes of the returned columns.
Tokens SumasDeDinero(Tokens t, const ContextoDialecto& cx);
ClasesResultado ClasesDelResultado(const Tokens& t, const ContextoDialecto& cx);

}  // namespace kv::ado::sqlite::piezas
