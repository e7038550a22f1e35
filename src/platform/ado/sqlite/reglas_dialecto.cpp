// The rules that turn one statement of SQL Server's dialect into SQLite's. Each works on
// tokens, so nothing inside a quoted text is ever touched. Where SQLite would accept the
// SQL Server form but silently compute something else (a comparison for "alias = expr",
// a sum for "+" of texts, a text comparison for a day-first date) the rule is essential.
#include "platform/ado/sqlite/dialecto.h"

#include "platform/ado/sqlite/fechas_sql.h"
#include "platform/ado/sqlite/piezas_dialecto.h"

namespace kv::ado::sqlite {

namespace {

using namespace piezas;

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
                // Quoted: a database named with a blank or a hyphen is attached under that name.
                else if (!esquema.isEmpty())
                    nuevas.prepend(Tk(C::Identificador, QLatin1Char('"') + QString(esquema).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"')));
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

// ISNULL( is IFNULL( (ISNULL is an operator in SQLite); LEFT( and RIGHT( are registered
// under names of their own (both are keywords of joins in SQLite); the date part of DATEADD
// and its kind becomes a quoted name for the registered functions.
Tokens Funciones(Tokens t) {
    for (size_t i = 0; i < t.size(); ++i) {
        const size_t p = Sig(t, i + 1);
        if (t[i].clase != C::Identificador || p >= t.size() || !t[p].EsSimbolo("(")) continue;
        if (t[i].Es("ISNULL")) t[i].texto = QStringLiteral("IFNULL");
        if (t[i].Es("LEFT")) t[i].texto = QStringLiteral("KV_IZQUIERDA");
        if (t[i].Es("RIGHT")) t[i].texto = QStringLiteral("KV_DERECHA");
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

bool EsComparacion(const Token& k) {
    for (const char* op : {"=", "<>", "!=", "<", ">", "<=", ">="})
        if (k.EsSimbolo(op)) return true;
    return k.Es("LIKE");
}

// The columns an INSERT's VALUES give each of their items to: token index -> class.
QHash<size_t, int> ClasesDeValores(const Tokens& t, const ContextoDialecto& cx) {
    QHash<size_t, int> r;
    size_t i = Sig(t, 0);
    if (i >= t.size() || !t[i].Es("INSERT") || !cx.claseColumna) return r;
    i = Sig(t, i + 1);
    if (i < t.size() && t[i].Es("INTO")) i = Sig(t, i + 1);
    while (i + 2 < t.size() && t[i + 1].EsSimbolo(".")) i += 2;
    if (i >= t.size()) return r;
    const QString tabla = t[i].Nombre();
    const size_t lista = Sig(t, i + 1);
    if (lista >= t.size() || !t[lista].EsSimbolo("(")) return r;
    QStringList columnas;
    for (const Tokens& c : Argumentos(t, lista, Cierre(t, lista))) {
        const long u = Ant(c, static_cast<long>(c.size()) - 1);
        columnas << (u >= 0 ? c[static_cast<size_t>(u)].Nombre() : QString());
    }
    size_t v = Sig(t, Cierre(t, lista) + 1);
    if (v >= t.size() || !t[v].Es("VALUES")) return r;
    for (size_t fila = Sig(t, v + 1); fila < t.size() && t[fila].EsSimbolo("(");) {
        const size_t fin = Cierre(t, fila);
        int k = 0, nivel = 0;
        for (size_t j = fila + 1; j < fin; ++j) {
            if (t[j].EsSimbolo("(")) ++nivel;
            if (t[j].EsSimbolo(")")) --nivel;
            if (nivel == 0 && t[j].EsSimbolo(",")) ++k;
            else if (nivel == 0 && t[j].clase == C::Texto && k < columnas.size())
                r.insert(j, cx.claseColumna({tabla}, columnas.at(k)));
        }
        fila = Sig(t, fin + 1);
        if (fila < t.size() && t[fila].EsSimbolo(",")) fila = Sig(t, fila + 1);
    }
    return r;
}

// The class of what the quoted text at i is compared with or stored into: the other side
// of a comparison or of SET's "=", the operand before BETWEEN, the column of an INSERT.
int ClaseContraparte(const Tokens& t, size_t i, const Tablas& tb, const ContextoDialecto& cx,
                     const QHash<size_t, int>& valores) {
    if (valores.contains(i)) return valores.value(i);
    long a = Ant(t, static_cast<long>(i) - 1);
    const size_t d = Sig(t, i + 1);
    if (a >= 0 && t[static_cast<size_t>(a)].Es("AND")) {  // BETWEEN x AND 'text'
        const long x = Ant(t, a - 1);
        const long b = x >= 0 ? Ant(t, InicioOperando(t, x) - 1) : -1;
        if (b >= 0 && t[static_cast<size_t>(b)].Es("BETWEEN")) a = b;
    }
    if (a >= 0 && (EsComparacion(t[static_cast<size_t>(a)]) || t[static_cast<size_t>(a)].Es("BETWEEN"))) {
        const long e = Ant(t, a - 1);
        if (e >= 0) return TipoDesde(t, static_cast<size_t>(InicioOperando(t, e)), tb, cx);
    }
    if (d < t.size() && EsComparacion(t[d])) return TipoDesde(t, d + 1, tb, cx);
    return clase::Desconocida;
}

// '31/12/2024 10:30' -> '2024-12-31 10:30:00', the one stored form of a date, unless the
// text goes to or is compared with a text (a VARCHAR column, CONVERT(VARCHAR, ..., 103)):
// there SQL Server keeps the text as written, and so does this rule.
Tokens Fechas(Tokens t, const ContextoDialecto& cx) {
    const Tablas tb = LeeTablas(t);
    const QHash<size_t, int> valores = ClasesDeValores(t, cx);
    for (size_t i = 0; i < t.size(); ++i) {
        Token& k = t[i];
        if (k.clase != C::Texto || k.texto.size() < 8 || k.texto.size() > 27) continue;
        const QDateTime f = LeeFechaDiaPrimero(k.texto.mid(1, k.texto.size() - 2));
        if (!f.isValid() || ClaseContraparte(t, i, tb, cx, valores) == clase::Texto) continue;
        k.texto = "'" + TextoFechaISO(f) + "'";
    }
    return t;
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

QString TraduceSentencia(const QString& sql, const ContextoDialecto& contexto, ClasesResultado* clases) {
    Tokens t = Tokeniza(sql);
    t = QuitaSugerencias(t);
    t = Nombres(t, contexto);
    t = FormasDeSentencia(t);
    t = Funciones(std::move(t));
    t = TraduceConversiones(t);
    t = Fechas(std::move(t), contexto);
    t = Selects(std::move(t));
    t = ConcatenaTextos(std::move(t), contexto);
    // Typed before "/" gets its "* 1.0", which would make every quotient a number.
    t = SumasDeDinero(std::move(t), contexto);
    if (clases) *clases = ClasesDelResultado(t, contexto);
    t = Divisiones(std::move(t), contexto);
    return Une(Colaciones(t));
}

}  // namespace kv::ado::sqlite
