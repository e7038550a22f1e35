// The rules that turn one statement of SQL Server's dialect into SQLite's. Each works on
// tokens, so nothing inside a quoted text is ever touched. Where SQLite would accept the
// SQL Server form but silently compute something else (a comparison for "alias = expr",
// a sum for "+" of texts, a text comparison for a day-first date) the rule is essential.
#include "platform/ado/sqlite/dialecto.h"

#include "platform/ado/sqlite/fechas_sql.h"

#include <QHash>

namespace kv::ado::sqlite {

namespace {

using Tokens = std::vector<Token>;
using C = Token::Clase;

Token Tk(C c, const QString& s) { return {c, s}; }
const Token kBlanco{C::Espacio, QStringLiteral(" ")};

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

// with(nolock), WITH (NOLOCK, ROWLOCK): locking hints mean nothing to SQLite.
Tokens QuitaSugerencias(const Tokens& t) {
    static const char* const kSugerencias[] = {"NOLOCK", "READUNCOMMITTED", "ROWLOCK", "UPDLOCK", "HOLDLOCK",
                                               "NOWAIT", "READPAST", "TABLOCK", "TABLOCKX", "PAGLOCK", "XLOCK"};
    auto esSugerencia = [](const Token& k) {
        for (const char* s : kSugerencias) if (k.Es(s)) return true;
        return false;
    };
    Tokens r;
    for (size_t i = 0; i < t.size(); ++i) {
        const size_t p = t[i].Es("WITH") ? Sig(t, i + 1) : i;
        if (p < t.size() && t[p].EsSimbolo("(")) {
            const size_t fin = Cierre(t, p);
            bool todas = fin < t.size() && fin > p + 1;
            for (size_t j = p + 1; j < fin && todas; ++j)
                todas = !t[j].Significativo() || t[j].EsSimbolo(",") || esSugerencia(t[j]);
            if (todas && (t[i].Es("WITH") || esSugerencia(t[Sig(t, p + 1)]))) {
                r.push_back(kBlanco);
                i = fin;
                continue;
            }
        }
        r.push_back(t[i]);
    }
    return r;
}

// Names of several parts: "dbo" goes; a database before it is the open file, or another
// file of the folder attached under its name; a server before that is dropped.
Tokens Nombres(const Tokens& t, const ContextoDialecto& cx) {
    Tokens r;
    for (size_t i = 0; i < t.size(); ++i) {
        const bool inicio = (t[i].clase == C::Identificador || t[i].EsSimbolo(".")) &&
                            (r.empty() || !r.back().EsSimbolo("."));
        if (!inicio) { r.push_back(t[i]); continue; }
        QList<Token> partes;
        size_t j = i;
        bool espera = t[i].clase == C::Identificador;
        if (!espera) partes.push_back(Tk(C::Identificador, {}));
        for (; j < t.size(); ++j) {
            if (espera && t[j].clase == C::Identificador) { partes.push_back(t[j]); espera = false; }
            else if (t[j].EsSimbolo(".")) {
                if (espera) partes.push_back(Tk(C::Identificador, {}));  // DB..T
                espera = true;
            } else break;
        }
        if (espera) partes.push_back(Tk(C::Identificador, {}));
        long dbo = -1;
        for (long k = 0; k + 1 < partes.size(); ++k)
            if (partes[k].Es("dbo") || (partes[k].texto.isEmpty() && k > 0)) { dbo = k; break; }
        if (dbo >= 1 || dbo == 0) {
            QList<Token> nuevas = partes.mid(dbo + 1);
            if (dbo >= 1) {
                const QString esquema = cx.esquemaDeBase ? cx.esquemaDeBase(partes[dbo - 1].Nombre()) : QString();
                if (esquema.isNull()) nuevas.prepend(partes[dbo - 1]);
                else if (!esquema.isEmpty()) nuevas.prepend(Tk(C::Identificador, esquema));
            }
            partes = nuevas;
        }
        for (qsizetype k = 0; k < partes.size(); ++k) {
            if (k > 0) r.push_back(Tk(C::Simbolo, QStringLiteral(".")));
            if (!partes[k].texto.isEmpty()) r.push_back(partes[k]);
        }
        i = j - 1;
    }
    return r;
}

// ISNULL( is IFNULL( (ISNULL is an operator in SQLite); the date part of DATEADD and its
// kind becomes a quoted name for the registered functions.
Tokens Funciones(Tokens t) {
    for (size_t i = 0; i < t.size(); ++i) {
        const size_t p = Sig(t, i + 1);
        if (t[i].clase != C::Identificador || p >= t.size() || !t[p].EsSimbolo("(")) continue;
        if (t[i].Es("ISNULL")) t[i].texto = QStringLiteral("IFNULL");
        if (t[i].Es("DATEADD") || t[i].Es("DATEDIFF") || t[i].Es("DATEPART")) {
            const size_t a = Sig(t, p + 1);
            if (a < t.size() && t[a].clase == C::Identificador) t[a] = Tk(C::Texto, "'" + t[a].texto + "'");
        }
    }
    return t;
}

Tokens TraduceConversiones(const Tokens& t);

// CONVERT(type, x[, style]) and CAST(x AS type) as SQLite computes the same value.
QString Convierte(const QString& tipoSql, const QString& x, const QString& estilo) {
    const QString tipo = tipoSql.trimmed().toUpper();
    const QString base = tipo.section(QLatin1Char('('), 0, 0).trimmed();
    const QString args = tipo.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
    if (base.contains(QLatin1String("CHAR")) || base.contains(QLatin1String("TEXT"))) {
        QString r = estilo.trimmed().isEmpty() ? QStringLiteral("CAST(%1 AS TEXT)").arg(x)
                                              : QStringLiteral("KV_FECHATEXTO(%1, %2)").arg(x, estilo.trimmed());
        const int largo = args.trimmed().toInt();
        return largo > 0 ? QStringLiteral("SUBSTR(%1, 1, %2)").arg(r).arg(largo) : r;
    }
    if (base.contains(QLatin1String("INT")) || base == QLatin1String("BIT")) return QStringLiteral("CAST(%1 AS INTEGER)").arg(x);
    if (base == QLatin1String("FLOAT") || base == QLatin1String("REAL")) return QStringLiteral("CAST(%1 AS REAL)").arg(x);
    if (base.contains(QLatin1String("MONEY"))) return QStringLiteral("ROUND(CAST(%1 AS REAL), 4)").arg(x);
    if (base == QLatin1String("DECIMAL") || base == QLatin1String("NUMERIC"))
        return QStringLiteral("ROUND(CAST(%1 AS REAL), %2)").arg(x).arg(args.section(QLatin1Char(','), 1).trimmed().toInt());
    if (base.contains(QLatin1String("DATE")) || base.contains(QLatin1String("TIME"))) return QStringLiteral("(%1)").arg(x);
    return QStringLiteral("CAST(%1 AS %2)").arg(x, tipoSql);
}

Tokens TraduceConversiones(const Tokens& t) {
    Tokens r;
    for (size_t i = 0; i < t.size(); ++i) {
        const size_t p = Sig(t, i + 1);
        const bool convert = t[i].Es("CONVERT"), cast = t[i].Es("CAST");
        if ((!convert && !cast) || p >= t.size() || !t[p].EsSimbolo("(")) { r.push_back(t[i]); continue; }
        const size_t fin = Cierre(t, p);
        std::vector<Tokens> a = Argumentos(t, p, fin);
        QString texto;
        if (convert && a.size() >= 2) {
            texto = Convierte(Une(a[0]), Une(TraduceConversiones(a[1])), a.size() > 2 ? Une(a[2]) : QString());
        } else if (cast && a.size() == 1) {
            Tokens& x = a[0];
            long as = -1;
            int nivel = 0;
            for (size_t j = 0; j < x.size(); ++j) {
                if (x[j].EsSimbolo("(")) ++nivel;
                if (x[j].EsSimbolo(")")) --nivel;
                if (nivel == 0 && x[j].Es("AS")) as = static_cast<long>(j);
            }
            if (as < 0) { r.push_back(t[i]); continue; }
            texto = Convierte(Une(Tramo(x, static_cast<size_t>(as) + 1, x.size())),
                              Une(TraduceConversiones(Tramo(x, 0, static_cast<size_t>(as)))), {});
        } else {
            r.push_back(t[i]);
            continue;
        }
        for (Token& k : Tokeniza(texto)) r.push_back(std::move(k));
        i = fin;
    }
    return r;
}

// '31/12/2024 10:30' -> '2024-12-31 10:30:00', the one stored form.
Tokens Fechas(Tokens t) {
    for (Token& k : t) {
        if (k.clase != C::Texto || k.texto.size() < 10 || k.texto.size() > 24) continue;
        const QDateTime f = LeeFechaDiaPrimero(k.texto.mid(1, k.texto.size() - 2));
        if (f.isValid()) k.texto = "'" + TextoFechaISO(f) + "'";
    }
    return t;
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

// Where the SELECT at s ends: the parenthesis that closes its level, a UNION, or the end.
size_t FinSelect(const Tokens& t, const std::vector<int>& n, size_t s) {
    size_t j = s + 1;
    for (; j < t.size(); ++j) {
        if (n[j] < n[s]) break;
        if (n[j] == n[s] && (t[j].Es("UNION") || t[j].Es("EXCEPT") || t[j].Es("INTERSECT"))) break;
    }
    while (j > s + 1 && !t[j - 1].Significativo()) --j;
    return j;
}

// SELECT TOP n ... -> SELECT ... LIMIT n, the limit after the select's own ORDER BY.
// Select-list items "alias = expression" -> "expression AS alias".
Tokens Selects(Tokens t) {
    for (long s = static_cast<long>(t.size()) - 1; s >= 0; --s) {
        if (!t[static_cast<size_t>(s)].Es("SELECT")) continue;
        const size_t si = static_cast<size_t>(s);
        size_t p = Sig(t, si + 1);
        if (p < t.size() && (t[p].Es("DISTINCT") || t[p].Es("ALL"))) p = Sig(t, p + 1);
        if (p < t.size() && t[p].Es("TOP")) {
            size_t q = Sig(t, p + 1), ultimo = q;
            if (q < t.size() && t[q].EsSimbolo("(")) { ultimo = Cierre(t, q); q = Sig(t, q + 1); }
            if (q < t.size() && t[q].clase == C::Numero) {
                const QString n = t[q].texto;
                t.erase(t.begin() + static_cast<long>(p), t.begin() + static_cast<long>(ultimo) + 1);
                const size_t fin = FinSelect(t, Niveles(t), si);
                t.insert(t.begin() + static_cast<long>(fin), {kBlanco, Tk(C::Identificador, QStringLiteral("LIMIT")), kBlanco, Tk(C::Numero, n)});
            }
        }
        // The select list: items up to FROM (or the end of the select) at its own level.
        const std::vector<int> n = Niveles(t);
        const size_t fin = FinSelect(t, n, si);
        Tokens r = Tramo(t, 0, si + 1), item;
        size_t j = si + 1;
        auto vuelca = [&] {
            const size_t a = Sig(item, 0), igual = Sig(item, a + 1);
            const size_t b = Sig(item, igual + 1);
            if (igual < item.size() && b < item.size() && item[igual].EsSimbolo("=") &&
                (item[a].clase == C::Identificador || item[a].clase == C::Texto) && !item[a].Es("DISTINCT")) {
                Tokens e = Tramo(item, b, item.size());
                long ult = Ant(e, static_cast<long>(e.size()) - 1);
                e.insert(e.begin() + ult + 1, {kBlanco, Tk(C::Identificador, QStringLiteral("AS")), kBlanco, item[a]});
                item = Tramo(item, 0, a);
                item.insert(item.end(), e.begin(), e.end());
            }
            r.insert(r.end(), item.begin(), item.end());
            item.clear();
        };
        for (; j < fin; ++j) {
            if (n[j] == n[si] && t[j].Es("FROM")) break;
            if (n[j] == n[si] && t[j].EsSimbolo(",")) { vuelca(); r.push_back(t[j]); continue; }
            item.push_back(t[j]);
        }
        vuelca();
        r.insert(r.end(), t.begin() + static_cast<long>(j), t.end());
        t = std::move(r);
    }
    return t;
}


// ---- "+" between texts -> "||"

struct Tablas {
    QStringList todas;
    QHash<QString, QString> alias;  // upper-case alias or name -> table
};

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

int TipoFuncion(const Tokens& t, size_t nombre, const Tablas& tb, const ContextoDialecto& cx) {
    static const char* const kTexto[] = {"LTRIM", "RTRIM", "TRIM", "SUBSTRING", "SUBSTR", "UPPER", "LOWER",
                                         "REPLICATE", "SPACE", "STR", "REPLACE", "KV_FECHATEXTO", "CHAR"};
    static const char* const kComoPrimero[] = {"IFNULL", "COALESCE", "MAX", "MIN", "NULLIF"};
    static const char* const kEnteros[] = {"COUNT", "LEN", "CHARINDEX", "YEAR", "MONTH", "DAY",
                                           "DATEDIFF", "DATEPART"};
    for (const char* f : kTexto) if (t[nombre].Es(f)) return clase::Texto;
    for (const char* f : kEnteros) if (t[nombre].Es(f)) return clase::Entero;
    const size_t p = Sig(t, nombre + 1);
    for (const char* f : kComoPrimero) if (t[nombre].Es(f)) return TipoDesde(t, p + 1, tb, cx);
    if (t[nombre].Es("CAST")) {
        const long tipo = Ant(t, static_cast<long>(Cierre(t, p)) - 1);
        if (tipo < 0) return clase::Desconocida;
        return t[static_cast<size_t>(tipo)].Es("TEXT") ? clase::Texto
               : t[static_cast<size_t>(tipo)].Es("INTEGER") ? clase::Entero : clase::Numero;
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

// SQL Server adds numbers and joins texts with the same "+"; SQLite would add texts as
// numbers. A "+" with a text on either side joins, and so does the rest of its chain.
Tokens ConcatenaTextos(Tokens t, const ContextoDialecto& cx) {
    const Tablas tb = LeeTablas(t);
    long finUnion = -2;  // end of the right operand of the last "+" turned into "||"
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].EsSimbolo("+")) continue;
        const long l = Ant(t, static_cast<long>(i) - 1);
        if (l < 0) continue;
        const Token& izq = t[static_cast<size_t>(l)];
        if ((izq.clase == C::Simbolo && !izq.EsSimbolo(")")) || EsClave(izq) || izq.Es("THEN") ||
            izq.Es("ELSE") || izq.Es("WHEN") || izq.Es("AS"))
            continue;  // a sign, not an operator
        const size_t fin = FinOperando(t, i + 1);
        if (l == finUnion || TipoDesde(t, static_cast<size_t>(InicioOperando(t, l)), tb, cx) == clase::Texto ||
            TipoDesde(t, i + 1, tb, cx) == clase::Texto) {
            t[i].texto = QStringLiteral("||");
            finUnion = static_cast<long>(fin);
        }
    }
    return t;
}

// SQL Server compares texts without regard to case whatever their source; SQLite does so
// only for a column declared NOCASE, not for the result of LTRIM(...) or another function.
// A quoted text compared with something carries the collation itself.
Tokens Colaciones(const Tokens& t) {
    auto comparacion = [](const Token& k) {
        for (const char* op : {"=", "<>", "!=", "<", ">", "<=", ">="}) if (k.EsSimbolo(op)) return true;
        return false;
    };
    Tokens r;
    for (size_t i = 0; i < t.size(); ++i) {
        r.push_back(t[i]);
        if (t[i].clase != C::Texto) continue;
        const long a = Ant(t, static_cast<long>(i) - 1);
        const size_t d = Sig(t, i + 1);
        if ((a >= 0 && comparacion(t[static_cast<size_t>(a)])) || (d < t.size() && comparacion(t[d])))
            r.insert(r.end(), {kBlanco, Tk(C::Identificador, QStringLiteral("COLLATE")), kBlanco,
                               Tk(C::Identificador, QStringLiteral("NOCASE"))});
    }
    return r;
}

// SQL Server divides whole numbers only when both sides are whole; SQLite also when a
// MONEY or DECIMAL value happens to be stored whole (5.0 is kept as 5). Unless both sides
// are known to be whole, "* 1.0" before "/" makes the division exact; being of the same
// precedence, it applies to the whole product on its left.
Tokens Divisiones(Tokens t, const ContextoDialecto& cx) {
    const Tablas tb = LeeTablas(t);
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].EsSimbolo("/")) continue;
        const long l = Ant(t, static_cast<long>(i) - 1);
        if (l < 0) continue;
        // Every factor of the product on the left counts, not only the nearest.
        bool enteros = TipoDesde(t, i + 1, tb, cx) == clase::Entero;
        for (long e = l; enteros && e >= 0;) {
            const long inicio = InicioOperando(t, e);
            enteros = TipoDesde(t, static_cast<size_t>(inicio), tb, cx) == clase::Entero;
            const long op = Ant(t, inicio - 1);
            if (op < 0 || !(t[static_cast<size_t>(op)].EsSimbolo("*") || t[static_cast<size_t>(op)].EsSimbolo("/") ||
                            t[static_cast<size_t>(op)].EsSimbolo("%")))
                break;
            e = Ant(t, op - 1);
        }
        if (enteros) continue;
        t.insert(t.begin() + static_cast<long>(i), {Tk(C::Simbolo, QStringLiteral("*")), Tk(C::Numero, QStringLiteral("1.0")), kBlanco});
        i += 3;
    }
    return t;
}

}  // namespace

QString TraduceSentencia(const QString& sql, const ContextoDialecto& contexto) {
    Tokens t = Tokeniza(sql);
    t = QuitaSugerencias(t);
    t = Nombres(t, contexto);
    t = Funciones(std::move(t));
    t = TraduceConversiones(t);
    t = Fechas(std::move(t));
    t = Selects(std::move(t));
    t = ConcatenaTextos(std::move(t), contexto);
    t = Divisiones(std::move(t), contexto);
    return Une(Colaciones(t));
}

}  // namespace kv::ado::sqlite
