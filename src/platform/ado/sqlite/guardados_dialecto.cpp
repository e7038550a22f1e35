// The values an INSERT or an UPDATE stores into typed columns, converted as SQL Server
// converts them (guardado_sql.h): a literal while translating, so that a statement of
// literals still reaches SQLite as literals (and its compiled shape, inserciones_sqlite.h),
// or refused then with SQL Server's error; any other value through KV_GUARDA as it is stored.
#include "platform/ado/sqlite/guardado_sql.h"
#include "platform/ado/sqlite/piezas_dialecto.h"

#include <cmath>

namespace kv::ado::sqlite::piezas {

namespace {

using Columnas = std::vector<std::pair<QString, QString>>;

QString Declarado(const Columnas& columnas, const QString& nombre) {
    for (const auto& [c, tipo] : columnas)
        if (c.compare(nombre, Qt::CaseInsensitive) == 0) return tipo;
    return {};
}

class Guardados {
public:
    Guardados(Tokens& t, const ContextoDialecto& cx) : t_(t), cx_(cx) {}

    Tokens Inserta(size_t i) {
        i = Sig(t_, i + 1);
        if (i < t_.size() && t_[i].Es("INTO")) i = Sig(t_, i + 1);
        if (i >= t_.size() || t_[i].clase != C::Identificador) return t_;
        const Columnas tabla = cx_.columnasTabla(NombreTabla(t_, i));
        if (tabla.empty()) return t_;
        QStringList tipos;
        size_t v = Sig(t_, i + 1);
        if (v < t_.size() && t_[v].EsSimbolo("(") && Sig(t_, v + 1) < t_.size() && !t_[Sig(t_, v + 1)].Es("SELECT")) {
            const size_t cierre = Cierre(t_, v);
            if (cierre >= t_.size()) return t_;
            for (const auto& [desde, hasta] : RangosArgumentos(t_, Parejas(t_), v, cierre)) {
                const long u = Ant(t_, static_cast<long>(hasta) - 1);
                tipos << (u >= static_cast<long>(desde) ? Declarado(tabla, t_[static_cast<size_t>(u)].Nombre()) : QString());
            }
            v = Sig(t_, cierre + 1);
        } else {
            for (const auto& c : tabla) tipos << c.second;
        }
        if (v >= t_.size()) return t_;
        if (t_[v].Es("VALUES")) {
            const std::vector<size_t> pareja = Parejas(t_);
            for (size_t fila = Sig(t_, v + 1); fila < t_.size() && t_[fila].EsSimbolo("(") && pareja[fila] < t_.size();) {
                Valores(RangosArgumentos(t_, pareja, fila, pareja[fila]), tipos);
                fila = Sig(t_, pareja[fila] + 1);
                if (fila < t_.size() && t_[fila].EsSimbolo(",")) fila = Sig(t_, fila + 1);
            }
        } else if (t_[v].Es("SELECT") || t_[v].EsSimbolo("(")) {
            // Every SELECT of the source at its level (those joined by UNION too).
            if (!Estrellas(v)) return t_;  // its columns are not known here
            const std::vector<int> n = Niveles(t_);
            const size_t s = t_[v].EsSimbolo("(") ? Sig(t_, v + 1) : v;
            if (s >= t_.size()) return t_;
            for (size_t j = s; j < t_.size(); ++j) {
                if (n[j] < n[s]) break;
                if (n[j] != n[s] || !t_[j].Es("SELECT")) continue;
                std::vector<std::pair<size_t, size_t>> rangos;
                for (const ItemSelect& it : ItemsSelect(t_, j)) {
                    if (it.esEstrella) return t_;  // its columns are not known here
                    // "alias = expression": only the expression is the value.
                    const size_t igual = it.desde < it.hasta ? Sig(t_, it.desde + 1) : t_.size();
                    const bool alias = igual < it.hasta && t_[it.desde].clase == C::Identificador && t_[igual].EsSimbolo("=");
                    rangos.emplace_back(alias ? igual + 1 : it.desde, it.hasta);
                }
                Valores(rangos, tipos);
            }
        }
        return Aplica(t_, d_);
    }

    Tokens Actualiza(size_t i) {
        i = Sig(t_, i + 1);
        if (i >= t_.size() || t_[i].clase != C::Identificador || t_[i].Es("TOP")) return t_;
        const Tablas tb = LeeTablas(t_);
        QString nombre = NombreTabla(t_, i);
        nombre = tb.alias.value(nombre.toUpper(), nombre);
        const Columnas tabla = cx_.columnasTabla(nombre.section(QLatin1Char('.'), -1));
        if (tabla.empty()) return t_;
        size_t set = Sig(t_, i + 1);
        if (set >= t_.size() || !t_[set].Es("SET")) return t_;
        const std::vector<int> n = Niveles(t_);
        const int nivel = n[set];
        size_t desde = set + 1;
        for (size_t k = desde;; ++k) {
            const bool fin = k >= t_.size() || n[k] < nivel ||
                             (n[k] == nivel && (t_[k].Es("FROM") || t_[k].Es("WHERE") || t_[k].Es("OPTION") || t_[k].EsSimbolo(";")));
            if (!fin && !(n[k] == nivel && t_[k].EsSimbolo(","))) continue;
            Asignacion(desde, std::min(k, t_.size()), tabla, n, nivel);
            if (fin) break;
            desde = k + 1;
        }
        return Aplica(t_, d_);
    }

private:
    // The "*" of the SELECTs of an INSERT's source (from `v`) written as the columns of their
    // tables, so each is stored as the others are; false when one brings columns not known here.
    bool Estrellas(size_t v) {
        const std::vector<int> n = Niveles(t_);
        const size_t s = t_[v].EsSimbolo("(") ? Sig(t_, v + 1) : v;
        struct Cambio {
            size_t desde, hasta;  // the item's tokens, its "*" the last
            QString columnas;
        };
        std::vector<Cambio> cambios;
        for (size_t j = s; j < t_.size(); ++j) {
            if (n[j] < n[s]) break;
            if (n[j] != n[s] || !t_[j].Es("SELECT")) continue;
            for (const ItemSelect& it : ItemsSelect(t_, j)) {
                if (!it.esEstrella) continue;
                const QString lista = ColumnasDeEstrella(j, it, n);
                if (lista.isEmpty()) return false;
                cambios.push_back({it.desde, static_cast<size_t>(Ant(t_, static_cast<long>(it.hasta) - 1)), lista});
            }
        }
        for (auto c = cambios.rbegin(); c != cambios.rend(); ++c) {
            const Tokens lista = Tokeniza(c->columnas);
            t_.erase(t_.begin() + static_cast<long>(c->desde), t_.begin() + static_cast<long>(c->hasta) + 1);
            t_.insert(t_.begin() + static_cast<long>(c->desde), lista.begin(), lista.end());
        }
        return true;
    }

    // The columns a "*" (or "alias.*") of the SELECT at j brings: those of every table of its
    // FROM, in the FROM's order as SQL Server orders them; none when one is not a table known here.
    QString ColumnasDeEstrella(size_t j, const ItemSelect& it, const std::vector<int>& n) {
        size_t f = j;
        while (f < t_.size() && !(n[f] == n[j] && t_[f].Es("FROM"))) ++f;
        std::vector<std::pair<QString, QString>> tablas;  // table, and the name it goes by
        for (size_t i = Sig(t_, f + 1);;) {
            if (i >= t_.size() || t_[i].clase != C::Identificador || EsClave(t_[i])) return {};
            const QString tabla = NombreTabla(t_, i);
            QString alias = tabla;
            size_t luego = Sig(t_, i + 1);
            if (luego < t_.size() && t_[luego].Es("AS")) luego = Sig(t_, luego + 1);
            if (luego < t_.size() && t_[luego].clase == C::Identificador && !EsClave(t_[luego])) {
                alias = t_[luego].Nombre();
                luego = Sig(t_, luego + 1);
            }
            if (cx_.columnasTabla(tabla).empty()) return {};
            tablas.emplace_back(tabla, alias);
            if (luego < t_.size() && n[luego] == n[j] && t_[luego].Es("ON")) luego = FinDeCondicion(luego + 1, n, n[j]);
            if (luego >= t_.size() || n[luego] < n[j] || AcabaFrom(luego)) break;
            // A table hint or another form (APPLY, a derived table) leaves the columns to SQLite.
            if (!UneOtraTabla(luego)) return {};
            if (t_[luego].EsSimbolo(",")) {
                i = Sig(t_, luego + 1);
                continue;
            }
            while (luego < t_.size() && !t_[luego].Es("JOIN") && UneOtraTabla(luego)) luego = Sig(t_, luego + 1);
            if (luego >= t_.size() || !t_[luego].Es("JOIN")) return {};
            i = Sig(t_, luego + 1);
        }
        QStringList columnas;
        for (const auto& [tabla, alias] : tablas) {
            if (!it.estrella.isEmpty() && it.estrella.compare(alias, Qt::CaseInsensitive) != 0) continue;
            // One table's names need no qualifier; beside another they may share a name.
            const QString prefijo = it.estrella.isEmpty() && tablas.size() == 1 ? QString() : Comillado(alias) + QLatin1Char('.');
            for (const auto& [columna, tipo] : cx_.columnasTabla(tabla)) columnas << prefijo + Comillado(columna);
        }
        return columnas.join(QLatin1String(", "));
    }

    // A list's comma or a join's first word, at the FROM's level.
    bool UneOtraTabla(size_t k) const {
        const Token& x = t_[k];
        if (x.EsSimbolo(",") || x.Es("JOIN") || x.Es("INNER") || x.Es("CROSS") || x.Es("FULL") || x.Es("OUTER")) return true;
        // LEFT( and RIGHT( are the text functions.
        return (x.Es("LEFT") || x.Es("RIGHT")) && !(Sig(t_, k + 1) < t_.size() && t_[Sig(t_, k + 1)].EsSimbolo("("));
    }

    // Where a join's ON condition from k ends: at the next table joined, or at the FROM's end.
    size_t FinDeCondicion(size_t k, const std::vector<int>& n, int nivel) const {
        for (; k < t_.size() && n[k] >= nivel; ++k) {
            if (n[k] != nivel) continue;
            if (UneOtraTabla(k) || AcabaFrom(k)) break;
        }
        return k;
    }

    // The first word after a FROM, at its level.
    bool AcabaFrom(size_t k) const {
        const Token& x = t_[k];
        return x.EsSimbolo(";") || x.EsSimbolo(")") || x.Es("WHERE") || x.Es("GROUP") || x.Es("HAVING") || x.Es("ORDER") ||
               x.Es("UNION") || x.Es("EXCEPT") || x.Es("INTERSECT") || x.Es("OPTION");
    }

    static QString Comillado(const QString& nombre) {
        return QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    }

    // "column = value" in [desde, hasta).
    void Asignacion(size_t desde, size_t hasta, const Columnas& tabla, const std::vector<int>& n, int nivel) {
        for (size_t k = desde; k < hasta; ++k) {
            if (n[k] != nivel || !t_[k].EsSimbolo("=")) continue;
            const long c = Ant(t_, static_cast<long>(k) - 1);
            if (c < static_cast<long>(desde) || t_[static_cast<size_t>(c)].clase != C::Identificador) return;
            Valor(k + 1, hasta, Declarado(tabla, t_[static_cast<size_t>(c)].Nombre()));
            return;
        }
    }

    void Valores(const std::vector<std::pair<size_t, size_t>>& rangos, const QStringList& tipos) {
        if (rangos.size() != static_cast<size_t>(tipos.size())) return;  // SQLite tells the mismatch
        for (size_t k = 0; k < rangos.size(); ++k) Valor(rangos[k].first, rangos[k].second, tipos.at(static_cast<qsizetype>(k)));
    }

    // The value in [desde, hasta) stored into a column declared `declarado`.
    void Valor(size_t desde, size_t hasta, const QString& declarado) {
        const size_t a = Sig(t_, desde);
        if (a >= hasta || declarado.isEmpty()) return;
        const TipoGuardado tipo = LeeTipoGuardado(declarado);
        if (tipo.clase == TipoGuardado::Clase::Otra || t_[a].Es("DEFAULT") || t_[a].Es("NULL")) return;
        size_t numero = a;
        const bool signo = t_[a].EsSimbolo("-") || t_[a].EsSimbolo("+");
        if (signo) numero = Sig(t_, a + 1);
        const bool literal = numero < hasta && Sig(t_, numero + 1) >= hasta &&
                             (t_[numero].clase == C::Numero || (!signo && t_[numero].clase == C::Texto));
        if (!literal) {
            d_.envolturas.push_back({a, hasta, QStringLiteral("KV_GUARDA("),
                                     QStringLiteral(", '") + QString(declarado).replace(QLatin1Char('\''), QLatin1String("''")) +
                                         QStringLiteral("')")});
            return;
        }
        ValorSQL v;
        const QString& escrito = t_[numero].texto;
        if (t_[numero].clase == C::Texto) {
            v.clase = ValorSQL::Clase::Texto;
            v.texto = escrito.mid(1, escrito.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        } else {
            if (escrito.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) return;
            bool ok = false;
            const QString x = (t_[a].EsSimbolo("-") ? QStringLiteral("-") : QString()) + escrito;
            v.entero = x.toLongLong(&ok);
            v.clase = ValorSQL::Clase::Entero;
            v.escrito = x;
            if (!ok) {
                v.clase = ValorSQL::Clase::Real;
                v.real = x.toDouble(&ok);
                // Past a double's range the batch was refused when read; below it, it is the 0 SQLite reads.
                if (!ok && std::isinf(v.real)) return;
                if (!ok) v.real = 0;
            }
        }
        const ValorSQL antes = v;
        FallaGuardado falla;
        if (!ConvierteGuardado(tipo, v, falla)) throw Rechazo{falla.nativo, falla.texto};
        if (v.clase == antes.clase && v.entero == antes.entero && v.real == antes.real && v.texto == antes.texto) return;
        if (signo) t_[a].texto.clear();
        switch (v.clase) {
        case ValorSQL::Clase::Nulo: t_[numero] = Tk(C::Identificador, QStringLiteral("NULL")); break;
        case ValorSQL::Clase::Entero: t_[numero] = Tk(C::Numero, QString::number(v.entero)); break;
        case ValorSQL::Clase::Real: t_[numero] = Tk(C::Numero, QString::number(v.real, 'g', 17)); break;
        case ValorSQL::Clase::Texto:
            t_[numero] = Tk(C::Texto, QLatin1Char('\'') + QString(v.texto).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''));
            break;
        }
    }

    Tokens& t_;
    const ContextoDialecto& cx_;
    DecisionesAritmeticas d_;
};

}  // namespace

Tokens ValoresGuardados(Tokens t, const ContextoDialecto& cx) {
    if (!cx.columnasTabla) return t;
    const size_t i = Sig(t, 0);
    if (i >= t.size()) return t;
    if (t[i].Es("INSERT")) return Guardados(t, cx).Inserta(i);
    if (t[i].Es("UPDATE")) return Guardados(t, cx).Actualiza(i);
    return t;
}

}  // namespace kv::ado::sqlite::piezas
