// Statements that SQL Server shapes differently from SQLite:
// - UPDATE x SET ... FROM t x JOIN u ON ...: SQLite's UPDATE ... FROM cannot name the target
//   among its joins, so each value becomes a subquery over the joins tied to the row being
//   updated by rowid (a LEFT JOIN keeps its meaning; SET's columns lose their qualifier);
// - DELETE x FROM t x JOIN u ON ... (and DELETE FROM t FROM ...): the rows to delete are
//   the rowids the joined SELECT finds; DELETE t WHERE ... gets its FROM;
// - SELECT ... INTO t FROM ...: the SELECT alone, and the table it fills, which the engine
//   makes with the types of the SELECT's columns (a #name in the temporary schema);
// - #name and ##name, temporary tables, quoted so that SQLite takes them as names, made in
//   the connection's temporary schema however they are made;
// - CREATE TABLE and ALTER TABLE ... ADD: text columns compare as the server's default
//   collation does (NOCASE: case and trailing blanks ignored), as the schema's own do;
// - TRUNCATE TABLE t: DELETE FROM t.
#include "platform/ado/sqlite/piezas_dialecto.h"

namespace kv::ado::sqlite::piezas {

namespace {

const QString kDestino = QStringLiteral("kv_destino");

// The first `palabra` at the level of token `desde` - 1, from `desde` on (t.size() if none),
// stopping where that level closes.
size_t Busca(const Tokens& t, const std::vector<int>& n, size_t desde, const char* palabra, int nivel) {
    for (size_t i = desde; i < t.size(); ++i) {
        if (n[i] < nivel) return t.size();
        if (n[i] == nivel && t[i].Es(palabra)) return i;
    }
    return t.size();
}

// The last token of a name of several parts that starts at i ("DB.T", "a.b.c").
size_t FinNombre(const Tokens& t, size_t i) {
    while (i + 2 < t.size() && t[i + 1].EsSimbolo(".") && t[i + 2].clase == C::Identificador) i += 2;
    return i;
}

// A table of a FROM clause: its name's tokens, the table and the name the statement
// knows it by (its alias, or the table's own name).
struct Referencia {
    size_t desde = 0, hasta = 0;
    Token expuesto;
    QString tabla;
};

// The tables of the FROM clause that runs from the FROM at `from` to `hasta`.
std::vector<Referencia> Referencias(const Tokens& t, const std::vector<int>& n, size_t from, size_t hasta) {
    std::vector<Referencia> r;
    bool espera = true;  // a table name comes after FROM, a comma and JOIN
    for (size_t i = from + 1; i < hasta; ++i) {
        if (!t[i].Significativo() || n[i] != n[from]) continue;
        if (t[i].EsSimbolo(",") || t[i].Es("JOIN")) { espera = true; continue; }
        if (!espera) continue;
        espera = false;
        if (t[i].clase != C::Identificador || EsClave(t[i])) continue;  // a derived table: never the target
        Referencia ref;
        const size_t f = FinNombre(t, i);
        ref.desde = i;
        ref.hasta = f + 1;
        ref.tabla = t[f].Nombre();
        ref.expuesto = t[f];
        size_t a = Sig(t, f + 1);
        if (a < hasta && t[a].Es("AS")) a = Sig(t, a + 1);
        if (a < hasta && t[a].clase == C::Identificador && !EsClave(t[a])) ref.expuesto = t[a];
        r.push_back(ref);
        i = f;
    }
    return r;
}

// The table that the target of UPDATE or DELETE names among the FROM clause's tables: by
// its alias, else by the table's name (SQL Server accepts either when there is one).
const Referencia* Objetivo(const std::vector<Referencia>& refs, const Tokens& t, size_t x, size_t finX) {
    const QString nombre = t[finX].Nombre();
    if (finX == x)
        for (const Referencia& r : refs)
            if (r.expuesto.Nombre().compare(nombre, Qt::CaseInsensitive) == 0) return &r;
    for (const Referencia& r : refs)
        if (r.tabla.compare(nombre, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

void Agrega(Tokens& r, const Tokens& t, size_t desde, size_t hasta) {
    if (desde >= std::min(hasta, t.size())) return;
    r.insert(r.end(), t.begin() + static_cast<long>(desde), t.begin() + static_cast<long>(std::min(hasta, t.size())));
}

void Agrega(Tokens& r, const QString& sql) {
    for (Token& k : Tokeniza(sql)) r.push_back(std::move(k));
}

Tokens Update(const Tokens& t, const std::vector<int>& n, size_t u) {
    const size_t x = Sig(t, u + 1);
    if (x >= t.size() || t[x].clase != C::Identificador) return t;
    const size_t finX = FinNombre(t, x);
    const size_t set = Busca(t, n, finX + 1, "SET", n[u]);
    const size_t from = set < t.size() ? Busca(t, n, set + 1, "FROM", n[u]) : t.size();
    if (from >= t.size()) return t;
    const size_t where = Busca(t, n, from + 1, "WHERE", n[u]);
    const std::vector<Referencia> refs = Referencias(t, n, from, where);
    const Referencia* obj = Objetivo(refs, t, x, finX);
    if (!obj) return t;  // UPDATE t SET ... FROM u WHERE ...: SQLite's own form
    // SQLite's UPDATE ... FROM reads its FROM as a subquery without rowids, so each value
    // is a subquery over the joins tied to the row being updated.
    const QString fila = QStringLiteral("%1.rowid = %2.rowid").arg(kDestino, obj->expuesto.texto);
    Tokens condicion;
    Agrega(condicion, QStringLiteral(" WHERE ") + fila);
    if (where < t.size()) {
        Agrega(condicion, QStringLiteral(" AND ("));
        Agrega(condicion, t, where + 1, t.size());
        Agrega(condicion, QStringLiteral(")"));
    }
    Tokens r;
    Agrega(r, t, 0, u + 1);
    r.push_back(kBlanco);
    Agrega(r, t, obj->desde, obj->hasta);
    Agrega(r, QStringLiteral(" AS ") + kDestino + QStringLiteral(" SET "));
    size_t desde = set + 1;
    for (size_t i = set + 1; i <= from; ++i) {
        if (i < from && !(n[i] == n[u] && t[i].EsSimbolo(","))) continue;
        size_t igual = desde;
        while (igual < i && !(n[igual] == n[u] && t[igual].EsSimbolo("="))) ++igual;
        const long columna = Ant(t, static_cast<long>(igual) - 1);  // SET a.col = ...: col
        if (igual >= i || columna < static_cast<long>(desde)) return t;
        if (desde > set + 1) Agrega(r, QStringLiteral(", "));
        r.push_back(t[static_cast<size_t>(columna)]);
        Agrega(r, QStringLiteral(" = (SELECT "));
        Agrega(r, t, igual + 1, i);
        r.push_back(kBlanco);
        Agrega(r, t, from, where);
        r.insert(r.end(), condicion.begin(), condicion.end());
        Agrega(r, QStringLiteral(")"));
        desde = i + 1;
    }
    Agrega(r, QStringLiteral(" WHERE %1.rowid IN (SELECT %2.rowid ").arg(kDestino, obj->expuesto.texto));
    Agrega(r, t, from, t.size());
    Agrega(r, QStringLiteral(")"));
    return r;
}

Tokens Delete(const Tokens& t, const std::vector<int>& n, size_t d) {
    size_t x = Sig(t, d + 1);
    const bool conFrom = x < t.size() && t[x].Es("FROM");
    if (conFrom) x = Sig(t, x + 1);
    if (x >= t.size() || t[x].clase != C::Identificador) return t;
    const size_t finX = FinNombre(t, x);
    const size_t from = Sig(t, finX + 1);
    if (from >= t.size() || !t[from].Es("FROM")) {
        if (conFrom) return t;
        Tokens r;
        Agrega(r, t, 0, d + 1);
        Agrega(r, QStringLiteral(" FROM"));
        Agrega(r, t, d + 1, t.size());
        return r;
    }
    const size_t where = Busca(t, n, from + 1, "WHERE", n[d]);
    const std::vector<Referencia> refs = Referencias(t, n, from, where);
    const Referencia* obj = Objetivo(refs, t, x, finX);
    if (!obj) return t;
    Tokens r;
    Agrega(r, t, 0, d + 1);
    Agrega(r, QStringLiteral(" FROM "));
    Agrega(r, t, obj->desde, obj->hasta);
    Agrega(r, QStringLiteral(" WHERE rowid IN (SELECT %1.rowid ").arg(obj->expuesto.texto));
    Agrega(r, t, from, t.size());
    Agrega(r, QStringLiteral(")"));
    return r;
}

Tokens SelectInto(const Tokens& t, const std::vector<int>& n, size_t s, QString* destino, bool* temporal) {
    const size_t from = Busca(t, n, s + 1, "FROM", n[s]);
    size_t into = Busca(t, n, s + 1, "INTO", n[s]);
    if (into >= from) return t;
    const size_t x = Sig(t, into + 1);
    if (x >= t.size() || t[x].clase != C::Identificador) return t;
    const size_t finX = FinNombre(t, x);
    *temporal = t[finX].Nombre().startsWith(QLatin1Char('#'));
    // A temporary table lives in SQLite's temp schema, whatever database it named.
    *destino = *temporal ? t[finX].texto : Une(Tramo(t, x, finX + 1));
    Tokens r;
    Agrega(r, t, 0, into);
    Agrega(r, t, finX + 1, t.size());
    return r;
}

bool EsTipoTexto(const Token& k) {
    for (const char* n : {"CHAR", "VARCHAR", "NCHAR", "NVARCHAR", "TEXT", "NTEXT", "SYSNAME", "CHARACTER"})
        if (k.Es(n)) return true;
    return false;
}

// A column "name type [(..)] ... IDENTITY [(seed, increment)] ...", from its type at `tipo`: the
// identity written into the declared type, "type IDENTITY(seed,increment)", which SQLite keeps
// as the column's type (a type of SQLite's has one list of numbers: a DECIMAL(p,0) identity
// keeps only its name). False when the column is no identity.
bool Identidad(const Tokens& t, size_t desde, size_t tipo, size_t hasta, Tokens& r, QString* declarado = nullptr) {
    size_t id = hasta;
    for (size_t j = tipo; j < hasta && id == hasta; ++j)
        if (t[j].Es("IDENTITY")) id = j;
    if (id == hasta || t[tipo].clase != C::Identificador) return false;
    QString semilla = QStringLiteral("1"), paso = QStringLiteral("1");
    size_t finId = id;
    const size_t abre = Sig(t, id + 1);
    if (abre < hasta && t[abre].EsSimbolo("(")) {
        finId = std::min(Cierre(t, abre), hasta - 1);
        const std::vector<Tokens> a = Argumentos(t, abre, finId);
        if (a.size() == 2) {
            semilla = Une(a[0]).trimmed();
            paso = Une(a[1]).trimmed();
        }
    }
    size_t finTipo = tipo;
    const size_t largo = Sig(t, tipo + 1);
    if (largo < id && t[largo].EsSimbolo("(")) finTipo = Cierre(t, largo);
    // "int(IDENTITY(1,1))": the type's length holds no IDENTITY.
    if (finTipo > id) throw Rechazo{102, QStringLiteral("Incorrect syntax near '%1'.").arg(t[id].texto)};
    Agrega(r, t, desde, tipo + 1);
    Agrega(r, QStringLiteral(" IDENTITY(%1,%2)").arg(semilla, paso));
    if (declarado) *declarado = t[tipo].texto + QStringLiteral(" IDENTITY(%1,%2)").arg(semilla, paso);
    Agrega(r, t, finTipo + 1, id);
    Agrega(r, t, finId + 1, hasta);
    return true;
}

// One column's definition [desde, hasta): a text column without a collation takes NOCASE, and
// a case-insensitive collation of SQL Server's is NOCASE too.
void DefinicionColumna(const Tokens& t, size_t desde, size_t hasta, Tokens& r) {
    const size_t nombre = Sig(t, desde);
    const size_t tipo = nombre < hasta ? Sig(t, nombre + 1) : hasta;
    if (tipo < hasta && Identidad(t, desde, tipo, hasta, r)) return;
    static const char* const kRestricciones[] = {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK", "INDEX"};
    bool columna = tipo < hasta && t[nombre].clase == C::Identificador && EsTipoTexto(t[tipo]);
    for (const char* k : kRestricciones) columna = columna && !t[nombre].Es(k);
    if (!columna) return Agrega(r, t, desde, hasta);
    size_t finTipo = tipo;
    const size_t largo = Sig(t, tipo + 1);
    if (largo < hasta && t[largo].EsSimbolo("(")) finTipo = std::min(Cierre(t, largo), hasta - 1);
    size_t collate = hasta;
    for (size_t j = finTipo + 1; j < hasta; ++j)
        if (t[j].Es("COLLATE")) collate = j;
    if (collate < hasta) {
        const size_t c = Sig(t, collate + 1);
        for (size_t j = desde; j < hasta; ++j)
            r.push_back(j == c && t[j].Nombre().contains(QLatin1String("_CI"), Qt::CaseInsensitive)
                            ? Tk(C::Identificador, QStringLiteral("NOCASE")) : t[j]);
        return;
    }
    Agrega(r, t, desde, finTipo + 1);
    Agrega(r, QStringLiteral(" COLLATE NOCASE"));
    Agrega(r, t, finTipo + 1, hasta);
}

// CREATE TABLE name (columns...): a #name is TEMP; text columns as above.
Tokens Creacion(const Tokens& t, size_t c) {
    size_t j = Sig(t, c + 1);
    const bool yaTemporal = j < t.size() && (t[j].Es("TEMP") || t[j].Es("TEMPORARY"));
    if (yaTemporal) j = Sig(t, j + 1);
    if (j >= t.size() || !t[j].Es("TABLE")) return t;
    const size_t x = Sig(t, j + 1);
    if (x >= t.size() || t[x].clase != C::Identificador) return t;
    const size_t finX = FinNombre(t, x);
    const size_t abre = Sig(t, finX + 1);
    Tokens r;
    Agrega(r, t, 0, c + 1);
    if (!yaTemporal && t[finX].Nombre().startsWith(QLatin1Char('#'))) Agrega(r, QStringLiteral(" TEMP"));
    if (abre >= t.size() || !t[abre].EsSimbolo("(")) {
        Agrega(r, t, c + 1, t.size());
        return r;
    }
    Agrega(r, t, c + 1, abre + 1);
    const size_t cierra = Cierre(t, abre);
    size_t desde = abre + 1;
    int nivel = 0;
    for (size_t k = abre + 1; k <= cierra && k < t.size(); ++k) {
        if (k < cierra && t[k].EsSimbolo("(")) ++nivel;
        if (k < cierra && t[k].EsSimbolo(")")) --nivel;
        if (k < cierra && !(nivel == 0 && t[k].EsSimbolo(","))) continue;
        DefinicionColumna(t, desde, k, r);
        if (k < cierra) r.push_back(t[k]);
        desde = k + 1;
    }
    Agrega(r, t, cierra, t.size());
    return r;
}

// ALTER TABLE name ADD column: the column as above.
Tokens Alteracion(const Tokens& t, size_t a) {
    const size_t tabla = Sig(t, a + 1);
    if (tabla >= t.size() || !t[tabla].Es("TABLE")) return t;
    const size_t x = Sig(t, tabla + 1);
    if (x >= t.size()) return t;
    size_t add = Sig(t, FinNombre(t, x) + 1);
    if (add >= t.size() || !t[add].Es("ADD")) return t;
    size_t col = Sig(t, add + 1);
    if (col < t.size() && t[col].Es("COLUMN")) add = col;
    Tokens r;
    Agrega(r, t, 0, add + 1);
    const size_t nombre = Sig(t, add + 1);
    QString declarado;
    if (nombre >= t.size() || !Identidad(t, add + 1, Sig(t, nombre + 1), t.size(), r, &declarado)) {
        DefinicionColumna(t, add + 1, t.size(), r);
        return r;
    }
    // An identity added to a table numbers the rows it already holds, as SQL Server does.
    const auto literal = [](QString s) { return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); };
    const QString escrita = Une(Tramo(t, x, FinNombre(t, x) + 1)).trimmed();
    Agrega(r, QStringLiteral(";\nUPDATE %1 SET %2 = KV_IDENTIDAD(%3, %4, %5)")
                  .arg(escrita, t[nombre].texto, literal(escrita), literal(t[nombre].Nombre()),
                       declarado.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0) + QStringLiteral(", ") +
                           literal(declarado)));
    return r;
}

}  // namespace

Tokens FormasDeSentencia(const Tokens& entrada, QString* destino, bool* temporal) {
    Tokens t = entrada;
    for (Token& k : t)
        if (k.clase == C::Identificador && k.texto.startsWith(QLatin1Char('#')))
            k.texto = QLatin1Char('"') + k.texto + QLatin1Char('"');
    const size_t p = Sig(t, 0);
    if (p >= t.size()) return t;
    const std::vector<int> n = Niveles(t);
    if (t[p].Es("UPDATE")) return Update(t, n, p);
    if (t[p].Es("DELETE")) return Delete(t, n, p);
    if (t[p].Es("SELECT")) return SelectInto(t, n, p, destino, temporal);
    if (t[p].Es("CREATE")) return Creacion(t, p);
    if (t[p].Es("ALTER")) return Alteracion(t, p);
    const size_t tabla = Sig(t, p + 1);
    if (t[p].Es("TRUNCATE") && tabla < t.size() && t[tabla].Es("TABLE")) {
        Tokens r;
        Agrega(r, t, 0, p);
        Agrega(r, QStringLiteral("DELETE FROM"));
        Agrega(r, t, tabla + 1, t.size());
        return r;
    }
    return t;
}

}  // namespace kv::ado::sqlite::piezas
