// IDENTITY columns as SQL Server numbers them (identidad_sqlite.h hands out the numbers). A
// table's identity is written in its column's declared type, "INT IDENTITY(seed,increment)",
// so it lives in the file's own schema and a SELECT ... INTO of the column carries it on.
#include "platform/ado/sqlite/piezas_dialecto.h"

#include <QRegularExpression>

#include <algorithm>

namespace kv::ado::sqlite::piezas {

namespace {

// The identity column of a table, from the declared types of its columns.
struct Identidad {
    QString columna;  // empty: the table has none
    QString declarado;
    qint64 semilla = 1, paso = 1;
};

Identidad IdentidadDeclarada(const QString& nombre, const QString& declarado) {
    static const QRegularExpression re(QStringLiteral(R"(\bIDENTITY\b\s*(?:\(\s*([-+]?\d+)\s*,\s*([-+]?\d+)\s*\))?)"),
                                       QRegularExpression::CaseInsensitiveOption);
    if (!declarado.contains(QLatin1String("IDENTITY"), Qt::CaseInsensitive)) return {};
    const auto m = re.match(declarado);
    if (!m.hasMatch()) return {};
    Identidad r{nombre, declarado};
    if (m.hasCaptured(1)) {
        r.semilla = m.captured(1).toLongLong();
        r.paso = m.captured(2).toLongLong();
    }
    return r;
}

// The identity of a table, from what the catalogue keeps or from its columns' declared types.
Identidad IdentidadDe(const ContextoDialecto& cx, const QString& tabla) {
    if (cx.identidadTabla) {
        const auto [columna, declarado] = cx.identidadTabla(tabla);
        return columna.isEmpty() ? Identidad{} : IdentidadDeclarada(columna, declarado);
    }
    for (const auto& [nombre, declarado] : cx.columnasTabla(tabla))
        if (const Identidad r = IdentidadDeclarada(nombre, declarado); !r.columna.isEmpty()) return r;
    return {};
}

QString Literal(const QString& s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); }
QString Columna(const QString& c) { return QLatin1Char('"') + QString(c).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); }

void Agrega(Tokens& r, const QString& sql) {
    for (Token& k : Tokeniza(sql)) r.push_back(std::move(k));
}

// An INSERT into a table with an identity column, as far as the identity needs it.
struct Insercion {
    QString tabla;      // the name's last part
    QString escrito;    // the name as the statement writes it (after the database names were read)
    Identidad identidad;
    size_t lista = 0;   // "(" of the column list (the tokens' size: none)
    size_t cierre = 0;  // its ")"
    size_t fuente = 0;  // VALUES, SELECT, "(" or DEFAULT
    bool nombrada = false;  // the list names the identity column
};

std::optional<Insercion> LeeInsercion(const Tokens& t, const ContextoDialecto& cx) {
    size_t i = Sig(t, 0);
    if (i < t.size() && t[i].Es("WITH")) {  // WITH name AS (...) INSERT ...: the INSERT at the outer level
        const std::vector<int> n = Niveles(t);
        while (i < t.size() && !(n[i] == 0 && (t[i].Es("INSERT") || t[i].Es("SELECT") || t[i].Es("UPDATE") || t[i].Es("DELETE"))))
            ++i;
    }
    if (i >= t.size() || !t[i].Es("INSERT") || !cx.columnasTabla) return std::nullopt;
    i = Sig(t, i + 1);
    if (i < t.size() && t[i].Es("INTO")) i = Sig(t, i + 1);
    if (i >= t.size() || t[i].clase != C::Identificador) return std::nullopt;
    const size_t desde = i;
    Insercion r;
    r.tabla = NombreTabla(t, i);
    r.escrito = Une(Tramo(t, desde, i + 1)).trimmed();
    r.identidad = IdentidadDe(cx, r.tabla);
    if (r.identidad.columna.isEmpty()) return std::nullopt;
    r.lista = r.cierre = t.size();
    r.fuente = Sig(t, i + 1);
    if (r.fuente < t.size() && t[r.fuente].EsSimbolo("(") && Sig(t, r.fuente + 1) < t.size() &&
        !t[Sig(t, r.fuente + 1)].Es("SELECT")) {
        r.lista = r.fuente;
        r.cierre = Cierre(t, r.lista);
        if (r.cierre >= t.size()) return std::nullopt;
        for (size_t k = r.lista + 1; k < r.cierre; ++k)
            r.nombrada = r.nombrada ||
                         (t[k].clase == C::Identificador && t[k].Nombre().compare(r.identidad.columna, Qt::CaseInsensitive) == 0);
        r.fuente = Sig(t, r.cierre + 1);
    }
    if (r.fuente >= t.size()) return std::nullopt;
    return r;
}

bool InsercionActiva(const ContextoDialecto& cx, const QString& tabla) { return cx.insercionIdentidad && cx.insercionIdentidad(tabla); }

// SCOPE_IDENTITY(): the last number this connection's INSERTs took (no triggers run here, so
// @@IDENTITY is the same).
Tokens UltimaIdentidad(Tokens t, const ContextoDialecto& cx) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].Es("SCOPE_IDENTITY")) continue;
        const size_t a = Sig(t, i + 1), c = a < t.size() ? Sig(t, a + 1) : t.size();
        if (c >= t.size() || !t[a].EsSimbolo("(") || !t[c].EsSimbolo(")")) continue;
        const QString valor = cx.variableGlobal ? cx.variableGlobal(QStringLiteral("@@IDENTITY")) : QString();
        t[i] = valor.isNull() || valor == QLatin1String("NULL") ? Tk(C::Identificador, QStringLiteral("NULL")) : Tk(C::Numero, valor);
        t[a].texto.clear();
        t[c].texto.clear();
    }
    return t;
}

// UPDATE ... SET identity = ...: SQL Server never changes an identity.
void IdentidadActualizada(const Tokens& t, const ContextoDialecto& cx) {
    size_t i = Sig(t, 0);
    if (i >= t.size() || !t[i].Es("UPDATE") || !cx.columnasTabla) return;
    i = Sig(t, i + 1);
    if (i >= t.size() || t[i].clase != C::Identificador) return;
    const QString nombre = NombreTabla(t, i);
    Identidad id = IdentidadDe(cx, nombre);
    if (id.columna.isEmpty() && std::any_of(t.begin(), t.end(), [](const Token& k) { return k.Es("FROM"); })) {
        // UPDATE alias SET ... FROM table alias
        const Tablas tb = LeeTablas(t);
        id = IdentidadDe(cx, tb.alias.value(nombre.toUpper(), nombre));
    }
    if (id.columna.isEmpty()) return;
    const std::vector<int> n = Niveles(t);
    const size_t set = Sig(t, i + 1);
    if (set >= t.size() || !t[set].Es("SET")) return;
    for (size_t k = set + 1; k < t.size() && n[k] >= n[set]; ++k) {
        if (n[k] != n[set]) continue;
        if (t[k].Es("FROM") || t[k].Es("WHERE") || t[k].Es("OPTION")) return;
        if (!t[k].EsSimbolo("=")) continue;
        const long c = Ant(t, static_cast<long>(k) - 1);
        if (c >= 0 && t[static_cast<size_t>(c)].Nombre().compare(id.columna, Qt::CaseInsensitive) == 0)
            throw Rechazo{8102, QStringLiteral("Cannot update identity column '%1'.").arg(t[static_cast<size_t>(c)].Nombre())};
        // Past this assignment's value, to the comma of the SET's level.
        while (k + 1 < t.size() && n[k + 1] >= n[set] && !(n[k + 1] == n[set] && (t[k + 1].EsSimbolo(",") ||
                                                                                     t[k + 1].Es("FROM") || t[k + 1].Es("WHERE"))))
            ++k;
    }
}

}  // namespace

Tokens IdentidadesPrevias(Tokens t, const ContextoDialecto& cx) {
    t = UltimaIdentidad(std::move(t), cx);
    IdentidadActualizada(t, cx);
    const std::optional<Insercion> x = LeeInsercion(t, cx);
    if (!x) return t;
    const bool activa = InsercionActiva(cx, x->tabla);
    if (x->nombrada && !activa)
        throw Rechazo{544, QStringLiteral("Cannot insert explicit value for identity column in table '%1' when "
                                          "IDENTITY_INSERT is set to OFF.").arg(x->tabla)};
    if (t[x->fuente].Es("DEFAULT")) return t;
    if (x->lista >= t.size() && activa)
        throw Rechazo{8101, QStringLiteral("An explicit value for the identity column in table '%1' can only be specified "
                                           "when a column list is used and IDENTITY_INSERT is ON.").arg(x->tabla)};
    if (x->lista < t.size() && !x->nombrada && activa)
        throw Rechazo{545, QStringLiteral("Explicit value must be specified for identity column in table '%1' either when "
                                          "IDENTITY_INSERT is set to ON or when a replication user is inserting into a NOT "
                                          "FOR REPLICATION identity column.").arg(x->tabla)};
    if (x->lista < t.size()) return t;
    // Without a list, the values go to every column but the identity, in their order.
    QStringList columnas;
    for (const auto& [c, tipo] : cx.columnasTabla(x->tabla))
        if (c.compare(x->identidad.columna, Qt::CaseInsensitive) != 0) columnas << Columna(c);
    Tokens r = Tramo(t, 0, x->fuente);
    Agrega(r, QStringLiteral("(%1) ").arg(columnas.join(QLatin1String(", "))));
    r.insert(r.end(), t.begin() + static_cast<long>(x->fuente), t.end());
    return r;
}

// Under IDENTITY_INSERT, the values written for the identity in VALUES rows: each passed
// through KV_IDENTIDAD(value), so that SCOPE_IDENTITY() gives the last of them as SQL Server does.
Tokens IdentidadesEscritas(const Tokens& t, const Insercion& x) {
    const std::vector<size_t> pareja = Parejas(t);
    size_t posicion = 0;
    for (const auto& [desde, hasta] : RangosArgumentos(t, pareja, x.lista, x.cierre)) {
        const long u = Ant(t, static_cast<long>(hasta) - 1);
        if (u >= static_cast<long>(desde) && t[static_cast<size_t>(u)].Nombre().compare(x.identidad.columna, Qt::CaseInsensitive) == 0)
            break;
        ++posicion;
    }
    DecisionesAritmeticas d;
    for (size_t f = Sig(t, x.fuente + 1); f < t.size() && t[f].EsSimbolo("(") && pareja[f] < t.size();) {
        const auto valores = RangosArgumentos(t, pareja, f, pareja[f]);
        if (posicion < valores.size() && Sig(t, valores[posicion].first) < valores[posicion].second)
            d.envolturas.push_back({Sig(t, valores[posicion].first), valores[posicion].second, QStringLiteral("KV_IDENTIDAD("),
                                    QStringLiteral(")")});
        f = Sig(t, pareja[f] + 1);
        if (f < t.size() && t[f].EsSimbolo(",")) f = Sig(t, f + 1);
    }
    return Aplica(t, d);
}

Tokens IdentidadesNumeradas(Tokens t, const ContextoDialecto& cx) {
    const std::optional<Insercion> x = LeeInsercion(t, cx);
    if (!x) return t;
    if (x->nombrada) return x->lista < t.size() && t[x->fuente].Es("VALUES") ? IdentidadesEscritas(t, *x) : t;
    if (InsercionActiva(cx, x->tabla)) return t;
    const Identidad& id = x->identidad;
    const QString numero = QStringLiteral("KV_IDENTIDAD(%1, %2, %3, %4, %5)")
                               .arg(Literal(x->escrito), Literal(id.columna))
                               .arg(id.semilla)
                               .arg(id.paso)
                               .arg(Literal(id.declarado));
    Tokens r;
    if (t[x->fuente].Es("DEFAULT")) {  // DEFAULT VALUES: every other column takes its default
        r = Tramo(t, 0, x->fuente);
        Agrega(r, QStringLiteral("(%1) VALUES (%2)").arg(Columna(id.columna), numero));
        return r;
    }
    r = Tramo(t, 0, x->cierre);
    Agrega(r, QStringLiteral(", ") + Columna(id.columna));
    if (t[x->fuente].Es("VALUES")) {
        // Each row's number after its values.
        const std::vector<size_t> pareja = Parejas(t);
        std::vector<bool> fila(t.size());
        for (size_t f = Sig(t, x->fuente + 1); f < t.size() && t[f].EsSimbolo("(") && pareja[f] < t.size();) {
            fila[pareja[f]] = true;
            f = Sig(t, pareja[f] + 1);
            if (f < t.size() && t[f].EsSimbolo(",")) f = Sig(t, f + 1);
        }
        for (size_t k = x->cierre; k < t.size(); ++k) {
            if (fila[k]) Agrega(r, QStringLiteral(", ") + numero);
            r.push_back(t[k]);
        }
        return r;
    }
    // A SELECT: its rows numbered in the order it gives them (its ORDER BY's), after its
    // DISTINCT, UNION or TOP chose them.
    r.insert(r.end(), t.begin() + static_cast<long>(x->cierre), t.begin() + static_cast<long>(x->fuente));
    Agrega(r, QStringLiteral("SELECT *, %1 FROM (").arg(numero));
    r.insert(r.end(), t.begin() + static_cast<long>(x->fuente), t.end());
    Agrega(r, QStringLiteral("\n)"));
    return r;
}

}  // namespace kv::ado::sqlite::piezas
