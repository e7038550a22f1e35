// Common table expressions, "WITH name [(columns)] AS (SELECT ...) ...": SQLite runs them as
// they are; what the rules need is the class of their columns, so that an expression over a
// named expression's column (a SUM of money, a date) is typed as SQL Server types it. A derived
// table in a FROM ("FROM (SELECT ...) alias") is typed the same way.
#include "platform/ado/sqlite/piezas_dialecto.h"

#include <memory>

namespace kv::ado::sqlite::piezas {

namespace {

using ClasesComunes = QHash<QString, QHash<QString, int>>;  // expression -> column -> class, upper case

// The named expressions at the statement's head, each read with those before it known.
void LeeComunes(const Tokens& t, const ContextoDialecto& cx, ClasesComunes& clases) {
    size_t i = Sig(t, 0);
    if (i >= t.size() || !t[i].Es("WITH")) return;
    const std::vector<size_t> pareja = Parejas(t);
    for (i = Sig(t, i + 1); i < t.size() && t[i].clase == C::Identificador;) {
        const QString nombre = t[i].Nombre().toUpper();
        QStringList columnas;
        size_t j = Sig(t, i + 1);
        if (j < t.size() && t[j].EsSimbolo("(") && pareja[j] < t.size()) {
            for (const Tokens& c : Argumentos(t, j, pareja[j])) {
                const long u = Ant(c, static_cast<long>(c.size()) - 1);
                columnas << (u >= 0 ? c[static_cast<size_t>(u)].Nombre().toUpper() : QString());
            }
            j = Sig(t, pareja[j] + 1);
        }
        if (j >= t.size() || !t[j].Es("AS")) return;
        const size_t abre = Sig(t, j + 1);
        if (abre >= t.size() || !t[abre].EsSimbolo("(") || pareja[abre] >= t.size()) return;
        QHash<QString, int>& suyas = clases[nombre];
        const std::vector<ColumnaSelect> select = ColumnasDeSelect(Une(Tramo(t, abre + 1, pareja[abre])), cx);
        for (size_t k = 0; k < select.size(); ++k) {
            const QString columna = k < static_cast<size_t>(columnas.size()) ? columnas.at(static_cast<qsizetype>(k))
                                                                              : select[k].nombre.toUpper();
            if (!columna.isEmpty() && !select[k].esEstrella) suyas.insert(columna, select[k].clase);
        }
        i = Sig(t, pareja[abre] + 1);
        if (i >= t.size() || !t[i].EsSimbolo(",")) return;
        i = Sig(t, i + 1);
    }
}

}  // namespace

ContextoDialecto ConExpresionesComunes(const Tokens& t, const ContextoDialecto& cx) {
    const size_t i = Sig(t, 0);
    if (i >= t.size() || !t[i].Es("WITH")) return cx;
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
