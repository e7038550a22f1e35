// The rules that turn one statement of SQL Server's dialect into SQLite's. Each works on
// tokens, so nothing inside a quoted text is ever touched. Where SQLite would accept the
// SQL Server form but silently compute something else (a comparison for "alias = expr",
// a sum for "+" of texts, a text comparison for a day-first date) the rule is essential.
#include "platform/ado/sqlite/dialecto.h"

#include "platform/ado/sqlite/fechas_sql.h"
#include "platform/ado/sqlite/guardado_sql.h"
#include "platform/ado/sqlite/piezas_dialecto.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
            if (dbo >= 1 && partes[dbo - 1].Es("tempdb")) {
                nuevas.prepend(Tk(C::Identificador, QStringLiteral("temp")));  // tempdb..#name
            } else if (dbo >= 1) {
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

// @@TRANCOUNT, @@ROWCOUNT and @@ERROR, as the engine stands when the statement runs.
Tokens Globales(Tokens t, const ContextoDialecto& cx) {
    for (Token& k : t) {
        if (k.clase != C::Identificador || !k.texto.startsWith(QLatin1String("@@"))) continue;
        const QString valor = cx.variableGlobal ? cx.variableGlobal(k.texto.toUpper()) : QString();
        if (valor.isNull())
            throw Rechazo{40517, QStringLiteral("Keyword or statement option '%1' is not supported in this version of SQL Server.")
                                     .arg(k.texto.toUpper())};
        k = Tk(C::Numero, valor);
    }
    return t;
}

// The only significant token of [desde, hasta), or t.size().
size_t Solo(const Tokens& t, size_t desde, size_t hasta) {
    const size_t a = Sig(t, desde);
    return a < hasta && Sig(t, a + 1) >= hasta ? a : t.size();
}

QString Contenido(const Token& texto) { return texto.texto.mid(1, texto.texto.size() - 2).replace(QLatin1String("''"), QLatin1String("'")); }
Token Literal(const QString& s) { return Tk(C::Texto, QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'')); }

// A date written in a text as SQL Server reads it (day first, or a neutral form).
QDateTime FechaEscrita(const QString& texto, int estilo = 0) { return LeeFechaEstilo(texto, estilo); }

// ---- CONVERT(type, x[, style]) and CAST(x AS type) as SQLite computes the same value, with
// SQL Server's errors for what does not convert and its rounding for money and decimals.
struct Conversion {
    QString antes, despues;  // around x
    std::optional<Token> literal;  // x replaced (a date written in a text, read here)
};

Conversion Convierte(const QString& tipoSql, int claseX, const Token* literal, const QString& estilo) {
    const QString tipo = tipoSql.trimmed().toUpper();
    const QString base = tipo.section(QLatin1Char('('), 0, 0).trimmed();
    const QString args = tipo.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
    const bool numerica = claseX == clase::Entero || claseX == clase::Numero || claseX == clase::Moneda;
    if (base.contains(QLatin1String("CHAR")) || base.contains(QLatin1String("TEXT"))) {
        const int largo = args.trimmed().toInt();
        if (claseX == clase::Moneda) {
            const QString n = estilo.trimmed().isEmpty() ? QStringLiteral("0") : estilo.trimmed();
            return {QStringLiteral("KV_MONEDATEXTO("),
                    largo > 0 ? QStringLiteral(", %1, %2)").arg(n).arg(largo) : QStringLiteral(", %1)").arg(n), {}};
        }
        // A whole number too long for its text is "*", as SQL Server writes it.
        if (claseX == clase::Entero && largo > 0 && estilo.trimmed().isEmpty())
            return {QStringLiteral("KV_ENTEROTEXTO("), QStringLiteral(", %1)").arg(largo), {}};
        // A date without a style takes style 0, "Mar 15 2024 10:30AM".
        const QString conEstilo = estilo.trimmed().isEmpty() && claseX == clase::Fecha ? QStringLiteral("0") : estilo.trimmed();
        Conversion r = conEstilo.isEmpty() ? Conversion{QStringLiteral("CAST("), QStringLiteral(" AS TEXT)"), {}}
                                           : Conversion{QStringLiteral("KV_FECHATEXTO("), QStringLiteral(", %1)").arg(conEstilo), {}};
        if (largo > 0) r = {QStringLiteral("SUBSTR(") + r.antes, r.despues + QStringLiteral(", 1, %1)").arg(largo), {}};
        return r;
    }
    // Any number other than 0 is 1, and the texts 'true' and 'false' are read, as a BIT column stores them.
    if (base == QLatin1String("BIT")) return {QStringLiteral("KV_GUARDA("), QStringLiteral(", 'bit')"), {}};
    if (base == QLatin1String("INT") || base == QLatin1String("INTEGER") || base == QLatin1String("BIGINT") ||
        base == QLatin1String("SMALLINT") || base == QLatin1String("TINYINT")) {
        // A whole number of the same type needs no check; any other is checked against the type's range.
        if (claseX == clase::Entero && base == QLatin1String("BIGINT")) return {QStringLiteral("CAST("), QStringLiteral(" AS BIGINT)"), {}};
        const QString nombre = base == QLatin1String("INTEGER") ? QStringLiteral("int") : base.toLower();
        return {QStringLiteral("KV_ENTERO("), QStringLiteral(", '%1')").arg(nombre), {}};
    }
    if (base == QLatin1String("FLOAT") || base == QLatin1String("REAL"))
        return numerica ? Conversion{QStringLiteral("CAST("), QStringLiteral(" AS REAL)"), {}}
                        : Conversion{QStringLiteral("KV_NUMERO("), QStringLiteral(")"), {}};
    if (base.contains(QLatin1String("MONEY"))) return {QStringLiteral("KV_MONEDA("), QStringLiteral(")"), {}};
    if (base == QLatin1String("DECIMAL") || base == QLatin1String("NUMERIC") || base == QLatin1String("DEC"))
        return {QStringLiteral("KV_DECIMAL("), QStringLiteral(", %1)").arg(args.section(QLatin1Char(','), 1).trimmed().toInt()), {}};
    const QString conEstilo = estilo.trimmed().isEmpty() ? QStringLiteral(")") : QStringLiteral(", %1)").arg(estilo.trimmed());
    if (base == QLatin1String("DATE")) return {QStringLiteral("KV_DIA("), conEstilo, {}};
    if (base.contains(QLatin1String("DATE"))) {
        if (claseX == clase::Fecha) return {QStringLiteral("("), QStringLiteral(")"), {}};
        if (literal) {
            const QDateTime f = FechaEscrita(Contenido(*literal), estilo.trimmed().toInt());
            // Read once here; the call keeps its type a date.
            if (f.isValid())
                return {QStringLiteral("KV_FECHA("), QStringLiteral(")"),
                        Literal(TextoFechaISO(base == QLatin1String("DATETIME") ? AlTicDatetime(f) : f))};
        }
        return {QStringLiteral("KV_FECHA("), conEstilo, {}};
    }
    if (base.contains(QLatin1String("TIME"))) return {QStringLiteral("("), QStringLiteral(")"), {}};
    return {QStringLiteral("CAST("), QStringLiteral(" AS %1)").arg(tipoSql.trimmed()), {}};
}

void Agrega(Tokens& r, const QString& sql) {
    for (Token& k : Tokeniza(sql)) r.push_back(std::move(k));
}

// Writes t[desde, hasta) into r with every conversion translated; each token is written once.
void Conversiones(const Tokens& t, const std::vector<size_t>& pareja, Expresiones& ex, size_t desde, size_t hasta, Tokens& r) {
    for (size_t i = desde; i < hasta; ++i) {
        const size_t p = Sig(t, i + 1);
        const bool convert = t[i].Es("CONVERT"), cast = t[i].Es("CAST");
        if ((!convert && !cast) || p >= hasta || !t[p].EsSimbolo("(") || pareja[p] >= hasta) { r.push_back(t[i]); continue; }
        const size_t fin = pareja[p];
        const auto a = RangosArgumentos(t, pareja, p, fin);
        size_t xd = 0, xh = 0;
        QString tipo, estilo;
        if (convert && a.size() >= 2) {
            tipo = Une(Tramo(t, a[0].first, a[0].second));
            xd = a[1].first, xh = a[1].second;
            if (a.size() > 2) estilo = Une(Tramo(t, a[2].first, a[2].second));
        } else if (cast && a.size() == 1) {
            size_t as = t.size();
            for (size_t j = a[0].first; j < a[0].second; ++j) {
                if (t[j].EsSimbolo("(")) j = std::min(pareja[j], a[0].second);
                else if (t[j].Es("AS")) as = j;
            }
            if (as >= t.size()) { r.push_back(t[i]); continue; }
            tipo = Une(Tramo(t, as + 1, a[0].second));
            xd = a[0].first, xh = as;
        } else {
            r.push_back(t[i]);
            continue;
        }
        const size_t solo = Solo(t, xd, xh);
        const Token* literal = solo < t.size() && t[solo].clase == C::Texto ? &t[solo] : nullptr;
        // A number written for MONEY or DECIMAL: refused as the column would refuse it (past its
        // digits, or with more digits than the engine's double keeps), never answered as another.
        if (solo < t.size() && t[solo].clase == C::Numero) {
            const TipoGuardado destino = LeeTipoGuardado(tipo);
            if (destino.clase == TipoGuardado::Clase::Decimal || destino.clase == TipoGuardado::Clase::Moneda) {
                ValorSQL v;
                bool entero = false;
                v.entero = t[solo].texto.toLongLong(&entero);
                v.clase = entero ? ValorSQL::Clase::Entero : ValorSQL::Clase::Real;
                v.real = t[solo].texto.toDouble();
                v.escrito = t[solo].texto;
                FallaGuardado falla;
                if (std::isfinite(v.real) && !ConvierteGuardado(destino, v, falla)) throw Rechazo{falla.nativo, falla.texto};
            }
        }
        const Conversion c = Convierte(tipo, ex.Clase(xd, xh), literal, estilo);
        Agrega(r, c.antes);
        if (c.literal) r.push_back(*c.literal);
        else Conversiones(t, pareja, ex, xd, xh, r);
        Agrega(r, c.despues);
        i = fin;
    }
}

Tokens TraduceConversiones(const Tokens& t, const ContextoDialecto& cx) {
    if (std::none_of(t.begin(), t.end(), [](const Token& k) { return k.Es("CONVERT") || k.Es("CAST"); })) return t;
    const Tablas tb = LeeTablas(t);
    Expresiones ex(t, tb, cx);
    Tokens r;
    r.reserve(t.size());
    Conversiones(t, Parejas(t), ex, 0, t.size(), r);
    return r;
}

// ---- Functions: ISNULL( is IFNULL( (ISNULL is an operator in SQLite) with the first
// argument's type and length, as SQL Server gives it; ROUND( is SQL Server's; LEFT( and RIGHT(
// are registered under names of their own (both are keywords of joins in SQLite); the date
// part of DATEADD and its kind becomes a quoted name for the registered functions.

// ISNULL's replacement converted to the type (and cut to the length) of the checked value.
void NuloTipado(Tokens& t, const std::vector<size_t>& pareja, size_t p, const Tablas& tb, const ContextoDialecto& cx,
                Expresiones& ex, DecisionesAritmeticas& d) {
    const auto a = RangosArgumentos(t, pareja, p, pareja[p]);
    if (a.size() != 2) return;
    const int primera = ex.Clase(a[0].first, a[0].second), segunda = ex.Clase(a[1].first, a[1].second);
    const size_t b = Sig(t, a[1].first), hasta = a[1].second;
    if (b >= hasta || primera == clase::Desconocida || segunda == clase::Desconocida) return;
    if (segunda == primera && primera != clase::Texto) return;
    const size_t solo = Solo(t, a[1].first, hasta);
    Token* literal = solo < t.size() && t[solo].clase == C::Texto ? &t[solo] : nullptr;
    const auto envuelve = [&](const QString& antes, const QString& despues) {
        const long u = Ant(t, static_cast<long>(hasta) - 1);
        d.envolturas.push_back({b, static_cast<size_t>(u) + 1, antes, despues});
    };
    if (primera == clase::Entero) {
        if (segunda == clase::Texto) envuelve(QStringLiteral("KV_ENTERO("), QStringLiteral(", 'int')"));
        else if (segunda != clase::Fecha) envuelve(QStringLiteral("CAST("), QStringLiteral(" AS INTEGER)"));
    } else if (primera == clase::Moneda) {
        if (segunda != clase::Entero) envuelve(QStringLiteral("KV_MONEDA("), QStringLiteral(")"));
    } else if (primera == clase::Fecha) {
        if (literal) {
            const QDateTime f = FechaEscrita(Contenido(*literal));
            if (f.isValid()) *literal = Literal(TextoFechaISO(AlTicDatetime(f)));
        } else if (segunda == clase::Texto) {
            envuelve(QStringLiteral("KV_FECHA("), QStringLiteral(")"));
        }
    } else if (primera == clase::Texto) {
        // The length of a column checked: a longer replacement is cut to it.
        int largo = 0;
        const size_t c0 = Sig(t, a[0].first);
        if (cx.largoColumna && c0 < a[0].second && t[c0].clase == C::Identificador &&
            !(Sig(t, c0 + 1) < t.size() && t[Sig(t, c0 + 1)].EsSimbolo("(")) && Sig(t, FinOperando(t, c0) + 1) >= a[0].second) {
            const size_t f = FinOperando(t, c0);
            if (f == c0) largo = cx.largoColumna(tb.todas, t[c0].Nombre());
            else largo = cx.largoColumna({tb.alias.value(t[c0].Nombre().toUpper(), t[c0].Nombre())}, t[f].Nombre());
        }
        const bool entero = solo < t.size() && t[solo].clase == C::Numero && !t[solo].texto.contains(QLatin1Char('.'));
        if (literal && largo > 0) *literal = Literal(Contenido(*literal).left(largo));
        else if (entero && largo > 0 && t[solo].texto.size() > largo) t[solo] = Literal(QStringLiteral("*"));  // as CONVERT writes it
        else if (largo > 0) envuelve(QStringLiteral("SUBSTR(CAST("), QStringLiteral(" AS TEXT), 1, %1)").arg(largo));
        else if (segunda != clase::Texto) envuelve(QStringLiteral("CAST("), QStringLiteral(" AS TEXT)"));
    }
}

// SQLite's CURRENT_TIMESTAMP is the time in UTC; SQL Server's is GETDATE()'s. A column's
// DEFAULT keeps SQLite's own, which the sqlite3 shell can compute too.
Tokens HoraLocal(const Tokens& t) {
    const size_t p = Sig(t, 0);
    if (p >= t.size() || t[p].Es("CREATE") || t[p].Es("ALTER") ||
        std::none_of(t.begin(), t.end(), [](const Token& k) { return k.Es("CURRENT_TIMESTAMP"); }))
        return t;
    Tokens r;
    for (const Token& k : t) {
        if (k.Es("CURRENT_TIMESTAMP")) Agrega(r, QStringLiteral("GETDATE()"));
        else r.push_back(k);
    }
    return r;
}

Tokens Funciones(Tokens t, const ContextoDialecto& cx) {
    t = HoraLocal(t);
    const std::vector<size_t> pareja = Parejas(t);
    const Tablas tb = LeeTablas(t);
    DecisionesAritmeticas d;
    if (std::any_of(t.begin(), t.end(), [](const Token& k) { return k.Es("ISNULL"); })) {
        Expresiones ex(t, tb, cx);
        for (size_t i = 0; i < t.size(); ++i) {
            const size_t p = Sig(t, i + 1);
            if (t[i].clase == C::Identificador && p < t.size() && t[p].EsSimbolo("(") && t[i].Es("ISNULL"))
                NuloTipado(t, pareja, p, tb, cx, ex, d);
        }
    }
    for (size_t i = 0; i < t.size(); ++i) {
        const size_t p = Sig(t, i + 1);
        if (t[i].clase != C::Identificador || p >= t.size() || !t[p].EsSimbolo("(")) continue;
        if (t[i].Es("ISNULL")) t[i].texto = QStringLiteral("IFNULL");
        if (t[i].Es("ROUND")) t[i].texto = QStringLiteral("KV_REDONDEA");
        if (t[i].Es("LOG")) t[i].texto = QStringLiteral("KV_LOG");
        if (t[i].Es("LEFT")) t[i].texto = QStringLiteral("KV_IZQUIERDA");
        if (t[i].Es("RIGHT")) t[i].texto = QStringLiteral("KV_DERECHA");
        if (t[i].Es("DATEADD") || t[i].Es("DATEDIFF") || t[i].Es("DATEPART") || t[i].Es("DATENAME") ||
            t[i].Es("DATEDIFF_BIG")) {
            const size_t a = Sig(t, p + 1);
            if (a < t.size() && t[a].clase == C::Identificador) t[a] = Tk(C::Texto, "'" + t[a].texto + "'");
        }
    }
    return Aplica(t, d);
}

bool EsComparacion(const Token& k) {
    for (const char* op : {"=", "<>", "!=", "<", ">", "<=", ">="})
        if (k.EsSimbolo(op)) return true;
    return k.Es("LIKE");
}

// The columns an INSERT's values give each of their items to, for VALUES rows and for the
// items of INSERT ... SELECT that are texts alone: token index -> class.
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
    if (v < t.size() && t[v].Es("SELECT")) {
        const std::vector<ItemSelect> items = ItemsSelect(t, v);
        for (size_t k = 0; k < items.size() && k < static_cast<size_t>(columnas.size()); ++k) {
            const size_t solo = Solo(t, items[k].desde, items[k].hasta);
            if (solo < t.size() && t[solo].clase == C::Texto) r.insert(solo, cx.claseColumna({tabla}, columnas.at(static_cast<qsizetype>(k))));
        }
        return r;
    }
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

// What a quoted text is compared with or stored into: the other side of a comparison or of
// SET's "=", the operand before BETWEEN or IN, the column of an INSERT. `contexto` false when
// the text is none of these (a select list's item, a function's argument): a text there stays
// the text it is.
struct Contraparte {
    int clase = clase::Desconocida;
    bool contexto = false;
};

Contraparte ClaseContraparte(const Tokens& t, size_t i, const Tablas& tb, const ContextoDialecto& cx,
                             const QHash<size_t, int>& valores, const std::vector<size_t>& envolvente) {
    if (valores.contains(i)) return {valores.value(i), true};
    long a = Ant(t, static_cast<long>(i) - 1);
    const size_t d = Sig(t, i + 1);
    if (a >= 0 && t[static_cast<size_t>(a)].Es("AND")) {  // BETWEEN x AND 'text'
        const long x = Ant(t, a - 1);
        const long b = x >= 0 ? Ant(t, InicioOperando(t, x) - 1) : -1;
        if (b >= 0 && t[static_cast<size_t>(b)].Es("BETWEEN")) a = b;
    }
    if (a >= 0 && (EsComparacion(t[static_cast<size_t>(a)]) || t[static_cast<size_t>(a)].Es("BETWEEN"))) {
        const long e = Ant(t, a - 1);
        if (e >= 0) return {TipoDesde(t, static_cast<size_t>(InicioOperando(t, e)), tb, cx), true};
    }
    if (d < t.size() && EsComparacion(t[d])) return {TipoDesde(t, d + 1, tb, cx), true};
    // x IN ('a', 'b'): the operand before IN.
    if (a >= 0 && (t[static_cast<size_t>(a)].EsSimbolo("(") || t[static_cast<size_t>(a)].EsSimbolo(",")) &&
        envolvente[i] < t.size()) {
        const long in = Ant(t, static_cast<long>(envolvente[i]) - 1);
        if (in >= 0 && t[static_cast<size_t>(in)].Es("IN")) {
            long e = Ant(t, in - 1);
            if (e >= 0 && t[static_cast<size_t>(e)].Es("NOT")) e = Ant(t, e - 1);
            if (e >= 0) return {TipoDesde(t, static_cast<size_t>(InicioOperando(t, e)), tb, cx), true};
        }
    }
    return {};
}

// '31/12/2024 10:30' -> '2024-12-31 10:30:00', the one stored form of a date, where the text
// is compared with or stored into a date (or, day first, something whose type is not known),
// or is a result of a CASE or a COALESCE whose others are dates; a text compared with or
// stored into a text stays as written, as on SQL Server, and so does a text anywhere else (a
// select list's item, a function's argument). The neutral forms 'yyyymmdd' and
// 'yyyy-mm-ddThh:mm:ss' are read too.
Tokens Fechas(Tokens t, const ContextoDialecto& cx) {
    const Tablas tb = LeeTablas(t);
    const QHash<size_t, int> valores = ClasesDeValores(t, cx);

    // The innermost parenthesis around each token.
    std::vector<size_t> envolvente(t.size(), t.size());
    std::vector<size_t> abiertos;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].EsSimbolo(")") && !abiertos.empty()) abiertos.pop_back();
        envolvente[i] = abiertos.empty() ? t.size() : abiertos.back();
        if (t[i].EsSimbolo("(")) abiertos.push_back(i);
    }
    std::vector<std::pair<size_t, QDateTime>> sueltas;  // dates written where nothing is compared or stored
    for (size_t i = 0; i < t.size(); ++i) {
        Token& k = t[i];
        if (k.clase != C::Texto || k.texto.size() < 8 || k.texto.size() > 29) continue;
        const QString texto = k.texto.mid(1, k.texto.size() - 2);
        QDateTime f = LeeFechaDiaPrimero(texto);
        const bool compacta = !f.isValid() && !texto.contains(QLatin1Char('-'));  // 'yyyymmdd': also a number's text
        if (!f.isValid()) f = LeeFechaNeutra(texto);
        if (!f.isValid()) continue;
        const Contraparte c = ClaseContraparte(t, i, tb, cx, valores, envolvente);
        if (c.clase == clase::Fecha || (c.contexto && c.clase == clase::Desconocida && !compacta))
            k.texto = "'" + TextoFechaISO(AlTicDatetime(f)) + "'";
        else if (!c.contexto)
            sueltas.emplace_back(i, f);
    }
    if (sueltas.empty()) return t;
    // One of the results of a CASE or a COALESCE beside dates is a date.
    DecisionesAritmeticas d;
    Expresiones(t, tb, cx, &d).RecorreTodo();
    for (const auto& [i, f] : sueltas)
        if (std::find(d.fechas.begin(), d.fechas.end(), i) != d.fechas.end()) t[i].texto = "'" + TextoFechaISO(AlTicDatetime(f)) + "'";
    return t;
}

// Select-list items "alias = expression" -> "expression AS alias".
// SELECT TOP n ... -> SELECT ... LIMIT n, the limit after the select's own ORDER BY; TOP n
// PERCENT counts the rows first and keeps that share of them, a fraction of a row rounded up.
// One walk over the statement, each SELECT's list read where it stands.
class Selecciones {
public:
    explicit Selecciones(const Tokens& t) : t_(t), pareja_(Parejas(t)) {}
    Tokens Todo() {
        r_.reserve(t_.size() + 8);
        Copia(0, t_.size());
        return std::move(r_);
    }

private:
    // Tokens [desde, hasta), every SELECT among them rewritten.
    void Copia(size_t desde, size_t hasta) {
        for (size_t i = desde; i < hasta;) {
            if (t_[i].Es("SELECT")) {
                i = Select(i, hasta);
            } else if (t_[i].EsSimbolo("(") && pareja_[i] < hasta) {
                r_.push_back(t_[i]);
                Copia(i + 1, pareja_[i]);
                r_.push_back(t_[pareja_[i]]);
                i = pareja_[i] + 1;
            } else {
                r_.push_back(t_[i++]);
            }
        }
    }
    // The next token at the select's own level from i (groups in parentheses skipped).
    size_t Salta(size_t i) const { return t_[i].EsSimbolo("(") && pareja_[i] < t_.size() ? pareja_[i] + 1 : i + 1; }

    // The SELECT at s, within [s, hasta): written out; returns where it ends.
    size_t Select(size_t s, size_t hasta) {
        size_t fin = s + 1;
        while (fin < hasta && !(t_[fin].Es("UNION") || t_[fin].Es("EXCEPT") || t_[fin].Es("INTERSECT"))) fin = Salta(fin);
        fin = std::min(fin, hasta);
        while (fin > s + 1 && !t_[fin - 1].Significativo()) --fin;
        const size_t inicio = r_.size();
        r_.push_back(t_[s]);
        size_t j = s + 1;
        const auto copiaHasta = [&](size_t k) {
            for (; j < k; ++j) r_.push_back(t_[j]);
        };
        const PrefijoSelect prefijo = LeePrefijo(t_, s, fin, pareja_);
        if (prefijo.distinto < fin) copiaHasta(prefijo.distinto + 1);
        QString limite;
        const bool porcentaje = prefijo.porcentaje;
        if (prefijo.empates)
            throw Rechazo{40517, QStringLiteral("Keyword or statement option 'TOP WITH TIES' is not supported in this "
                                                "version of SQL Server.")};
        if (prefijo.numero < fin && t_[prefijo.numero].clase == C::Numero) {
            limite = t_[prefijo.numero].texto;
            if (porcentaje && !(limite.toDouble() >= 0 && limite.toDouble() <= 100))
                throw Rechazo{1031, QStringLiteral("Percent values must be between 0 and 100.")};
            copiaHasta(prefijo.top);
            j = prefijo.ultimo + 1;
        }
        // The select list: items up to FROM (or the end of the select) at its own level.
        size_t item = j;
        for (size_t k = j;; k = Salta(k)) {
            const bool termina = k >= fin || t_[k].Es("FROM");
            if (!termina && !t_[k].EsSimbolo(",")) continue;
            Item(item, std::min(k, fin));
            if (termina) {
                j = std::min(k, fin);
                break;
            }
            r_.push_back(t_[k]);
            item = k + 1;
        }
        Copia(j, fin);
        if (!limite.isEmpty()) {
            r_.insert(r_.end(), {kBlanco, Tk(C::Identificador, QStringLiteral("LIMIT")), kBlanco});
            if (porcentaje) {
                const Tokens select(r_.begin() + static_cast<long>(inicio), r_.end() - 3);
                Agrega(r_, QStringLiteral("(SELECT CAST(x AS INTEGER) + (x > CAST(x AS INTEGER)) FROM "
                                          "(SELECT COUNT(*) * %1 / 100.0 AS x FROM (").arg(limite));
                r_.insert(r_.end(), select.begin(), select.end());
                Agrega(r_, QStringLiteral(")))"));
            } else {
                r_.push_back(Tk(C::Numero, limite));
            }
        }
        return fin;
    }

    // One item [desde, hasta) of a select list.
    void Item(size_t desde, size_t hasta) {
        const size_t a = Sig(t_, desde), igual = a < hasta ? Sig(t_, a + 1) : hasta;
        const size_t b = igual < hasta ? Sig(t_, igual + 1) : hasta;
        if (b < hasta && t_[igual].EsSimbolo("=") && (t_[a].clase == C::Identificador || t_[a].clase == C::Texto) &&
            !t_[a].Es("DISTINCT")) {
            const size_t ultimo = static_cast<size_t>(Ant(t_, static_cast<long>(hasta) - 1));
            for (size_t k = desde; k < a; ++k) r_.push_back(t_[k]);
            Copia(b, ultimo + 1);
            r_.insert(r_.end(), {kBlanco, Tk(C::Identificador, QStringLiteral("AS")), kBlanco, t_[a]});
            for (size_t k = ultimo + 1; k < hasta; ++k) r_.push_back(t_[k]);
            return;
        }
        Copia(desde, hasta);
    }

    const Tokens& t_;
    std::vector<size_t> pareja_;
    Tokens r_;
};

Tokens Selects(const Tokens& t) { return Selecciones(t).Todo(); }

// LIKE: SQLite's own where it answers as SQL Server does (a pattern written in ASCII letters
// without brackets, ending in "%"), else SQL Server's rules through REGEXP (extensiones.cpp).
Tokens Como(Tokens t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].Es("LIKE")) continue;
        const size_t p = Sig(t, i + 1);
        bool propio = p < t.size() && t[p].clase == C::Texto;
        if (propio) {
            const QString patron = t[p].texto.mid(1, t[p].texto.size() - 2);
            const size_t e = Sig(t, p + 1);
            propio = patron.endsWith(QLatin1Char('%')) && !patron.contains(QLatin1Char('[')) &&
                     !(e < t.size() && t[e].Es("ESCAPE"));
            for (QChar c : patron) propio = propio && c.unicode() < 0x80;
        }
        if (!propio) t[i].texto = QStringLiteral("REGEXP");
    }
    return t;
}

// A text column compared with a whole number written is read as a number, row by row, as SQL
// Server converts the text's side: '01' = 1 holds, and a text that is no number stops the
// statement with 245 (SQLite would compare the number's text and answer without a word).
Tokens TextosComparadosConNumero(const Tokens& t, const ContextoDialecto& cx) {
    if (!cx.claseColumna) return t;
    const auto operador = [](const Token& k) {
        return k.EsSimbolo("+") || k.EsSimbolo("-") || k.EsSimbolo("*") || k.EsSimbolo("/") || k.EsSimbolo("%") ||
               k.EsSimbolo("||") || k.EsSimbolo(".") || k.EsSimbolo("&") || k.EsSimbolo("|") || k.EsSimbolo("^");
    };
    const auto abreCondicion = [](const Token& k) {
        return k.Es("WHERE") || k.Es("AND") || k.Es("OR") || k.Es("ON") || k.Es("NOT") || k.Es("WHEN") || k.Es("HAVING") ||
               k.EsSimbolo("(");
    };
    // The column named at [desde, hasta] when the tokens there are one, alone as an operand.
    const auto columna = [&](long desde, long hasta) {
        if (desde < 0 || t[static_cast<size_t>(hasta)].clase != C::Identificador || EsClave(t[static_cast<size_t>(hasta)])) return false;
        for (long k = desde; k <= hasta; ++k)
            if (t[static_cast<size_t>(k)].Significativo() && t[static_cast<size_t>(k)].clase != C::Identificador &&
                !t[static_cast<size_t>(k)].EsSimbolo("."))
                return false;
        return true;
    };
    // A whole number written at i (a sign before it), not part of a longer expression; its last token.
    const auto numero = [&](size_t i, bool& largo) -> long {
        size_t k = i;
        if (k < t.size() && (t[k].EsSimbolo("-") || t[k].EsSimbolo("+"))) k = Sig(t, k + 1);
        if (k >= t.size() || t[k].clase != C::Numero) return -1;
        bool ok = false;
        const qint64 v = t[k].texto.toLongLong(&ok);
        if (!ok) return -1;
        largo = v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min();
        return static_cast<long>(k);
    };
    std::optional<Expresiones> ex;
    std::optional<Tablas> tb;
    DecisionesAritmeticas d;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!EsComparacion(t[i]) || t[i].Es("LIKE")) continue;
        const long u = Ant(t, static_cast<long>(i) - 1);
        const size_t a = Sig(t, i + 1);
        if (u < 0 || a >= t.size()) continue;
        // column <op> number, or number <op> column.
        long desde = u;
        for (long punto = Ant(t, desde - 1); punto > 0 && t[static_cast<size_t>(punto)].EsSimbolo(".") && Ant(t, punto - 1) >= 0;
             punto = Ant(t, desde - 1))
            desde = Ant(t, punto - 1);
        const long antes = desde > 0 ? Ant(t, desde - 1) : -1;
        bool largo = false;
        long fin = -1;
        long colDesde = -1, colHasta = -1;
        if (antes >= 0 && abreCondicion(t[static_cast<size_t>(antes)]) && columna(desde, u) && (fin = numero(a, largo)) >= 0) {
            const size_t luego = Sig(t, static_cast<size_t>(fin) + 1);
            if (luego < t.size() && operador(t[luego])) continue;
            colDesde = desde, colHasta = u;
        } else {
            long n = u;
            bool ok = t[static_cast<size_t>(u)].clase == C::Numero;
            if (!ok) continue;
            const long signo = Ant(t, u - 1);
            if (signo >= 0 && (t[static_cast<size_t>(signo)].EsSimbolo("-") || t[static_cast<size_t>(signo)].EsSimbolo("+"))) n = signo;
            const long previo = Ant(t, n - 1);
            if (previo < 0 || !abreCondicion(t[static_cast<size_t>(previo)]) || numero(static_cast<size_t>(n), largo) < 0) continue;
            size_t h = a;
            while (Sig(t, h + 1) + 1 < t.size() && t[Sig(t, h + 1)].EsSimbolo(".") && Sig(t, Sig(t, h + 1) + 1) < t.size())
                h = Sig(t, Sig(t, h + 1) + 1);
            const size_t luego = Sig(t, h + 1);
            if (luego < t.size() && (operador(t[luego]) || t[luego].EsSimbolo("("))) continue;
            if (!columna(static_cast<long>(a), static_cast<long>(h))) continue;
            colDesde = static_cast<long>(a), colHasta = static_cast<long>(h);
        }
        if (!ex) {
            tb.emplace(LeeTablas(t));
            ex.emplace(t, *tb, cx);
        }
        if (ex->Clase(static_cast<size_t>(colDesde), static_cast<size_t>(colHasta) + 1) != clase::Texto) continue;
        d.envolturas.push_back({static_cast<size_t>(colDesde), static_cast<size_t>(colHasta) + 1, QStringLiteral("KV_ENTERO("),
                                largo ? QStringLiteral(", 'bigint')") : QStringLiteral(", 'int')")});
    }
    return d.envolturas.empty() ? t : Aplica(t, d);
}

// "+" joins texts and adds numbers, money is kept at four decimals, a zero divisor is an
// error and whole numbers divide whole only when both are whole (piezas: Expresiones).
Tokens Aritmetica(const Tokens& t, const ContextoDialecto& cx) {
    // Only operators need it: "*" after SELECT, "(" , "." or "," is no product.
    bool hay = false;
    for (size_t i = 0; i < t.size() && !hay; ++i) {
        const Token& k = t[i];
        if (k.EsSimbolo("+") || k.EsSimbolo("-") || k.EsSimbolo("/") || k.EsSimbolo("%") || k.EsSimbolo("~") || k.Es("POWER"))
            hay = true;
        // A subquery compared with a value: one row at most.
        if (k.Es("SELECT") && i > 0) {
            const long a = Ant(t, static_cast<long>(i) - 1);
            const long b = a > 0 ? Ant(t, a - 1) : -1;
            hay = a >= 0 && t[static_cast<size_t>(a)].EsSimbolo("(") && b >= 0 && EsComparacion(t[static_cast<size_t>(b)]);
        }
        if (k.EsSimbolo("*")) {
            const long a = Ant(t, static_cast<long>(i) - 1);
            hay = a >= 0 && !(t[static_cast<size_t>(a)].Es("SELECT") || t[static_cast<size_t>(a)].EsSimbolo("(") ||
                              t[static_cast<size_t>(a)].EsSimbolo(".") || t[static_cast<size_t>(a)].EsSimbolo(",") ||
                              t[static_cast<size_t>(a)].Es("DISTINCT") || t[static_cast<size_t>(a)].Es("ALL"));
        }
    }
    if (!hay) return t;
    const Tablas tb = LeeTablas(t);
    DecisionesAritmeticas d;
    Expresiones(t, tb, cx, &d).RecorreTodo();
    return Aplica(t, d);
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

// ORDER BY an expression sorts its texts as SQL Server's collation does (case ignored, Ñ
// between N and O); SQLite would sort by the bytes. A column keeps its own collation (and its
// index), a number written is a column's position, an alias is left as it is.
Tokens OrdenSinCaso(const Tokens& t) {
    if (std::none_of(t.begin(), t.end(), [](const Token& k) { return k.Es("ORDER"); })) return t;
    const std::vector<int> n = Niveles(t);
    std::vector<size_t> marcas;  // after these tokens, " COLLATE NOCASE"
    const auto termina = [&](size_t k, int nivel) {
        if (n[k] < nivel) return true;
        if (n[k] > nivel) return false;
        const Token& x = t[k];
        return x.EsSimbolo(",") || x.EsSimbolo(";") || x.EsSimbolo(")") || x.Es("LIMIT") || x.Es("OFFSET") || x.Es("UNION") ||
               x.Es("EXCEPT") || x.Es("INTERSECT") || x.Es("FOR") || x.Es("OPTION") || x.Es("ROWS") || x.Es("RANGE");
    };
    for (size_t i = 0; i < t.size(); ++i) {
        const size_t por = Sig(t, i + 1);
        if (!t[i].Es("ORDER") || por >= t.size() || !t[por].Es("BY")) continue;
        const int nivel = n[i];
        for (size_t desde = Sig(t, por + 1); desde < t.size() && !termina(desde, nivel);) {
            size_t hasta = desde;
            while (hasta < t.size() && !termina(hasta, nivel)) ++hasta;
            long ultimo = Ant(t, static_cast<long>(hasta) - 1);
            if (ultimo >= 0 && (t[static_cast<size_t>(ultimo)].Es("ASC") || t[static_cast<size_t>(ultimo)].Es("DESC")))
                ultimo = Ant(t, ultimo - 1);
            bool nombre = true, collate = false;
            for (size_t k = desde; k <= static_cast<size_t>(std::max<long>(ultimo, 0)) && k < hasta; ++k) {
                if (!t[k].Significativo()) continue;
                if (t[k].Es("COLLATE")) collate = true;
                if (!(t[k].clase == C::Identificador || t[k].EsSimbolo("."))) nombre = false;
            }
            const size_t primero = Sig(t, desde);
            const bool numero = primero < t.size() && static_cast<long>(primero) == ultimo && t[primero].clase == C::Numero;
            if (ultimo >= static_cast<long>(desde) && !nombre && !collate && !numero) marcas.push_back(static_cast<size_t>(ultimo));
            if (hasta >= t.size() || !t[hasta].EsSimbolo(",") || n[hasta] != nivel) break;
            desde = Sig(t, hasta + 1);
        }
    }
    if (marcas.empty()) return t;
    std::sort(marcas.begin(), marcas.end());
    Tokens r;
    r.reserve(t.size() + marcas.size() * 4);
    size_t m = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        r.push_back(t[i]);
        for (; m < marcas.size() && marcas[m] == i; ++m)
            r.insert(r.end(), {kBlanco, Tk(C::Identificador, QStringLiteral("COLLATE")), kBlanco,
                               Tk(C::Identificador, QStringLiteral("NOCASE"))});
    }
    return r;
}

// The whole pipeline of rules over one statement's tokens, in the order they depend on.
QString TraduceTokens(Tokens t, const ContextoDialecto& general, ClasesResultado* clases, QString* destino, bool* temporal) {
    // Every rule walks the statement's nesting: none goes past SQL Server's limits.
    if (auto r = AnidamientoExcesivo(t)) throw *r;
    const ContextoDialecto contexto = ConTablasDerivadas(t, ConExpresionesComunes(t, general));
    t = Globales(std::move(t), contexto);
    t = QuitaSugerencias(t);
    t = Nombres(t, contexto);
    t = IdentidadesPrevias(std::move(t), contexto);
    t = ValoresGuardados(std::move(t), contexto);
    t = IdentidadesNumeradas(std::move(t), contexto);
    QString tabla;
    bool temp = false;
    t = FormasDeSentencia(t, &tabla, &temp);
    if (destino) *destino = tabla;
    if (temporal) *temporal = temp;
    t = TraduceConversiones(t, contexto);
    t = Funciones(std::move(t), contexto);
    t = Fechas(std::move(t), contexto);
    t = Selects(t);
    t = Como(std::move(t));
    // Typed before "/" gets its "* 1.0", which would make every quotient a number.
    t = Agregados(std::move(t), contexto);
    if (clases) *clases = ClasesDelResultado(t, contexto);
    t = TextosComparadosConNumero(t, contexto);
    t = Aritmetica(t, contexto);
    return Une(OrdenSinCaso(Colaciones(t)));
}

}  // namespace

QString TraduceSentencia(const QString& sql, const ContextoDialecto& contexto, ClasesResultado* clases, QString* destino,
                         bool* temporal) {
    return TraduceTokens(Tokeniza(sql), contexto, clases, destino, temporal);
}

void Traduce(Sentencia& s, const ContextoDialecto& contexto) {
    if (s.clase == Sentencia::Clase::Si) {
        // SQL Server's IF runs its statement only when the condition is true (not unknown).
        Tokens t = Tokeniza(QStringLiteral("SELECT CASE WHEN "));
        t.insert(t.end(), s.tokens.begin(), s.tokens.end());
        for (Token& k : Tokeniza(QStringLiteral(" THEN 1 ELSE 0 END"))) t.push_back(std::move(k));
        s.sql = TraduceTokens(std::move(t), contexto, nullptr, nullptr, nullptr);
        return;
    }
    s.sql = TraduceTokens(s.tokens.empty() ? Tokeniza(s.original) : s.tokens, contexto, &s.clases, &s.destino, &s.temporal);
}

}  // namespace kv::ado::sqlite
