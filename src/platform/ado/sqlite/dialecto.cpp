// Tokens and scripts of SQL Server's dialect: where one statement ends and the next begins
// when nothing separates them, and what the transaction and SET statements mean here.
#include "platform/ado/sqlite/dialecto.h"

#include <optional>

namespace kv::ado::sqlite {

namespace {

bool EsLetra(QChar c) { return c.isLetter() || c == '_' || c == '@' || c == '#'; }
bool EsParteNombre(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '@' || c == '#' || c == '$'; }

// The end of a quoted run starting at i (the quote doubled inside stands for itself).
qsizetype FinCitado(const QString& s, qsizetype i, QChar cierre) {
    qsizetype j = i + 1;
    while (j < s.size()) {
        if (s.at(j) == cierre) {
            if (j + 1 < s.size() && s.at(j + 1) == cierre && cierre != ']') { j += 2; continue; }
            return j + 1;
        }
        ++j;
    }
    return s.size();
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

// Whether keyword k, at parenthesis depth 0, opens a new statement after the tokens of
// the current one.
bool AbreSentencia(const Token& k, const Tokens& actual, const Token* previo, bool vioSelect, bool vioSet) {
    if (!previo) return false;
    const bool trasOn = previo->Es("ON") || previo->Es("FOR") || previo->Es("AFTER") || previo->Es("OF");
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
    static const char* const kInicios[] = {"BEGIN", "COMMIT", "ROLLBACK", "IF", "CREATE", "DROP",
                                           "ALTER", "EXEC", "EXECUTE", "TRUNCATE", "DECLARE",
                                           "PRINT", "USE", "WHILE"};
    for (const char* p : kInicios)
        if (k.Es(p)) return !(k.Es("BEGIN") && EmpiezaCon(actual, "CREATE"));
    return false;
}

// Cuts a script into statements. An IF's condition is a piece of its own (it ends where its
// parenthesis closes), and so are BEGIN and END of a block.
std::vector<Tokens> Corta(const Tokens& todos) {
    std::vector<Tokens> piezas(1);
    int nivel = 0, casos = 0;
    bool vioSelect = false, vioSet = false, enCondicion = false;
    std::optional<Token> previo;
    auto cierra = [&] {
        if (!piezas.back().empty()) piezas.emplace_back();
        vioSelect = vioSet = enCondicion = false;
        previo.reset();
    };
    for (size_t k = 0; k < todos.size(); ++k) {
        const Token& t = todos[k];
        if (!t.Significativo()) {
            piezas.back().push_back(t);
            continue;
        }
        if (nivel == 0) {
            if (t.EsSimbolo(";") || t.Es("GO")) { cierra(); continue; }
            if (t.Es("CASE")) ++casos;
            if (t.Es("END") && casos > 0) --casos;
            else if (t.Es("END")) { cierra(); piezas.back().push_back(t); cierra(); continue; }
            if (AbreSentencia(t, piezas.back(), previo ? &*previo : nullptr, vioSelect, vioSet)) cierra();
            if (t.Es("BEGIN")) {
                size_t j = k + 1;
                const Token* luego = Siguiente(todos, j);
                if (!luego || !luego->Nombre().startsWith(QLatin1String("TRAN"), Qt::CaseInsensitive)) {
                    piezas.back().push_back(t);  // BEGIN of a block, a piece of its own
                    cierra();
                    continue;
                }
            }
            if (t.Es("SELECT") || t.Es("VALUES")) vioSelect = true;
            if (t.Es("SET")) vioSet = true;
            if (t.Es("IF")) enCondicion = true;
        }
        piezas.back().push_back(t);
        previo = t;
        if (t.EsSimbolo("(")) ++nivel;
        if (t.EsSimbolo(")") && nivel > 0 && --nivel == 0 && enCondicion) cierra();
    }
    if (piezas.back().empty()) piezas.pop_back();
    return piezas;
}

QStringList Palabras(const Tokens& t, int n) {
    QStringList r;
    for (size_t i = 0; const Token* p = Siguiente(t, i); ++i) {
        r << p->Nombre().toUpper();
        if (r.size() == n) break;
    }
    return r;
}

Sentencia Clasifica(const Tokens& t, const ContextoDialecto& contexto) {
    Sentencia s;
    s.original = Une(t).trimmed();
    const QStringList p = Palabras(t, 3);
    const QString a = p.value(0), b = p.value(1);
    const bool tran = b.startsWith(QLatin1String("TRAN")) || b.isEmpty() || b == QLatin1String("WORK");
    if (a == QLatin1String("BEGIN") && b.startsWith(QLatin1String("TRAN"))) s.clase = Sentencia::Clase::Inicia;
    else if (a == QLatin1String("COMMIT") && tran) s.clase = Sentencia::Clase::Confirma;
    else if (a == QLatin1String("ROLLBACK") && tran) s.clase = Sentencia::Clase::Deshace;
    else if (a == QLatin1String("SET") && !b.startsWith(QLatin1Char('@'))) s.clase = Sentencia::Clase::Omitida;
    else if (a == QLatin1String("EXEC") || a == QLatin1String("EXECUTE")) {
        s.clase = Sentencia::Clase::Procedimiento;
        s.sql = b;
    } else {
        s.sql = TraduceSentencia(Une(t), contexto, &s.clases);
    }
    return s;
}

}  // namespace

bool Token::Es(const char* palabra) const {
    return clase == Clase::Identificador && texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

QString Token::Nombre() const {
    if (clase == Clase::Identificador && texto.size() >= 2 &&
        ((texto.front() == '[' && texto.back() == ']') || (texto.front() == '"' && texto.back() == '"')))
        return texto.mid(1, texto.size() - 2);
    return texto;
}

std::vector<Token> Tokeniza(const QString& s) {
    Tokens r;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto agrega = [&](Token::Clase c, qsizetype fin) {
        r.push_back({c, s.mid(i, fin - i)});
        i = fin;
    };
    while (i < n) {
        const QChar c = s.at(i);
        const QChar d = i + 1 < n ? s.at(i + 1) : QChar();
        qsizetype j = i + 1;
        if (c.isSpace()) {
            while (j < n && s.at(j).isSpace()) ++j;
            agrega(Token::Clase::Espacio, j);
        } else if (c == '-' && d == '-') {
            while (j < n && s.at(j) != '\n') ++j;
            agrega(Token::Clase::Comentario, j);
        } else if (c == '/' && d == '*') {
            j = s.indexOf(QLatin1String("*/"), i + 2);
            agrega(Token::Clase::Comentario, j < 0 ? n : j + 2);
        } else if (c == '\'') {
            agrega(Token::Clase::Texto, FinCitado(s, i, '\''));
        } else if ((c == 'N' || c == 'n') && d == '\'') {
            ++i;  // N'..' is a text like any other here
            agrega(Token::Clase::Texto, FinCitado(s, i, '\''));
        } else if (c == '[' || c == '"') {
            agrega(Token::Clase::Identificador, FinCitado(s, i, c == '[' ? QChar(']') : QChar('"')));
        } else if (EsLetra(c)) {
            while (j < n && EsParteNombre(s.at(j))) ++j;
            agrega(Token::Clase::Identificador, j);
        } else if (c.isDigit() || (c == '.' && d.isDigit())) {
            while (j < n && (s.at(j).isDigit() || s.at(j) == '.')) ++j;
            if (j < n && (s.at(j) == 'e' || s.at(j) == 'E') && j + 1 < n &&
                (s.at(j + 1).isDigit() || ((s.at(j + 1) == '-' || s.at(j + 1) == '+') && j + 2 < n && s.at(j + 2).isDigit()))) {
                j += 2;
                while (j < n && s.at(j).isDigit()) ++j;
            }
            agrega(Token::Clase::Numero, j);
        } else {
            static const char* const kDobles[] = {"<>", "<=", ">=", "!=", "||", "==", "!<", "!>"};
            for (const char* op : kDobles)
                if (s.mid(i, 2) == QLatin1String(op)) j = i + 2;
            agrega(Token::Clase::Simbolo, j);
        }
    }
    return r;
}

QString Une(const std::vector<Token>& tokens) {
    QString r;
    for (const Token& t : tokens) r += t.texto;
    return r;
}

std::vector<Sentencia> TraduceScript(const QString& sql, const ContextoDialecto& contexto) {
    const std::vector<Tokens> piezas = Corta(Tokeniza(sql));
    std::vector<Sentencia> r;
    // Where the statements go: the script, or the body of an IF whose block is open.
    std::vector<std::vector<Sentencia>*> destino = {&r};
    std::vector<Sentencia*> pendientes;  // IFs waiting for their single statement
    for (const Tokens& t : piezas) {
        const QStringList p = Palabras(t, 2);
        if (p.isEmpty()) continue;
        if (p.value(0) == QLatin1String("END")) {
            if (destino.size() > 1) destino.pop_back();
            continue;
        }
        if (p.value(0) == QLatin1String("BEGIN") && p.size() == 1) {
            // A block: the IF waiting for a body takes all of it.
            if (!pendientes.empty()) {
                destino.push_back(&pendientes.back()->cuerpo);
                pendientes.pop_back();
            }
            continue;
        }
        Sentencia s;
        if (p.value(0) == QLatin1String("IF")) {
            s.clase = Sentencia::Clase::Si;
            s.original = Une(t).trimmed();
            Tokens cond;
            size_t i = 0;
            Siguiente(t, i);  // IF
            for (++i; const Token* k = Siguiente(t, i); ++i) {
                if (k->Es("NOT") && cond.empty()) { s.negada = true; continue; }
                cond.push_back(*k);
                cond.push_back({Token::Clase::Espacio, QStringLiteral(" ")});
            }
            s.sql = QStringLiteral("SELECT ") + TraduceSentencia(Une(cond), contexto);
        } else {
            s = Clasifica(t, contexto);
        }
        std::vector<Sentencia>& aqui = *destino.back();
        if (!pendientes.empty()) {
            Sentencia* si = pendientes.back();
            pendientes.pop_back();
            si->cuerpo.push_back(std::move(s));
            if (si->cuerpo.back().clase == Sentencia::Clase::Si) pendientes.push_back(&si->cuerpo.back());
            continue;
        }
        aqui.push_back(std::move(s));
        if (aqui.back().clase == Sentencia::Clase::Si) pendientes.push_back(&aqui.back());
    }
    return r;
}

}  // namespace kv::ado::sqlite
