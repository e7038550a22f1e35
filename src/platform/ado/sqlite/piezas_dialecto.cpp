// Walking a statement's tokens, the tables it names and the class of its operands: what the
// dialect's rules need to decide "+" (join or add), "/" (whole or exact), a quoted date (a
// date or a text) and the type SQL Server would give an expression (money or a number).
#include "platform/ado/sqlite/piezas_dialecto.h"

namespace kv::ado::sqlite::piezas {

size_t Sig(const Tokens& t, size_t i) {
    while (i < t.size() && !t[i].Significativo()) ++i;
    return i;
}
long Ant(const Tokens& t, long i) {
    while (i >= 0 && !t[static_cast<size_t>(i)].Significativo()) --i;
    return i;
}

// The index of the parenthesis that closes the one at i (t.size() when none does).
size_t Cierre(const Tokens& t, size_t i) {
    int nivel = 0;
    for (size_t j = i; j < t.size(); ++j) {
        if (t[j].EsSimbolo("(")) ++nivel;
        else if (t[j].EsSimbolo(")") && --nivel == 0) return j;
    }
    return t.size();
}
long Apertura(const Tokens& t, long i) {
    int nivel = 0;
    for (long j = i; j >= 0; --j) {
        if (t[static_cast<size_t>(j)].EsSimbolo(")")) ++nivel;
        else if (t[static_cast<size_t>(j)].EsSimbolo("(") && --nivel == 0) return j;
    }
    return -1;
}

Tokens Tramo(const Tokens& t, size_t desde, size_t hasta) {
    return Tokens(t.begin() + static_cast<long>(desde), t.begin() + static_cast<long>(std::min(hasta, t.size())));
}

// Arguments of a call whose "(" is at i, split at the commas of its own level.
std::vector<Tokens> Argumentos(const Tokens& t, size_t i, size_t fin) {
    std::vector<Tokens> r(1);
    int nivel = 0;
    for (size_t j = i + 1; j < fin; ++j) {
        if (t[j].EsSimbolo("(")) ++nivel;
        if (t[j].EsSimbolo(")")) --nivel;
        if (nivel == 0 && t[j].EsSimbolo(",")) { r.emplace_back(); continue; }
        r.back().push_back(t[j]);
    }
    return r;
}

std::vector<int> Niveles(const Tokens& t) {
    std::vector<int> n(t.size());
    int nivel = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].EsSimbolo(")")) --nivel;
        n[i] = nivel;
        if (t[i].EsSimbolo("(")) ++nivel;
    }
    return n;
}

bool EsClave(const Token& k) {
    static const char* const kClaves[] = {"WHERE", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "JOIN", "ON",
                                          "GROUP", "ORDER", "HAVING", "SET", "UNION", "VALUES", "SELECT",
                                          "OUTER", "LIMIT", "AND", "OR", "FROM", "WITH", "DEFAULT"};
    for (const char* c : kClaves) if (k.Es(c)) return true;
    return false;
}

Tablas LeeTablas(const Tokens& t) {
    Tablas r;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!(t[i].Es("FROM") || t[i].Es("JOIN") || t[i].Es("UPDATE") || t[i].Es("INTO"))) continue;
        size_t j = Sig(t, i + 1);
        while (j < t.size() && t[j].clase == C::Identificador && !EsClave(t[j])) {
            QString nombre = t[j].Nombre();
            while (j + 2 < t.size() && t[j + 1].EsSimbolo(".") && t[j + 2].clase == C::Identificador) {
                j += 2;
                nombre = t[j].Nombre();
            }
            r.todas << nombre;
            r.alias.insert(nombre.toUpper(), nombre);
            j = Sig(t, j + 1);
            if (j < t.size() && t[j].Es("AS")) j = Sig(t, j + 1);
            if (j < t.size() && t[j].clase == C::Identificador && !EsClave(t[j])) {
                r.alias.insert(t[j].Nombre().toUpper(), nombre);
                j = Sig(t, j + 1);
            }
            if (j >= t.size() || !t[j].EsSimbolo(",") || !t[i].Es("FROM")) break;
            j = Sig(t, j + 1);
        }
    }
    return r;
}

int TipoFuncion(const Tokens& t, size_t nombre, const Tablas& tb, const ContextoDialecto& cx);

// The class of the operand starting at i (reading rightwards).
int TipoDesde(const Tokens& t, size_t i, const Tablas& tb, const ContextoDialecto& cx) {
    i = Sig(t, i);
    if (i >= t.size()) return clase::Desconocida;
    const Token& k = t[i];
    if (k.clase == C::Texto) return clase::Texto;
    if (k.clase == C::Numero)
        return k.texto.contains(QLatin1Char('.')) || k.texto.contains(QLatin1Char('e'), Qt::CaseInsensitive)
                   ? clase::Numero : clase::Entero;
    if (k.EsSimbolo("(")) return t[Sig(t, i + 1)].Es("SELECT") ? TipoDesde(t, Sig(t, Sig(t, i + 1) + 1), tb, cx)
                                                               : TipoDesde(t, i + 1, tb, cx);
    if (k.clase != C::Identificador) return clase::Desconocida;
    const size_t p = Sig(t, i + 1);
    if (p < t.size() && t[p].EsSimbolo("(")) return TipoFuncion(t, i, tb, cx);
    if (p + 1 < t.size() && t[p].EsSimbolo(".") && t[p + 1].clase == C::Identificador) {
        const QString tabla = tb.alias.value(k.Nombre().toUpper(), k.Nombre());
        return cx.claseColumna ? cx.claseColumna({tabla}, t[p + 1].Nombre()) : clase::Desconocida;
    }
    return cx.claseColumna ? cx.claseColumna(tb.todas, k.Nombre()) : clase::Desconocida;
}

namespace {

// What a function gives back: a text, a whole number, a date, or the class of one of its
// arguments (of the first; of the second for IIF).
const char* const kFuncionesTexto[] = {"LTRIM", "RTRIM", "TRIM", "SUBSTRING", "SUBSTR", "UPPER", "LOWER",
                                       "REPLICATE", "SPACE", "STR", "REPLACE", "KV_FECHATEXTO", "CHAR",
                                       "KV_IZQUIERDA", "KV_DERECHA", "STUFF"};
const char* const kFuncionesEnteras[] = {"COUNT", "LEN", "CHARINDEX", "YEAR", "MONTH", "DAY",
                                         "DATEDIFF", "DATEPART", "ISDATE"};
const char* const kFuncionesFecha[] = {"GETDATE", "DATEADD"};
const char* const kFuncionesComoArgumento[] = {"IFNULL", "COALESCE", "MAX", "MIN", "NULLIF", "SUM", "AVG", "ABS",
                                               "ROUND", "FLOOR", "CEILING", "KV_SUMAMONEDA"};

template <size_t N>
bool EsUna(const Token& k, const char* const (&lista)[N]) {
    for (const char* f : lista)
        if (k.Es(f)) return true;
    return false;
}

// The class of the type named in CAST(x AS type).
int ClaseTipo(const Token& tipo) {
    const QString n = tipo.Nombre().toUpper();
    if (n.contains(QLatin1String("CHAR")) || n.contains(QLatin1String("TEXT"))) return clase::Texto;
    if (n.contains(QLatin1String("INT")) || n == QLatin1String("BIT")) return clase::Entero;
    if (n.contains(QLatin1String("MONEY"))) return clase::Moneda;
    if (n.contains(QLatin1String("DATE")) || n.contains(QLatin1String("TIME"))) return clase::Fecha;
    return clase::Numero;
}

}  // namespace

int TipoFuncion(const Tokens& t, size_t nombre, const Tablas& tb, const ContextoDialecto& cx) {
    if (EsUna(t[nombre], kFuncionesTexto)) return clase::Texto;
    if (EsUna(t[nombre], kFuncionesEnteras)) return clase::Entero;
    if (EsUna(t[nombre], kFuncionesFecha)) return clase::Fecha;
    const size_t p = Sig(t, nombre + 1);
    if (EsUna(t[nombre], kFuncionesComoArgumento)) return TipoDesde(t, p + 1, tb, cx);
    if (t[nombre].Es("CAST")) {
        const long tipo = Ant(t, static_cast<long>(Cierre(t, p)) - 1);
        return tipo < 0 ? clase::Desconocida : ClaseTipo(t[static_cast<size_t>(tipo)]);
    }
    return clase::Desconocida;
}

// Where the operand that ends at e (reading leftwards) starts.
long InicioOperando(const Tokens& t, long e) {
    if (t[static_cast<size_t>(e)].EsSimbolo(")")) {
        const long a = Apertura(t, e);
        const long f = Ant(t, a - 1);
        return f >= 0 && t[static_cast<size_t>(f)].clase == C::Identificador && !EsClave(t[static_cast<size_t>(f)]) ? f : a;
    }
    long i = e;
    while (i >= 2 && t[static_cast<size_t>(i - 1)].EsSimbolo(".") && t[static_cast<size_t>(i - 2)].clase == C::Identificador) i -= 2;
    return i;
}

// Where the operand that starts at i (reading rightwards) ends.
size_t FinOperando(const Tokens& t, size_t i) {
    i = Sig(t, i);
    if (i >= t.size()) return i;
    if (t[i].EsSimbolo("(")) return Cierre(t, i);
    const size_t p = Sig(t, i + 1);
    if (t[i].clase == C::Identificador && p < t.size() && t[p].EsSimbolo("(")) return Cierre(t, p);
    while (i + 2 < t.size() && t[i + 1].EsSimbolo(".") && t[i + 2].clase == C::Identificador) i += 2;
    return i;
}


// ---- The class of a whole expression, as SQL Server types it

namespace {

bool EsOperador(const Token& k) {
    for (const char* op : {"+", "-", "*", "/", "%", "||"})
        if (k.EsSimbolo(op)) return true;
    return false;
}

// SQL Server's result of a binary operator by the classes of its sides: money keeps money
// with money and with whole numbers; any other number makes a number.
int Combina(int a, const Token& op, int b) {
    if (op.EsSimbolo("||")) return clase::Texto;
    if (a == clase::Texto || b == clase::Texto) return op.EsSimbolo("+") ? clase::Texto : clase::Desconocida;
    if (a == clase::Desconocida || b == clase::Desconocida) return clase::Desconocida;
    if (a == clase::Fecha || b == clase::Fecha)
        return a != b && (op.EsSimbolo("+") || op.EsSimbolo("-")) ? clase::Fecha : clase::Desconocida;
    const auto exacta = [](int c) { return c == clase::Entero || c == clase::Moneda; };
    if ((a == clase::Moneda || b == clase::Moneda) && exacta(a) && exacta(b)) return clase::Moneda;
    if (a == clase::Entero && b == clase::Entero) return clase::Entero;
    return clase::Numero;
}

// The results of CASE ... END together: money when every one is money or a whole number.
int CombinaResultados(const std::vector<int>& clases) {
    int r = clase::Desconocida;
    for (int c : clases) {
        if (c == clase::Desconocida) continue;  // NULL, or not known
        if (r == clase::Desconocida || r == c) r = c;
        else if ((r == clase::Moneda || r == clase::Entero) && (c == clase::Moneda || c == clase::Entero)) r = clase::Moneda;
        else if (r == clase::Texto || c == clase::Texto || r == clase::Fecha || c == clase::Fecha) return clase::Desconocida;
        else r = clase::Numero;
    }
    return r;
}

// The index of the END that closes the CASE at i (fin when none does).
size_t FinCaso(const Tokens& t, size_t i, size_t fin) {
    int casos = 0;
    for (size_t j = i; j < fin; ++j) {
        if (t[j].Es("CASE")) ++casos;
        else if (t[j].Es("END") && --casos == 0) return j;
    }
    return fin;
}

int ClaseOperando(const Tokens& t, size_t i, size_t fin, const Tablas& tb, const ContextoDialecto& cx, size_t& despues);

int ClaseCaso(const Tokens& t, size_t i, size_t fin, const Tablas& tb, const ContextoDialecto& cx) {
    std::vector<int> clases;
    const std::vector<int> n = Niveles(t);
    for (size_t j = i + 1; j < fin; ++j) {
        if (n[j] != n[i] || !(t[j].Es("THEN") || t[j].Es("ELSE"))) continue;
        size_t k = j + 1;
        for (int casos = 0; k < fin; ++k) {
            if (t[k].Es("CASE")) ++casos;
            if (t[k].Es("END") && casos > 0) { --casos; continue; }
            if (casos == 0 && n[k] == n[i] && (t[k].Es("WHEN") || t[k].Es("ELSE") || t[k].Es("END"))) break;
        }
        clases.push_back(ClaseExpresion(t, j + 1, k, tb, cx));
        j = k - 1;
    }
    return CombinaResultados(clases);
}

int ClaseLlamada(const Tokens& t, size_t nombre, size_t abre, size_t cierra, const Tablas& tb,
                 const ContextoDialecto& cx) {
    const std::vector<Tokens> args = Argumentos(t, abre, cierra);
    // The arguments are measured on their own tokens.
    const auto claseArg = [&](size_t k) {
        return k < args.size() ? ClaseExpresion(args[k], 0, args[k].size(), tb, cx) : clase::Desconocida;
    };
    const Token& f = t[nombre];
    if (f.Es("CAST")) {
        const long tipo = Ant(t, static_cast<long>(cierra) - 1);
        return tipo < 0 ? clase::Desconocida : ClaseTipo(t[static_cast<size_t>(tipo)]);
    }
    if (f.Es("IIF")) return CombinaResultados({claseArg(1), claseArg(2)});
    if (f.Es("IFNULL") || f.Es("COALESCE") || f.Es("ISNULL")) {
        std::vector<int> clases;
        for (size_t k = 0; k < args.size(); ++k) clases.push_back(claseArg(k));
        return clases.empty() || clases.front() == clase::Desconocida ? CombinaResultados(clases)
               : clases.front() == clase::Moneda ? CombinaResultados(clases) : clases.front();
    }
    if (EsUna(f, kFuncionesComoArgumento)) {
        // SUM(DISTINCT x) is typed like SUM(x).
        if (!args.empty() && !args[0].empty()) {
            Tokens a = args[0];
            const size_t d = Sig(a, 0);
            if (d < a.size() && (a[d].Es("DISTINCT") || a[d].Es("ALL"))) a.erase(a.begin(), a.begin() + static_cast<long>(d) + 1);
            return ClaseExpresion(a, 0, a.size(), tb, cx);
        }
        return clase::Desconocida;
    }
    return TipoFuncion(t, nombre, tb, cx);
}

int ClaseOperando(const Tokens& t, size_t i, size_t fin, const Tablas& tb, const ContextoDialecto& cx, size_t& despues) {
    i = Sig(t, i);
    despues = fin;
    if (i >= fin) return clase::Desconocida;
    const Token& k = t[i];
    if (k.EsSimbolo("-") || k.EsSimbolo("+")) return ClaseOperando(t, i + 1, fin, tb, cx, despues);
    if (k.clase == C::Texto || k.clase == C::Numero) {
        despues = i + 1;
        return TipoDesde(t, i, tb, cx);
    }
    if (k.EsSimbolo("(")) {
        const size_t c = std::min(Cierre(t, i), fin);
        despues = c + 1;
        const size_t s = Sig(t, i + 1);
        if (s < c && t[s].Es("SELECT")) {
            const std::vector<ItemSelect> items = ItemsSelect(t, s);
            return items.empty() || items[0].esEstrella ? clase::Desconocida
                                                        : ClaseExpresion(t, items[0].desde, items[0].hasta, tb, cx);
        }
        return ClaseExpresion(t, i + 1, c, tb, cx);
    }
    if (k.clase != C::Identificador) return clase::Desconocida;
    if (k.Es("CASE")) {
        const size_t e = FinCaso(t, i, fin);
        despues = e + 1;
        return ClaseCaso(t, i, e, tb, cx);
    }
    const size_t p = Sig(t, i + 1);
    if (p < fin && t[p].EsSimbolo("(")) {
        const size_t c = std::min(Cierre(t, p), fin);
        despues = c + 1;
        return ClaseLlamada(t, i, p, c, tb, cx);
    }
    despues = FinOperando(t, i) + 1;
    if (k.Es("NULL") || EsClave(k)) return clase::Desconocida;
    return TipoDesde(t, i, tb, cx);
}

}  // namespace

int ClaseExpresion(const Tokens& t, size_t desde, size_t hasta, const Tablas& tb, const ContextoDialecto& cx) {
    hasta = std::min(hasta, t.size());
    size_t sigue = desde;
    int r = ClaseOperando(t, desde, hasta, tb, cx, sigue);
    for (size_t op = Sig(t, sigue); op < hasta; op = Sig(t, sigue)) {
        // A comparison, COLLATE, IS NULL...: not an arithmetic expression.
        if (!EsOperador(t[op])) return clase::Desconocida;
        const int otra = ClaseOperando(t, op + 1, hasta, tb, cx, sigue);
        r = Combina(r, t[op], otra);
    }
    return r;
}

std::vector<ItemSelect> ItemsSelect(const Tokens& t, size_t s) {
    std::vector<ItemSelect> r;
    const std::vector<int> n = Niveles(t);
    size_t j = Sig(t, s + 1);
    if (j < t.size() && (t[j].Es("DISTINCT") || t[j].Es("ALL"))) j = Sig(t, j + 1);
    if (j < t.size() && t[j].Es("TOP")) {
        j = Sig(t, j + 1);
        if (j < t.size() && t[j].EsSimbolo("(")) j = Cierre(t, j);
        j = Sig(t, j + 1);
    }
    const auto fin = [&](size_t k) {
        if (n[k] < n[s]) return true;
        if (n[k] != n[s]) return false;
        for (const char* c : {"FROM", "INTO", "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "EXCEPT", "INTERSECT", "LIMIT"})
            if (t[k].Es(c)) return true;
        return t[k].EsSimbolo(";");
    };
    size_t desde = j;
    for (size_t k = j;; ++k) {
        const bool termina = k >= t.size() || fin(k);
        if (!termina && !(n[k] == n[s] && t[k].EsSimbolo(","))) continue;
        ItemSelect it;
        it.desde = Sig(t, desde);
        it.hasta = k;
        const long ultimo = Ant(t, static_cast<long>(k) - 1);
        if (ultimo >= static_cast<long>(it.desde)) {
            const size_t u = static_cast<size_t>(ultimo);
            const long previo = Ant(t, ultimo - 1);
            const Token* antes = previo >= static_cast<long>(it.desde) ? &t[static_cast<size_t>(previo)] : nullptr;
            if (t[u].EsSimbolo("*")) {
                it.esEstrella = true;
                if (antes && antes->EsSimbolo(".")) it.estrella = t[static_cast<size_t>(Ant(t, previo - 1))].Nombre();
            } else if (antes && antes->Es("AS") && (t[u].clase == C::Identificador || t[u].clase == C::Texto)) {
                it.nombre = t[u].clase == C::Texto ? t[u].texto.mid(1, t[u].texto.size() - 2) : t[u].Nombre();
                it.hasta = static_cast<size_t>(previo);
            } else if (antes && t[u].clase == C::Identificador && !EsClave(t[u]) && !t[u].Es("END") &&
                       (antes->clase == C::Identificador || antes->clase == C::Numero || antes->clase == C::Texto ||
                        antes->EsSimbolo(")")) && !antes->Es("CASE") && !antes->Es("ELSE") && !antes->Es("THEN")) {
                it.nombre = t[u].Nombre();  // "expression alias"
                it.hasta = static_cast<size_t>(previo) + 1;
            } else if (t[u].clase == C::Identificador && (!antes || antes->EsSimbolo("."))) {
                it.nombre = t[u].Nombre();  // a column keeps its name
            }
            r.push_back(it);
        }
        if (termina) break;
        desde = k + 1;
    }
    return r;
}

}  // namespace kv::ado::sqlite::piezas
