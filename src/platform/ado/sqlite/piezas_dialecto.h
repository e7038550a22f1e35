#pragma once
// Pieces that the dialect's rule files share: walking a statement's tokens (the next or the
// previous significant token, the parenthesis that closes, the arguments of a call), the
// tables a statement names, and the class (text, number, whole number, money, date) of an
// operand or of a whole expression, decided from literals, functions and declared types.
#include "platform/ado/sqlite/dialecto.h"

#include <QHash>

#include <string>
#include <unordered_set>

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
// A set of words (ASCII, any case) an identifier is looked up in at once.
class Palabras {
public:
    Palabras(std::initializer_list<const char*> palabras);
    bool Tiene(const Token& k) const;

private:
    std::unordered_set<std::string> palabras_;  // upper case
};
// Keywords that end a table name or an operand.
bool EsClave(const Token& k);

// The table a name of one or more dotted parts that starts at i stands for (its last part);
// i is left at the name's last token.
QString NombreTabla(const Tokens& t, size_t& i);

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

// Where each parenthesis closes (for a "(") or opens (for a ")"); t.size() for none.
std::vector<size_t> Parejas(const Tokens& t);
// The arguments of the call whose "(" is at p and closes at c: [desde, hasta) of each.
std::vector<std::pair<size_t, size_t>> RangosArgumentos(const Tokens& t, const std::vector<size_t>& pareja, size_t p, size_t c);

// The prefix of a select list, "[DISTINCT | ALL] [TOP n | TOP (n) [PERCENT] [WITH TIES]]", read
// once for every rule that must step over it or rewrite it.
struct PrefijoSelect {
    size_t distinto;   // DISTINCT or ALL (none: the tokens' size)
    size_t top;        // TOP (none: the tokens' size)
    size_t numero;     // the count's first token, inside its parentheses if any
    size_t ultimo;     // the prefix's last token (the SELECT itself when there is no prefix)
    size_t lista;      // the first significant token after the prefix
    bool porcentaje = false, empates = false;
};
// The prefix after the SELECT at s, within [s, fin).
PrefijoSelect LeePrefijo(const Tokens& t, size_t s, size_t fin, const std::vector<size_t>& pareja);

// Tokens [desde, hasta) written inside `antes` ... `despues`.
struct Envoltura {
    size_t desde = 0, hasta = 0;
    QString antes, despues;
};
// What the operators of a statement need, as the walk of its expressions decides it.
struct DecisionesAritmeticas {
    std::vector<size_t> unen;           // "+" between texts: "||"
    std::vector<size_t> exactas;        // "/" of a quotient that must not be whole: "* 1.0" before it
    std::vector<Envoltura> envolturas;  // money kept at four decimals, divisors guarded, texts converted
    std::vector<size_t> fechas;         // texts that are a result beside dates (CASE, COALESCE...): read as dates
    std::vector<size_t> comas;          // "+" or "-" of a date, made the "," between KV_FECHAOP's arguments
};

// The expressions of a statement, walked once each (parentheses matched in advance, every
// operand read once), so the work stays linear in the statement's length: the class SQL
// Server gives an expression (a sum or a difference of MONEY values, or MONEY times or over
// a whole number or money, is money; with any other number it is a number; "+" of texts is a
// text), and, when `d` is given, what its operators need. Deciding throws Rechazo for an
// operator SQL Server refuses (texts subtracted).
class Expresiones {
public:
    Expresiones(const Tokens& t, const Tablas& tb, const ContextoDialecto& cx, DecisionesAritmeticas* d = nullptr);
    // The class of the expression in [desde, hasta) (unknown unless one expression fills it);
    // `largo` tells whether a whole number of it has BIGINT's range.
    int Clase(size_t desde, size_t hasta, bool* largo = nullptr);
    // Every expression of the statement, for the decisions.
    void RecorreTodo();

private:
    struct Operando {
        int clase = clase::Desconocida;
        size_t desde = 0, fin = 0;  // its tokens; fin one past its last
        bool literalNoCero = false;  // a number written, other than zero
        bool valido = false;
        bool largo = false;  // a whole number of BIGINT's range (a BIGINT column, a number past INT's)
        // Numbers written and arithmetic on them alone: SQL Server's decimal precision and scale
        // (-1: another kind of operand, computed as SQLite computes it).
        int precision = -1, escala = -1;
    };
    // Decimals written, added, multiplied or divided: the result's precision and scale as SQL
    // Server gives them, the result rounded to that scale ("0.1 + 0.2" is 0.3, "1.0 / 3" 0.333333).
    void Decimales(const Token& op, const Operando& a, Operando& b, int r);
    // The whole-number arithmetic of [desde, fin) kept in INT's range (BIGINT's when `largo`).
    void EnRango(size_t desde, size_t fin, bool largo);
    bool EsLargo(size_t i) const;
    QString Declarado(size_t i) const;
    bool Inicia(size_t i) const;
    // Past the expression that begins at j; one token on when none begins there.
    size_t SaltaExpresion(size_t j, size_t fin);
    void Recorre(size_t desde, size_t fin);
    Operando Cadena(size_t i, size_t fin);
    Operando Factor(size_t i, size_t fin);
    Operando Primario(size_t i, size_t fin);
    Operando Caso(size_t i, size_t fin);
    Operando Llamada(size_t nombre, size_t abre, size_t cierra);
    int ClaseSubconsulta(size_t s, size_t fin);
    void UnaFila(size_t abre, size_t s, size_t cierra);
    // Results that go together (CASE's, COALESCE's): their class, and, beside dates, the texts
    // alone among them are dates too.
    int Resultados(const std::vector<Operando>& r);
    void TextoConNumero(const Token& op, const Operando& izquierdo, const Operando& derecho, int& a, int& b);

    const Tokens& t_;
    const Tablas& tb_;
    const ContextoDialecto& cx_;
    DecisionesAritmeticas* d_;
    std::vector<size_t> pareja_;
    std::vector<int> memoClase_;   // the chain that starts at a token: its class ...
    std::vector<size_t> memoFin_;  // ... its end (0: not read) ...
    std::vector<bool> memoLiteral_;  // ... whether it is a number written other than zero ...
    std::vector<bool> memoLargo_;    // ... and whether it is of BIGINT's range
    int profundidad_ = 0;
};

// One item of a select list.
struct ItemSelect {
    size_t desde = 0, hasta = 0;  // the expression's tokens (the alias left out)
    QString nombre;               // the alias, or the column's name; empty for an expression
    QString estrella;             // "*" items: the table whose columns it brings ("" for all)
    bool esEstrella = false;
};
// The items of the SELECT whose keyword is at s (up to its FROM or its end).
std::vector<ItemSelect> ItemsSelect(const Tokens& t, size_t s);

// The tokens with the decisions written in: "||" for the "+" that join, "* 1.0" before the
// "/" that must not divide whole, the envelopes around their tokens (outer ones first).
Tokens Aplica(const Tokens& t, const DecisionesAritmeticas& d);

// Rules that live in files of their own (TraduceSentencia runs them in its order).
// sentencias_dialecto.cpp: UPDATE and DELETE over a join, SELECT ... INTO (the SELECT alone,
// with the table to make in `destino`), #temporary tables, text columns of created tables
// compared as the server compares them, TRUNCATE TABLE.
Tokens FormasDeSentencia(const Tokens& t, QString* destino, bool* temporal);
// guardados_dialecto.cpp: the values INSERT and UPDATE store into typed columns converted as
// SQL Server converts them, or refused with its error.
Tokens ValoresGuardados(Tokens t, const ContextoDialecto& cx);
// comunes_dialecto.cpp: the context a statement that begins with common table expressions is
// translated in: each named expression a table whose columns have the classes of its SELECT's.
ContextoDialecto ConExpresionesComunes(const Tokens& t, const ContextoDialecto& cx);
// ... and the context in which each derived table of a FROM or a JOIN, by its alias, is a table
// whose columns have the classes of its SELECT's.
ContextoDialecto ConTablasDerivadas(const Tokens& t, const ContextoDialecto& cx);
// identidad_dialecto.cpp: IDENTITY columns. Before the stored values are converted: the
// refusals of SQL Server (a value written for the identity without IDENTITY_INSERT, an identity
// updated), the column list an INSERT without one stands for, SCOPE_IDENTITY(). After: the
// identity column and its number (KV_IDENTIDAD) for every row an INSERT adds.
Tokens IdentidadesPrevias(Tokens t, const ContextoDialecto& cx);
Tokens IdentidadesNumeradas(Tokens t, const ContextoDialecto& cx);
// tipos_dialecto.cpp: SUM of money summed exactly, AVG of SQL Server's type; the classes of
// the returned columns.
Tokens Agregados(Tokens t, const ContextoDialecto& cx);
ClasesResultado ClasesDelResultado(const Tokens& t, const ContextoDialecto& cx);

}  // namespace kv::ado::sqlite::piezas
