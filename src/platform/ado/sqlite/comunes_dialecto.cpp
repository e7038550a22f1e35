// Common table expressions, "WITH name [(columns)] AS (SELECT ...) ...": SQLite runs them as
// they are; what the rules need is the class of their columns, so that an expression over a
// named expression's column (a SUM of money, a date) is typed as SQL Server types it. A derived
// table in a FROM ("FROM (SELECT ...) alias") is typed the same way.
#include "platform/ado/sqlite/piezas_dialecto.h"

#include <memory>

namespace kv::ado::sqlite::piezas {

namespace {

using ClasesComunes = QHash<QString, QHash<QString, int>>;  // expression -> column -> class, upper case

// A named expression at the statement's head: its name, its column list's "(" if it has one,
// and the parentheses of its SELECT.
struct Comun {
    size_t nombre, columnas, abre, cierra;
};

// The named expressions of a statement that begins with WITH, in their order.
std::vector<Comun> Comunes(const Tokens& t, const std::vector<size_t>& pareja) {
    std::vector<Comun> r;
    size_t i = Sig(t, 0);
    if (i >= t.size() || !t[i].Es("WITH")) return r;
    for (i = Sig(t, i + 1); i < t.size() && t[i].clase == C::Identificador;) {
        Comun c{i, t.size(), 0, 0};
        size_t j = Sig(t, i + 1);
        if (j < t.size() && t[j].EsSimbolo("(") && pareja[j] < t.size()) {
            c.columnas = j;
            j = Sig(t, pareja[j] + 1);
        }
        if (j >= t.size() || !t[j].Es("AS")) break;
        c.abre = Sig(t, j + 1);
        if (c.abre >= t.size() || !t[c.abre].EsSimbolo("(") || pareja[c.abre] >= t.size()) break;
        c.cierra = pareja[c.abre];
        r.push_back(c);
        i = Sig(t, c.cierra + 1);
        if (i >= t.size() || !t[i].EsSimbolo(",")) break;
        i = Sig(t, i + 1);
    }
    return r;
}

// The named expressions at the statement's head, each read with those before it known.
void LeeComunes(const Tokens& t, const ContextoDialecto& cx, ClasesComunes& clases) {
    const std::vector<size_t> pareja = Parejas(t);
    for (const Comun& c : Comunes(t, pareja)) {
        QStringList columnas;
        if (c.columnas < t.size())
            for (const Tokens& x : Argumentos(t, c.columnas, pareja[c.columnas])) {
                const long u = Ant(x, static_cast<long>(x.size()) - 1);
                columnas << (u >= 0 ? x[static_cast<size_t>(u)].Nombre().toUpper() : QString());
            }
        QHash<QString, int>& suyas = clases[t[c.nombre].Nombre().toUpper()];
        const std::vector<ColumnaSelect> select = ColumnasDeSelect(Une(Tramo(t, c.abre + 1, c.cierra)), cx);
        for (size_t k = 0; k < select.size(); ++k) {
            const QString columna = k < static_cast<size_t>(columnas.size()) ? columnas.at(static_cast<qsizetype>(k))
                                                                              : select[k].nombre.toUpper();
            if (!columna.isEmpty() && !select[k].esEstrella) suyas.insert(columna, select[k].clase);
        }
    }
}

// SQL Server lets an expression name only those before it (and itself, recursively): a later one
// is no table to it, where SQLite would read that expression. Unless a table of the name exists
// (SQL Server then reads the table), the name is refused as SQL Server refuses it.
void SoloLasAnteriores(const Tokens& t, const ContextoDialecto& cx) {
    const std::vector<Comun> comunes = Comunes(t, Parejas(t));
    for (size_t a = 0; a < comunes.size(); ++a)
        for (size_t k = comunes[a].abre; k < comunes[a].cierra; ++k) {
            const long antes = Ant(t, static_cast<long>(k) - 1);
            if (t[k].clase != C::Identificador || antes < 0 ||
                !(t[static_cast<size_t>(antes)].Es("FROM") || t[static_cast<size_t>(antes)].Es("JOIN")))
                continue;
            for (size_t b = a + 1; b < comunes.size(); ++b) {
                const QString nombre = t[comunes[b].nombre].Nombre();
                if (t[k].Nombre().compare(nombre, Qt::CaseInsensitive) == 0 &&
                    !(cx.columnasTabla && !cx.columnasTabla(nombre).empty()))
                    throw Rechazo{208, QStringLiteral("Invalid object name '%1'.").arg(t[k].Nombre())};
            }
        }
}

}  // namespace

ContextoDialecto ConExpresionesComunes(const Tokens& t, const ContextoDialecto& cx) {
    const size_t i = Sig(t, 0);
    if (i >= t.size() || !t[i].Es("WITH")) return cx;
    SoloLasAnteriores(t, cx);
    auto clases = std::make_shared<ClasesComunes>();
    ContextoDialecto r = cx;
    // Each expression is read with the earlier ones known, as SQL Server reads them.
    r.claseColumna = [clases, base = cx.claseColumna](const QStringList& tablas, const QString& columna) {
        for (const QString& tabla : tablas) {
            const auto e = clases->constFind(tabla.toUpper());
            if (e == clases->constEnd()) continue;
            const auto c = e->constFind(columna.toUpper());
            if (c != e->constEnd()) return *c;
        }
        return base ? base(tablas, columna) : clase::Desconocida;
    };
    LeeComunes(t, r, *clases);
    return r;
}

ContextoDialecto ConTablasDerivadas(const Tokens& t, const ContextoDialecto& cx) {
    // "FROM (SELECT ...) alias" and "JOIN (SELECT ...) alias": where each opens.
    const std::vector<size_t> pareja = Parejas(t);
    std::vector<size_t> derivadas;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].Es("FROM") && !t[i].Es("JOIN")) continue;
        const size_t abre = Sig(t, i + 1);
        if (abre < t.size() && t[abre].EsSimbolo("(") && pareja[abre] < t.size() && Sig(t, abre + 1) < t.size() &&
            t[Sig(t, abre + 1)].Es("SELECT"))
            derivadas.push_back(abre);
    }
    if (derivadas.empty()) return cx;
    auto clases = std::make_shared<ClasesComunes>();
    ContextoDialecto r = cx;
    // A column named alone is a derived table's when one of them has it and no table of the
    // statement's does.
    r.claseColumna = [clases, base = cx.claseColumna](const QStringList& tablas, const QString& columna) {
        const QString c = columna.toUpper();
        for (const QString& tabla : tablas) {
            const auto e = clases->constFind(tabla.toUpper());
            if (e != clases->constEnd() && e->contains(c)) return e->value(c);
        }
        const int propia = base ? base(tablas, columna) : clase::Desconocida;
        if (propia != clase::Desconocida) return propia;
        for (const auto& e : *clases)
            if (e.contains(c)) return e.value(c);
        return clase::Desconocida;
    };
    // The innermost first: an outer one reads the columns of those inside it.
    for (auto d = derivadas.rbegin(); d != derivadas.rend(); ++d) {
        const size_t cierra = pareja[*d];
        size_t alias = Sig(t, cierra + 1);
        if (alias < t.size() && t[alias].Es("AS")) alias = Sig(t, alias + 1);
        if (alias >= t.size() || t[alias].clase != C::Identificador || EsClave(t[alias])) continue;
        QHash<QString, int> suyas;
        for (const ColumnaSelect& c : ColumnasDeSelect(Une(Tramo(t, *d + 1, cierra)), r))
            if (!c.esEstrella && !c.nombre.isEmpty() && c.clase != clase::Desconocida) suyas.insert(c.nombre.toUpper(), c.clase);
        clases->insert(t[alias].Nombre().toUpper(), suyas);
    }
    return r;
}

}  // namespace kv::ado::sqlite::piezas
