// Tokens and scripts of SQL Server's dialect: where one statement ends and the next begins
// when nothing separates them, and what the transaction and SET statements mean here.
#include "platform/ado/sqlite/dialecto.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace kv::ado::sqlite {

namespace {

// Whether the text is the word, ignoring case. Every rule asks this of every token: the words are
// ASCII, so the first letter that differs (most often the first) answers.
bool EsPalabra(QStringView texto, const char* palabra) {
    const QChar* c = texto.data();
    const qsizetype n = texto.size();
    qsizetype i = 0;
    for (; i < n; ++i) {
        char p = palabra[i];
        if (!p) return false;
        char16_t u = c[i].unicode();
        if (u >= u'a' && u <= u'z') u = static_cast<char16_t>(u - 32);
        if (p >= 'a' && p <= 'z') p = static_cast<char>(p - 32);
        if (u != static_cast<char16_t>(static_cast<unsigned char>(p))) return false;
    }
    return palabra[i] == 0;
}

bool EsLetra(QChar c) { return c.isLetter() || c == '_' || c == '@' || c == '#'; }
bool EsParteNombre(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '@' || c == '#' || c == '$'; }

// The end of a quoted run starting at i (the quote doubled inside stands for itself), and whether
// its closing mark was found before the text ended.
std::pair<qsizetype, bool> FinCitado(const QString& s, qsizetype i, QChar cierre) {
    qsizetype j = i + 1;
    while (j < s.size()) {
        if (s.at(j) == cierre) {
            if (j + 1 < s.size() && s.at(j + 1) == cierre && cierre != ']') { j += 2; continue; }
            return {j + 1, true};
        }
        ++j;
    }
    return {s.size(), false};
}

// One piece of a text as the lexer reads it, [inicio, fin); `abierta`: a quote, a bracket or a
// comment that the text ends inside.
struct Pieza {
    Token::Clase clase = Token::Clase::Simbolo;
    qsizetype inicio = 0, fin = 0;
    bool abierta = false;
};

// The piece that starts at i. Block comments nest, as SQL Server reads them: "/* a /* b */ c */"
// is one comment.
Pieza LeePieza(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    const QChar c = s.at(i);
    const QChar d = i + 1 < n ? s.at(i + 1) : QChar();
    qsizetype j = i + 1;
    const auto citado = [&](Token::Clase clase, qsizetype desde, QChar cierre) {
        const auto [fin, cerrado] = FinCitado(s, desde, cierre);
        return Pieza{clase, i, fin, !cerrado};
    };
    if (c.isSpace()) {
        while (j < n && s.at(j).isSpace()) ++j;
        return {Token::Clase::Espacio, i, j};
    }
    if (c == '-' && d == '-') {
        while (j < n && s.at(j) != '\n') ++j;
        return {Token::Clase::Comentario, i, j};
    }
    if (c == '/' && d == '*') {
        int nivel = 1;
        for (j = i + 2; j < n && nivel > 0;) {
            const QChar a = s.at(j), b = j + 1 < n ? s.at(j + 1) : QChar();
            if (a == '/' && b == '*') { ++nivel; j += 2; }
            else if (a == '*' && b == '/') { --nivel; j += 2; }
            else ++j;
        }
        return {Token::Clase::Comentario, i, j, nivel > 0};
    }
    if (c == '\'') return citado(Token::Clase::Texto, i, '\'');
    if ((c == 'N' || c == 'n') && d == '\'') {
        Pieza p = citado(Token::Clase::Texto, i + 1, '\'');
        p.inicio = i + 1;  // N'..' is a text like any other here
        return p;
    }
    if (c == '[' || c == '"') return citado(Token::Clase::Identificador, i, c == '[' ? QChar(']') : QChar('"'));
    if (EsLetra(c)) {
        while (j < n && EsParteNombre(s.at(j))) ++j;
        return {Token::Clase::Identificador, i, j};
    }
    if (c.isDigit() || (c == '.' && d.isDigit())) {
        while (j < n && (s.at(j).isDigit() || s.at(j) == '.')) ++j;
        if (j < n && (s.at(j) == 'e' || s.at(j) == 'E') && j + 1 < n &&
            (s.at(j + 1).isDigit() || ((s.at(j + 1) == '-' || s.at(j + 1) == '+') && j + 2 < n && s.at(j + 2).isDigit()))) {
            j += 2;
            while (j < n && s.at(j).isDigit()) ++j;
        }
        return {Token::Clase::Numero, i, j};
    }
    static const char* const kDobles[] = {"<>", "<=", ">=", "!=", "||", "==", "!<", "!>"};
    for (const char* op : kDobles)
        if (QStringView(s).mid(i, 2) == QLatin1String(op)) j = i + 2;
    return {Token::Clase::Simbolo, i, j};
}


using Tokens = std::vector<Token>;

const Token* Siguiente(const Tokens& t, size_t& i) {
    while (i < t.size() && !t[i].Significativo()) ++i;
    return i < t.size() ? &t[i] : nullptr;
}

bool EmpiezaCon(const Tokens& t, const char* palabra) {
    size_t i = 0;
    const Token* p = Siguiente(t, i);
    return p && p->Es(palabra);
}

Rechazo NoAdmitida(const QString& que) {
    return {40517, QStringLiteral("Keyword or statement option '%1' is not supported in this version of SQL Server.").arg(que)};
}
Rechazo CercaDeClave(const QString& clave) {
    return {156, QStringLiteral("Incorrect syntax near the keyword '%1'.").arg(clave.toUpper())};
}

// Keywords that begin a statement of their own wherever a statement may end.
const char* const kInicios[] = {"BEGIN", "COMMIT", "ROLLBACK", "IF", "CREATE", "DROP", "ALTER", "EXEC", "EXECUTE",
                                "TRUNCATE", "DECLARE", "PRINT", "USE", "WHILE", "RETURN", "RAISERROR", "THROW",
                                "GOTO", "WAITFOR", "MERGE"};

bool EsInicio(const Token& k) {
    if (k.Es("SELECT") || k.Es("INSERT") || k.Es("UPDATE") || k.Es("DELETE") || k.Es("SET")) return true;
    for (const char* p : kInicios)
        if (k.Es(p)) return true;
    return false;
}

// Whether keyword k, at parenthesis depth 0, opens a new statement after the tokens of
// the current one.
bool AbreSentencia(const Token& k, const Tokens& actual, const Token* previo, bool vioSelect, bool vioSet) {
    if (!previo) return false;
    // After SET's ON or OFF, a statement begins; elsewhere ON DELETE, FOR UPDATE, AFTER
    // INSERT and OF are parts of the statement being read.
    const bool opcion = EmpiezaCon(actual, "SET");
    const bool trasOn = !opcion && (previo->Es("ON") || previo->Es("FOR") || previo->Es("AFTER") || previo->Es("OF"));
    // WITH name AS (...) INSERT ...: the statement the common table expressions serve.
    if (k.Es("INSERT") || k.Es("DELETE") || k.Es("UPDATE")) return !trasOn && !(EmpiezaCon(actual, "WITH") && !vioSelect);
    if (k.Es("SELECT")) {
        if (previo->Es("UNION") || previo->Es("ALL") || previo->Es("EXCEPT") || previo->Es("INTERSECT") ||
            previo->Es("AS"))
            return false;
        return !((EmpiezaCon(actual, "INSERT") || EmpiezaCon(actual, "WITH")) && !vioSelect);
    }
    if (k.Es("SET")) {
        if (previo->Es("DELETE") || previo->Es("UPDATE")) return false;
        return !(EmpiezaCon(actual, "UPDATE") && !vioSet);
    }
    // DROP TABLE IF EXISTS: part of the DROP.
    if (k.Es("IF") && (previo->Es("TABLE") || previo->Es("VIEW") || previo->Es("INDEX") || previo->Es("TRIGGER")))
        return false;
    for (const char* p : kInicios)
        if (k.Es(p)) return !(k.Es("BEGIN") && EmpiezaCon(actual, "CREATE"));
    return false;
}

// The WITH at k begins common table expressions, "WITH name [(columns)] AS (", not a hint
// ("WITH (NOLOCK)"), TOP's "WITH TIES" or a view's "WITH SCHEMABINDING AS SELECT".
bool AbreExpresionesComunes(const Tokens& t, size_t k) {
    size_t j = k + 1;
    const Token* nombre = Siguiente(t, j);
    if (!nombre || nombre->clase != Token::Clase::Identificador) return false;
    ++j;
    const Token* luego = Siguiente(t, j);
    if (luego && luego->EsSimbolo("(")) {  // its columns
        int nivel = 0;
        for (; j < t.size(); ++j) {
            if (t[j].EsSimbolo("(")) ++nivel;
            else if (t[j].EsSimbolo(")") && --nivel == 0) break;
        }
        ++j;
        luego = Siguiente(t, j);
    }
    if (!luego || !luego->Es("AS")) return false;
    ++j;
    const Token* abre = Siguiente(t, j);
    return abre && abre->EsSimbolo("(");
}

// Cuts a script into statements. An IF's condition is a piece of its own (it ends where the
// statement it guards begins), and so are BEGIN and END of a block and ELSE.
std::vector<Tokens> Corta(const Tokens& todos, std::optional<Rechazo>& error) {
    std::vector<Tokens> piezas(1);
    int nivel = 0, casos = 0;
    bool vioSelect = false, vioSet = false, enCondicion = false;
    const Token* previo = nullptr;
    const Token* ultimo = nullptr;  // the last significant token of the script so far
    auto cierra = [&] {
        if (!piezas.back().empty()) piezas.emplace_back();
        vioSelect = vioSet = enCondicion = false;
        previo = nullptr;
    };
    auto sola = [&](const Token& t) {  // a piece of one keyword
        cierra();
        piezas.back().push_back(t);
        cierra();
    };
    for (size_t k = 0; k < todos.size(); ++k) {
        const Token& t = todos[k];
        if (!t.Significativo()) {
            piezas.back().push_back(t);
            continue;
        }
        const Token* antes = ultimo;
        ultimo = &t;
        if (nivel == 0) {
            if (t.EsSimbolo(";") || t.Es("GO")) { cierra(); continue; }
            if (t.Es("CASE")) ++casos;
            if (t.Es("END") && casos > 0) --casos;
            else if (t.Es("END") || (t.Es("ELSE") && casos == 0)) { sola(t); continue; }
            // WITH name AS (...): a statement of its own begins, after another or after IF's condition.
            const bool comunes = t.Es("WITH") && casos == 0 && AbreExpresionesComunes(todos, k);
            // ... but SQL Server asks the statement before it to end with ";".
            if (comunes && !enCondicion && antes && !antes->EsSimbolo(";") && !antes->Es("GO") && !antes->Es("BEGIN") &&
                !antes->Es("ELSE") && !error)
                error = Rechazo{319, QStringLiteral("Incorrect syntax near the keyword 'with'. If this statement is a common "
                                                    "table expression, an xmlnamespaces clause or a change tracking context "
                                                    "clause, the previous statement must be terminated with a semicolon.")};
            if (enCondicion ? (EsInicio(t) || comunes) && casos == 0
                            : comunes || AbreSentencia(t, piezas.back(), previo, vioSelect, vioSet))
                cierra();
            if (t.Es("BEGIN")) {
                size_t j = k + 1;
                const Token* luego = Siguiente(todos, j);
                if (luego && (luego->Es("TRY") || luego->Es("CATCH"))) {  // refused, as a piece of its own
                    cierra();
                    for (; k <= j; ++k) piezas.back().push_back(todos[k]);
                    --k;
                    cierra();
                    continue;
                }
                const bool transaccion = luego && (luego->Nombre().startsWith(QLatin1String("TRAN"), Qt::CaseInsensitive) ||
                                                   luego->Es("DISTRIBUTED"));
                if (!transaccion && !EmpiezaCon(piezas.back(), "CREATE")) { sola(t); continue; }  // a block
            }
            if (t.Es("SELECT") || t.Es("VALUES")) vioSelect = true;
            if (t.Es("SET")) vioSet = true;
            if (t.Es("IF") && piezas.back().empty()) enCondicion = true;
        }
        piezas.back().push_back(t);
        previo = &t;
        if (t.EsSimbolo("(")) ++nivel;
        if (t.EsSimbolo(")") && nivel > 0) --nivel;
    }
    // Blanks and comments between statements are no statement.
    std::erase_if(piezas, [](const Tokens& p) {
        return std::none_of(p.begin(), p.end(), [](const Token& k) { return k.Significativo(); });
    });
    return piezas;
}

QStringList Palabras(const Tokens& t, int n) {
    QStringList r;
    for (size_t i = 0; const Token* p = Siguiente(t, i); ++i) {
        r << (p->clase == Token::Clase::Texto ? p->texto.mid(1, p->texto.size() - 2) : p->Nombre()).toUpper();
        if (r.size() == n) break;
    }
    return r;
}

// The nesting SQL Server would refuse to compile, looked for before anything runs so that
// no rule walks deeper than the limits.
}  // namespace

namespace {

const QString kMuyAnidada = QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query or "
                                           "break it up into smaller queries.");

// The sizes SQL Server would refuse to compile, measured token by token as they are read: the
// depth of parentheses and of CASE, the longest chain of operators at one level (the engine
// evaluates one as deep as it is long: SQLite stops at a thousand) and the longest list at one
// level (an IN list, a select list, the rows of VALUES).
class Medidor {
public:
    std::optional<Rechazo> Pasa(Token::Clase clase, QStringView texto) {
        if (clase == Token::Clase::Espacio || clase == Token::Clase::Comentario) return std::nullopt;
        const bool simbolo = clase == Token::Clase::Simbolo, palabra = clase == Token::Clase::Identificador;
        Nivel& n = niveles_[static_cast<size_t>(parentesis_)];
        if (simbolo && texto == u"(") {
            if (++parentesis_ > kMaxParentesis) return Rechazo{191, kMuyAnidada};
            niveles_[static_cast<size_t>(parentesis_)] = {};
        } else if (simbolo && texto == u")") {
            if (parentesis_ > 0) --parentesis_;
        } else if (simbolo && (texto == u"," || texto == u";")) {
            n.operadores = 0;
            if (texto == u";") n.elementos = 0;
            else if (++n.elementos > kMaxLista)
                return Rechazo{8623, QStringLiteral("The query processor ran out of internal resources and could not "
                                                    "produce a query plan. This is a rare event and only expected for "
                                                    "extremely complex queries or queries that reference a very large "
                                                    "number of tables or partitions. Please simplify the query. If you "
                                                    "believe you have received this message in error, contact Customer "
                                                    "Support Services for more information.")};
        } else if ((simbolo && Operador(texto)) || (palabra && (EsPalabra(texto, "AND") || EsPalabra(texto, "OR")))) {
            if (++n.operadores > kMaxOperadores) return Rechazo{191, kMuyAnidada};
        } else if (palabra && Clausula(texto)) {
            n = {};
        }
        if (palabra && EsPalabra(texto, "CASE") && ++casos_ > kMaxCasos)
            return Rechazo{125, QStringLiteral("Case expressions may only be nested to level %1.").arg(kMaxCasos)};
        if (palabra && EsPalabra(texto, "END") && casos_ > 0) --casos_;
        return std::nullopt;
    }

private:
    static constexpr int kMaxOperadores = 1000;
    static constexpr int kMaxLista = 32767;
    static bool Operador(QStringView t) {
        for (const char16_t* o : {u"+", u"-", u"*", u"/", u"%", u"&", u"|", u"^", u"||"})
            if (t == o) return true;
        return false;
    }
    // Where an expression or a list of the statement ends and another begins.
    static bool Clausula(QStringView t) {
        for (const char* c : {"SELECT", "FROM", "WHERE", "SET", "VALUES", "ON", "WHEN", "THEN", "ELSE", "GROUP", "ORDER",
                              "HAVING", "UNION", "EXCEPT", "INTERSECT", "INSERT", "UPDATE", "DELETE", "INTO", "BY", "GO"})
            if (EsPalabra(t, c)) return true;
        return false;
    }
    struct Nivel {
        int operadores = 0, elementos = 0;
    };
    std::array<Nivel, kMaxParentesis + 1> niveles_{};
    int parentesis_ = 0, casos_ = 0;
};

}  // namespace

std::optional<Rechazo> AnidamientoExcesivo(const std::vector<Token>& t) {
    Medidor m;
    for (const Token& k : t)
        if (auto r = m.Pasa(k.clase, k.texto)) return r;
    return std::nullopt;
}

namespace {

// A number written with an exponent beyond a float's range: SQL Server refuses the batch while
// compiling it (SQLite would read it as an infinity and store that).
std::optional<Rechazo> NumeroFueraDeRango(const Tokens& t) {
    for (const Token& k : t) {
        if (k.clase != Token::Clase::Numero || !k.texto.contains(QLatin1Char('e'), Qt::CaseInsensitive)) continue;
        if (k.texto.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) continue;
        bool ok = false;
        if (const double v = k.texto.toDouble(&ok); !ok && std::isinf(v))
            return Rechazo{168, QStringLiteral("The floating point value '%1' is out of the range of computer representation (8 bytes).")
                                    .arg(k.texto)};
    }
    return std::nullopt;
}

// Variables: @@ names the engine answers; an @name was never declared (DECLARE is refused).
const char* const kGlobales[] = {"@@TRANCOUNT", "@@ROWCOUNT", "@@ERROR", "@@IDENTITY"};

std::optional<Rechazo> Variables(const Tokens& t) {
    for (const Token& k : t) {
        if (k.clase != Token::Clase::Identificador || !k.texto.startsWith(QLatin1Char('@'))) continue;
        if (!k.texto.startsWith(QLatin1String("@@")))
            return Rechazo{137, QStringLiteral("Must declare the scalar variable \"%1\".").arg(k.texto)};
        bool conocida = false;
        for (const char* g : kGlobales) conocida = conocida || k.Es(g);
        if (!conocida) return NoAdmitida(k.texto.toUpper());
    }
    return std::nullopt;
}

// Conversions that take a type as their first argument or after AS, which SQLite would read as a
// column or a syntax error: functions the engine does not have.
std::optional<Rechazo> ConversionesSinFuncion(const Tokens& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].clase != Token::Clase::Identificador) continue;
        if (!t[i].Es("TRY_CONVERT") && !t[i].Es("TRY_CAST") && !t[i].Es("TRY_PARSE") && !t[i].Es("PARSE")) continue;
        size_t j = i + 1;
        const Token* abre = Siguiente(t, j);
        if (abre && abre->EsSimbolo("("))
            return Rechazo{195, QStringLiteral("'%1' is not a recognized built-in function name.").arg(t[i].texto)};
    }
    return std::nullopt;
}

// SET options: those that change nothing the engine computes are let through, XACT_ABORT is
// kept by the engine, and those that would change results it does not reproduce are refused.
Sentencia OpcionSet(const Tokens& t, const QString& original) {
    Sentencia s;
    s.original = original;
    s.clase = Sentencia::Clase::Omitida;
    QStringList w;
    std::vector<bool> coma;  // whether a comma follows word i
    for (size_t i = 0; const Token* p = Siguiente(t, i); ++i) {
        if (p->EsSimbolo(",")) {
            if (!coma.empty()) coma.back() = true;
            continue;
        }
        w << (p->clase == Token::Clase::Texto ? p->texto.mid(1, p->texto.size() - 2) : p->Nombre()).toUpper();
        coma.push_back(false);
    }
    w.removeFirst();  // SET
    coma.erase(coma.begin());
    if (w.isEmpty()) {
        s.clase = Sentencia::Clase::Rechazada;
        s.rechazo = {102, QStringLiteral("Incorrect syntax near 'SET'.")};
        return s;
    }
    const QString primera = w.value(0);
    if (primera == QLatin1String("TRANSACTION")) return s;
    if (primera == QLatin1String("IDENTITY_INSERT")) {
        // SET IDENTITY_INSERT [db.][dbo.]table ON | OFF: kept by the engine, for that table.
        const QString valor = w.last();
        if (w.size() < 3 || (valor != QLatin1String("ON") && valor != QLatin1String("OFF"))) {
            s.clase = Sentencia::Clase::Rechazada;
            s.rechazo = {102, QStringLiteral("Incorrect syntax near '%1'.").arg(valor)};
            return s;
        }
        s.clase = Sentencia::Clase::Opcion;
        s.sql = primera;
        s.destino = w.at(w.size() - 2);
        s.activa = valor == QLatin1String("ON");
        return s;
    }
    if (primera == QLatin1String("STATISTICS")) {
        if (w.last() == QLatin1String("OFF") || w.value(1) == QLatin1String("IO") || w.value(1) == QLatin1String("TIME")) return s;
        s.clase = Sentencia::Clase::Rechazada;
        s.rechazo = NoAdmitida(QStringLiteral("SET STATISTICS ") + w.value(1));
        return s;
    }
    // Option names (several joined by commas) and the value they take.
    QStringList nombres;
    qsizetype i = 0;
    for (; i < w.size(); ++i) {
        nombres << w.at(i);
        if (!coma[static_cast<size_t>(i)]) break;
    }
    const QString valor = w.value(i + 1);
    struct Permitida {
        const char* nombre;
        const char* valor;  // "*": any
    };
    static const Permitida kPermitidas[] = {
        // ANSI_PADDING OFF only changes how columns made while it is off store trailing blanks, and
        // scripts written by the server's tools end with it.
        {"NOCOUNT", "*"}, {"XACT_ABORT", "*"}, {"ANSI_NULLS", "ON"}, {"ANSI_PADDING", "*"}, {"ANSI_WARNINGS", "ON"},
        {"ARITHABORT", "*"}, {"ARITHIGNORE", "OFF"}, {"CONCAT_NULL_YIELDS_NULL", "ON"}, {"QUOTED_IDENTIFIER", "ON"},
        {"NUMERIC_ROUNDABORT", "OFF"}, {"ANSI_NULL_DFLT_ON", "ON"}, {"ANSI_NULL_DFLT_OFF", "OFF"},
        {"IMPLICIT_TRANSACTIONS", "OFF"}, {"CURSOR_CLOSE_ON_COMMIT", "*"}, {"DEADLOCK_PRIORITY", "*"},
        {"LOCK_TIMEOUT", "*"}, {"TEXTSIZE", "*"}, {"DATEFIRST", "*"}, {"DATEFORMAT", "DMY"}, {"ROWCOUNT", "0"},
        {"FMTONLY", "OFF"}, {"NOEXEC", "OFF"}, {"PARSEONLY", "OFF"}, {"SHOWPLAN_ALL", "OFF"}, {"SHOWPLAN_TEXT", "OFF"},
        {"SHOWPLAN_XML", "OFF"}, {"FORCEPLAN", "*"}, {"NO_BROWSETABLE", "*"}, {"CONTEXT_INFO", "*"},
        {"QUERY_GOVERNOR_COST_LIMIT", "*"}, {"LANGUAGE", "SPANISH"}};
    for (const QString& n : nombres) {
        bool permitida = false;
        for (const Permitida& p : kPermitidas) {
            if (n != QLatin1String(p.nombre)) continue;
            const QString v = QLatin1String(p.valor);
            // Spanish, as the suite's logins read dates (day first).
            permitida = v == QLatin1String("*") || valor == v ||
                        (v == QLatin1String("SPANISH") && valor.startsWith(QStringLiteral("ESPA")));
        }
        if (!permitida) {
            s.clase = Sentencia::Clase::Rechazada;
            s.rechazo = NoAdmitida(QStringLiteral("SET %1 %2").arg(n, valor));
            return s;
        }
        if (n == QLatin1String("XACT_ABORT")) {
            s.clase = Sentencia::Clase::Opcion;
            s.sql = n;
            s.activa = valor == QLatin1String("ON");
        }
    }
    return s;
}

// A statement that is not IF, ELSE, BEGIN or END: what kind it is (it is translated later).
Sentencia Clasifica(const Tokens& t) {
    Sentencia s;
    s.original = Une(t).trimmed();
    s.tokens = t;
    const QStringList p = Palabras(t, 3);
    const QString a = p.value(0), b = p.value(1);
    const bool tran = b.startsWith(QLatin1String("TRAN")) || b.isEmpty() || b == QLatin1String("WORK");
    if (a == QLatin1String("BEGIN") && b.startsWith(QLatin1String("TRAN"))) s.clase = Sentencia::Clase::Inicia;
    else if (a == QLatin1String("COMMIT") && tran) s.clase = Sentencia::Clase::Confirma;
    else if (a == QLatin1String("ROLLBACK") && tran) s.clase = Sentencia::Clase::Deshace;
    else if (a == QLatin1String("SET") && !b.startsWith(QLatin1Char('@'))) return OpcionSet(t, s.original);
    else if (a == QLatin1String("PRINT")) s.clase = Sentencia::Clase::Omitida;  // a message to nobody
    else if (a == QLatin1String("EXEC") || a == QLatin1String("EXECUTE")) {
        s.clase = Sentencia::Clase::Procedimiento;
        s.sql = b;
    } else if (a == QLatin1String("BEGIN") || a == QLatin1String("DECLARE") || a == QLatin1String("WHILE") ||
               a == QLatin1String("USE") || a == QLatin1String("RETURN") || a == QLatin1String("RAISERROR") ||
               a == QLatin1String("THROW") || a == QLatin1String("GOTO") || a == QLatin1String("WAITFOR") ||
               a == QLatin1String("MERGE") ||
               ((a == QLatin1String("CREATE") || a == QLatin1String("ALTER")) &&
                (b.startsWith(QLatin1String("PROC")) || b == QLatin1String("FUNCTION") || b == QLatin1String("TRIGGER")))) {
        s.clase = Sentencia::Clase::Rechazada;
        s.rechazo = NoAdmitida(a == QLatin1String("CREATE") || a == QLatin1String("ALTER") || a == QLatin1String("BEGIN")
                                   ? a + QLatin1Char(' ') + b : a);
    }
    return s;
}

// Reads the statements of the pieces into a tree: IF with its statement or block and its
// ELSE, BEGIN...END blocks. Fails (with SQL Server's error) on what the server would not
// compile.
class Lector {
public:
    explicit Lector(const std::vector<Tokens>& piezas) : piezas_(piezas) {}

    std::vector<Sentencia> Todas() {
        std::vector<Sentencia> r;
        while (!error_ && i_ < piezas_.size()) {
            if (Primera() == QLatin1String("END") || Primera() == QLatin1String("ELSE")) {
                error_ = CercaDeClave(Primera());
                break;
            }
            r.push_back(Una(0));
        }
        return r;
    }
    const std::optional<Rechazo>& Error() const { return error_; }

private:
    QString Primera() const { return Palabras(piezas_[i_], 1).value(0); }

    // The statement at the current piece, at block depth `d`.
    Sentencia Una(int d) {
        if (d > kMaxBloques) {
            error_ = Rechazo{191, QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query "
                                                 "or break it up into smaller queries.")};
            return {};
        }
        const Tokens& t = piezas_[i_++];
        const QStringList p = Palabras(t, 2);
        if (p.value(0) == QLatin1String("BEGIN") && p.size() == 1) {
            Sentencia b;
            b.clase = Sentencia::Clase::Bloque;
            while (!error_ && i_ < piezas_.size() && Primera() != QLatin1String("END")) {
                if (Primera() == QLatin1String("ELSE")) error_ = CercaDeClave(Primera());
                else b.cuerpo.push_back(Una(d + 1));
            }
            if (!error_ && i_ >= piezas_.size()) error_ = Rechazo{102, QStringLiteral("Incorrect syntax near 'BEGIN'.")};
            ++i_;  // END
            return b;
        }
        if (p.value(0) != QLatin1String("IF")) return Clasifica(t);
        Sentencia si;
        si.clase = Sentencia::Clase::Si;
        size_t k = 0;
        Siguiente(t, k);  // IF
        si.tokens = Tokens(t.begin() + static_cast<long>(k) + 1, t.end());
        si.original = Une(si.tokens).trimmed();
        if (si.original.isEmpty() || i_ >= piezas_.size() || Primera() == QLatin1String("END") ||
            Primera() == QLatin1String("ELSE")) {
            if (!error_) error_ = i_ < piezas_.size() ? CercaDeClave(Primera())
                                                       : Rechazo{102, QStringLiteral("Incorrect syntax near '%1'.").arg(si.original)};
            return si;
        }
        si.cuerpo.push_back(Una(d + 1));
        if (!error_ && i_ < piezas_.size() && Primera() == QLatin1String("ELSE")) {
            ++i_;
            if (i_ >= piezas_.size() || Primera() == QLatin1String("END") || Primera() == QLatin1String("ELSE")) {
                error_ = i_ < piezas_.size() ? CercaDeClave(Primera()) : Rechazo{102, QStringLiteral("Incorrect syntax near 'ELSE'.")};
                return si;
            }
            si.sino.push_back(Una(d + 1));
        }
        return si;
    }

    const std::vector<Tokens>& piezas_;
    size_t i_ = 0;
    std::optional<Rechazo> error_;
};

// What SQL Server refuses while reading a batch, looked for before the batch is cut into
// tokens and without keeping them, so that a statement of megabytes is refused in constant
// memory: a quote, a bracket or a comment the text ends inside; SQLite's parameter markers
// (":name", "?", "$name": no T-SQL; "$5" is money); sizes past what the server compiles.
std::optional<Rechazo> Lectura(const QString& sql) {
    Medidor medidor;
    const auto cerca = [](QStringView texto) {
        return Rechazo{102, QStringLiteral("Incorrect syntax near '%1'.").arg(texto)};
    };
    for (qsizetype i = 0; i < sql.size();) {
        const Pieza p = LeePieza(sql, i);
        const QStringView texto = QStringView(sql).mid(p.inicio, p.fin - p.inicio);
        i = p.fin;
        if (p.abierta && p.clase == Token::Clase::Comentario)
            return Rechazo{113, QStringLiteral("Missing end comment mark '*/'.")};
        if (p.abierta)
            return Rechazo{105, QStringLiteral("Unclosed quotation mark after the character string '%1'.").arg(texto.mid(1))};
        if (p.clase == Token::Clase::Simbolo && (texto == u"?" || texto == u":")) return cerca(texto);
        if (p.clase == Token::Clase::Simbolo && texto == u"$") {
            const Pieza luego = i < sql.size() ? LeePieza(sql, i) : Pieza{Token::Clase::Espacio, i, i};
            if (luego.clase != Token::Clase::Numero || luego.inicio != i)
                return cerca(QStringView(sql).mid(p.inicio, luego.clase == Token::Clase::Identificador ? luego.fin - p.inicio : 1));
        }
        if (auto r = medidor.Pasa(p.clase, texto)) return r;
    }
    return std::nullopt;
}

// The first statement refused while reading, looked for through the blocks (no deeper than
// the limit the reading enforced).
const Sentencia* PrimeraRechazada(const std::vector<Sentencia>& ss) {
    for (const Sentencia& s : ss) {
        if (s.clase == Sentencia::Clase::Rechazada) return &s;
        if (const Sentencia* r = PrimeraRechazada(s.cuerpo)) return r;
        if (const Sentencia* r = PrimeraRechazada(s.sino)) return r;
    }
    return nullptr;
}

}  // namespace

bool Token::Es(const char* palabra) const { return clase == Clase::Identificador && EsPalabra(texto, palabra); }

QString Token::Nombre() const {
    if (clase == Clase::Identificador && texto.size() >= 2 &&
        ((texto.front() == '[' && texto.back() == ']') || (texto.front() == '"' && texto.back() == '"')))
        return texto.mid(1, texto.size() - 2);
    return texto;
}


std::vector<Token> Tokeniza(const QString& s) {
    Tokens r;
    for (qsizetype i = 0; i < s.size();) {
        const Pieza p = LeePieza(s, i);
        r.push_back({p.clase, s.mid(p.inicio, p.fin - p.inicio)});
        i = p.fin;
    }
    return r;
}

std::vector<Token> MonedasEscritas(std::vector<Token> t) {
    const auto escrita = [&](size_t i) {
        return t[i].EsSimbolo("$") && i + 1 < t.size() && t[i + 1].clase == Token::Clase::Numero;
    };
    if (std::none_of(t.begin(), t.end(), [](const Token& k) { return k.EsSimbolo("$"); })) return t;
    Tokens r;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!escrita(i)) {
            r.push_back(std::move(t[i]));
            continue;
        }
        for (Token& k : Tokeniza(QStringLiteral("CAST(%1 AS MONEY)").arg(t[i + 1].texto))) r.push_back(std::move(k));
        ++i;
    }
    return r;
}

QString Une(const std::vector<Token>& tokens) {
    QString r;
    for (const Token& t : tokens) r += t.texto;
    return r;
}

std::vector<Sentencia> LeeScript(const QString& sql) {
    auto rechazada = [](Rechazo r) {
        Sentencia s;
        s.clase = Sentencia::Clase::Rechazada;
        s.rechazo = std::move(r);
        return std::vector<Sentencia>{std::move(s)};
    };
    if (auto r = Lectura(sql)) return rechazada(*r);
    const Tokens todos = Tokeniza(sql);
    std::optional<Rechazo> corte;
    const std::vector<Tokens> piezas = Corta(todos, corte);
    if (corte) return rechazada(*corte);
    Lector lector(piezas);
    std::vector<Sentencia> r = lector.Todas();
    if (const Sentencia* x = PrimeraRechazada(r)) return rechazada(x->rechazo);
    if (lector.Error()) return rechazada(*lector.Error());
    if (auto x = Variables(todos)) return rechazada(*x);
    if (auto x = ConversionesSinFuncion(todos)) return rechazada(*x);
    if (auto x = NumeroFueraDeRango(todos)) return rechazada(*x);
    return r;
}

}  // namespace kv::ado::sqlite
