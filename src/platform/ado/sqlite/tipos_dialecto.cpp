// The types SQL Server gives computed columns, which SQLite does not keep: a SUM of MONEY
// values is money (and is summed exactly, in ten-thousandths, not as a chain of doubles), so
// is a difference of money or money times a whole number. The engine reads these classes
// for the columns that come back without a declared type.
#include "platform/ado/sqlite/piezas_dialecto.h"

#include <algorithm>

namespace kv::ado::sqlite {

namespace piezas {

// SUM(x) of money becomes KV_SUMAMONEDA(x), the exact sum registered on the connection; a SUM
// of INT values is kept in INT's range. AVG
// gives the type of what it averages: a whole number of whole numbers (the fraction cut, as
// SQL Server divides them), money at four decimals.
Tokens Agregados(Tokens t, const ContextoDialecto& cx) {
    if (std::none_of(t.begin(), t.end(), [](const Token& k) { return k.Es("SUM") || k.Es("AVG"); })) return t;
    const Tablas tb = LeeTablas(t);
    const std::vector<size_t> pareja = Parejas(t);
    std::vector<size_t> sumas;
    DecisionesAritmeticas d;
    {
        Expresiones ex(t, tb, cx);
        for (size_t i = 0; i < t.size(); ++i) {
            const bool suma = t[i].Es("SUM"), promedio = t[i].Es("AVG");
            if (!suma && !promedio) continue;
            const size_t p = Sig(t, i + 1);
            if (p >= t.size() || !t[p].EsSimbolo("(") || pareja[p] >= t.size()) continue;
            const size_t a = Sig(t, p + 1);
            // SUM(x) OVER (...): the envelope holds the window, which belongs to the SUM.
            size_t c = pareja[p];
            if (const size_t o = Sig(t, c + 1), w = o < t.size() ? Sig(t, o + 1) : t.size();
                w < t.size() && t[o].Es("OVER") && t[w].EsSimbolo("(") && pareja[w] < t.size())
                c = pareja[w];
            const bool distinto = a < pareja[p] && (t[a].Es("DISTINCT") || t[a].Es("ALL"));
            bool largo = false;
            const int suyo = ex.Clase(distinto ? a + 1 : p + 1, pareja[p], &largo);
            if (suma && !distinto && suyo == clase::Moneda) sumas.push_back(i);
            // SUM of INT values is an INT, as SQL Server sums them: past its range, an error.
            if (suma && suyo == clase::Entero && !largo)
                d.envolturas.push_back({i, c + 1, QStringLiteral("KV_RANGO("), QStringLiteral(", 'int')")});
            if (promedio && suyo == clase::Entero)
                d.envolturas.push_back({i, c + 1, QStringLiteral("CAST("), QStringLiteral(" AS INTEGER)")});
            if (promedio && suyo == clase::Moneda)
                d.envolturas.push_back({i, c + 1, QStringLiteral("KV_MONEDA("), QStringLiteral(")")});
        }
    }
    for (size_t i : sumas) t[i].texto = QStringLiteral("KV_SUMAMONEDA");
    return Aplica(t, d);
}

namespace {

// The statement's own SELECT: its first at the outer level (after WITH's named expressions).
size_t SelectPropio(const Tokens& t) {
    const std::vector<int> n = Niveles(t);
    size_t s = 0;
    while (s < t.size() && !(t[s].Es("SELECT") && n[s] == 0)) ++s;
    return s;
}

}  // namespace

ClasesResultado ClasesDelResultado(const Tokens& t, const ContextoDialecto& cx) {
    ClasesResultado r;
    size_t s = Sig(t, 0);
    if (s < t.size() && t[s].Es("WITH")) s = SelectPropio(t);
    if (s >= t.size() || !t[s].Es("SELECT")) return r;
    const Tablas tb = LeeTablas(t);
    Expresiones ex(t, tb, cx);
    bool estrella = false;
    for (const ItemSelect& it : ItemsSelect(t, s)) {
        if (it.esEstrella) {
            estrella = true;
            if (it.estrella.isEmpty()) r.estrellas << tb.todas;
            else r.estrellas << tb.alias.value(it.estrella.toUpper(), it.estrella);
            continue;
        }
        const int c = ex.Clase(it.desde, it.hasta);
        if (!estrella) r.porPosicion.push_back(c);
        if (!it.nombre.isEmpty() && !r.porNombre.contains(it.nombre.toUpper())) r.porNombre.insert(it.nombre.toUpper(), c);
    }
    return r;
}

}  // namespace piezas

int ClasesResultado::Clase(int i, const QString& nombre,
                           const std::function<int(const QString&, const QString&)>& deTabla) const {
    if (i >= 0 && i < static_cast<int>(porPosicion.size()) && porPosicion[static_cast<size_t>(i)] != clase::Desconocida)
        return porPosicion[static_cast<size_t>(i)];
    const auto n = porNombre.constFind(nombre.toUpper());
    if (n != porNombre.constEnd()) return *n;
    if (deTabla)
        for (const QString& tabla : estrellas)
            if (const int c = deTabla(tabla, nombre); c != clase::Desconocida) return c;
    return clase::Desconocida;
}

std::vector<ColumnaSelect> ColumnasDeSelect(const QString& sql, const ContextoDialecto& contexto) {
    using namespace piezas;
    const Tokens t = Tokeniza(sql);
    if (AnidamientoExcesivo(t)) return {};
    const size_t s = SelectPropio(t);
    std::vector<ColumnaSelect> r;
    if (s >= t.size()) return r;
    const Tablas tb = LeeTablas(t);
    Expresiones ex(t, tb, contexto);
    for (const ItemSelect& it : ItemsSelect(t, s)) {
        ColumnaSelect c;
        c.nombre = it.nombre;
        c.esEstrella = it.esEstrella;
        if (it.esEstrella) c.tablas = it.estrella.isEmpty() ? tb.todas
                                                            : QStringList{tb.alias.value(it.estrella.toUpper(), it.estrella)};
        else c.clase = ex.Clase(it.desde, it.hasta);
        r.push_back(std::move(c));
    }
    return r;
}

}  // namespace kv::ado::sqlite
