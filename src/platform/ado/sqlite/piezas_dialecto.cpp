// Walking a statement's tokens, the tables it names and the class of its operands: what the
// dialect's rules need to decide "+" (join or add), "/" (whole or exact), a quoted date (a
// date or a text) and the type SQL Server would give an expression (money or a number).
#include "platform/ado/sqlite/piezas_dialecto.h"

#include "platform/basic/invariante.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace kv::ado::sqlite::piezas {

// Both walks stay inside the tokens whatever index they are given: a statement cut short (a
// parenthesis never closed) leaves callers one step past the end.
size_t Sig(const Tokens& t, size_t i) {
    while (i < t.size() && !t[i].Significativo()) ++i;
    return std::min(i, t.size());
}
long Ant(const Tokens& t, long i) {
    i = std::min(i, static_cast<long>(t.size()) - 1);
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

Palabras::Palabras(std::initializer_list<const char*> palabras) {
    for (const char* p : palabras) palabras_.insert(p);
}

bool Palabras::Tiene(const Token& k) const {
    if (k.clase != C::Identificador || k.texto.size() > 24) return false;
    std::string clave;
    for (QChar c : k.texto) {
        char16_t u = c.unicode();
        if (u >= 0x80) return false;
        if (u >= u'a' && u <= u'z') u = static_cast<char16_t>(u - 32);
        clave.push_back(static_cast<char>(u));
    }
    return palabras_.count(clave) > 0;
}

bool EsClave(const Token& k) {
    static const Palabras kClaves = {"WHERE", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "JOIN", "ON",
                                     "GROUP", "ORDER", "HAVING", "SET", "UNION", "VALUES", "SELECT",
                                     "OUTER", "LIMIT", "AND", "OR", "FROM", "WITH", "DEFAULT"};
    return kClaves.Tiene(k);
}

QString NombreTabla(const Tokens& t, size_t& i) {
    QString nombre = t[i].Nombre();
    for (size_t p = Sig(t, i + 1); p < t.size() && t[p].EsSimbolo(".");) {
        const size_t n = Sig(t, p + 1);
        if (n >= t.size() || t[n].clase != C::Identificador) break;
        nombre = t[n].Nombre();
        i = n;
        p = Sig(t, i + 1);
    }
    return nombre;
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
    if (k.EsSimbolo("(")) {
        const size_t s = Sig(t, i + 1);
        return s < t.size() && t[s].Es("SELECT") ? TipoDesde(t, Sig(t, s + 1), tb, cx) : TipoDesde(t, i + 1, tb, cx);
    }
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
                                       "REPLICATE", "SPACE", "STR", "REPLACE", "KV_FECHATEXTO", "KV_MONEDATEXTO", "CHAR",
                                       "KV_IZQUIERDA", "KV_DERECHA", "STUFF", "CONCAT", "CONCAT_WS", "REVERSE",
                                       "NCHAR", "QUOTENAME", "TRANSLATE", "DATENAME", "FORMAT"};
const char* const kFuncionesEnteras[] = {"COUNT", "LEN", "CHARINDEX", "YEAR", "MONTH", "DAY",
                                         "DATEDIFF", "DATEPART", "ISDATE", "KV_ENTERO", "ASCII", "UNICODE", "PATINDEX",
                                         "DIFFERENCE", "DATEDIFF_BIG"};
const char* const kFuncionesFecha[] = {"GETDATE", "DATEADD", "KV_FECHA", "KV_DIA", "EOMONTH", "DATEFROMPARTS",
                                       "DATETIMEFROMPARTS", "DATETIME2FROMPARTS", "SMALLDATETIMEFROMPARTS", "GETUTCDATE",
                                       "SYSDATETIME", "SYSUTCDATETIME"};
const char* const kFuncionesNumero[] = {"KV_NUMERO", "KV_DECIMAL"};
const char* const kFuncionesComoArgumento[] = {"IFNULL", "COALESCE", "MAX", "MIN", "NULLIF", "SUM", "AVG", "ABS",
                                               "ROUND", "FLOOR", "CEILING", "KV_SUMAMONEDA", "KV_DIVISOR",
                                               "KV_REDONDEA", "KV_RANGO"};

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
    if (EsUna(t[nombre], kFuncionesNumero)) return clase::Numero;
    if (t[nombre].Es("KV_MONEDA")) return clase::Moneda;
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


// ---- The class of a whole expression, as SQL Server types it, and what its operators need

std::vector<size_t> Parejas(const Tokens& t) {
    std::vector<size_t> r(t.size(), t.size());
    std::vector<size_t> abiertos;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].EsSimbolo("(")) abiertos.push_back(i);
        else if (t[i].EsSimbolo(")") && !abiertos.empty()) {
            r[i] = abiertos.back();
            r[abiertos.back()] = i;
            abiertos.pop_back();
        }
    }
    return r;
}

PrefijoSelect LeePrefijo(const Tokens& t, size_t s, size_t fin, const std::vector<size_t>& pareja) {
    fin = std::min(fin, t.size());
    PrefijoSelect r{fin, fin, fin, s, Sig(t, s + 1)};
    if (r.lista < fin && (t[r.lista].Es("DISTINCT") || t[r.lista].Es("ALL"))) {
        r.distinto = r.ultimo = r.lista;
        r.lista = Sig(t, r.lista + 1);
    }
    if (r.lista >= fin || !t[r.lista].Es("TOP")) return r;
    r.top = r.lista;
    size_t q = Sig(t, r.top + 1), ultimo = q;
    if (q < fin && t[q].EsSimbolo("(")) {
        ultimo = std::min(pareja[q], fin - 1);
        q = Sig(t, q + 1);
    }
    r.numero = std::min(q, fin);
    r.ultimo = std::min(ultimo, fin - 1);
    size_t luego = Sig(t, ultimo + 1);
    if (luego < fin && t[luego].Es("PERCENT")) {
        r.porcentaje = true;
        r.ultimo = luego;
        luego = Sig(t, luego + 1);
    }
    const size_t ties = luego < fin && t[luego].Es("WITH") ? Sig(t, luego + 1) : fin;
    if (ties < fin && t[ties].Es("TIES")) {
        r.empates = true;
        r.ultimo = ties;
        luego = Sig(t, ties + 1);
    }
    r.lista = std::min(luego, fin);
    return r;
}

std::vector<std::pair<size_t, size_t>> RangosArgumentos(const Tokens& t, const std::vector<size_t>& pareja, size_t p, size_t c) {
    std::vector<std::pair<size_t, size_t>> r;
    size_t desde = p + 1;
    for (size_t j = p + 1; j <= c && j < t.size(); ++j) {
        if (j < c && t[j].EsSimbolo("(")) {
            j = std::min(pareja[j], c);
            continue;
        }
        if (j < c && !t[j].EsSimbolo(",")) continue;
        KV_INVARIANTE(p < desde && desde <= j && j <= c);
        r.emplace_back(desde, j);
        desde = j + 1;
    }
    return r;
}

namespace {

bool EsOperador(const Token& k) {
    for (const char* op : {"+", "-", "*", "/", "%", "||"})
        if (k.EsSimbolo(op)) return true;
    return false;
}
bool Multiplica(const Token& k) { return k.EsSimbolo("*") || k.EsSimbolo("/") || k.EsSimbolo("%"); }
bool EsNumerica(int c) { return c == clase::Entero || c == clase::Numero || c == clase::Moneda; }

// Keywords that never begin an operand.
bool NoEsOperando(const Token& k) {
    static const Palabras kPalabras = {"NOT", "IS", "IN", "EXISTS", "BETWEEN", "LIKE", "REGEXP", "ESCAPE", "AS",
                                       "THEN", "WHEN", "ELSE", "END", "DISTINCT", "ALL", "TOP", "PERCENT", "BY",
                                       "ASC", "DESC", "INTO", "UPDATE", "DELETE", "INSERT", "CREATE", "TABLE",
                                       "DROP", "ALTER", "EXCEPT", "INTERSECT", "OVER", "COLLATE", "ANY", "SOME",
                                       "USING", "PRIMARY", "KEY", "REFERENCES", "CHECK", "CONSTRAINT", "UNIQUE",
                                       "TEMP", "VIEW", "INDEX", "IF", "BEGIN", "COMMIT", "ROLLBACK", "NOCASE"};
    return EsClave(k) || kPalabras.Tiene(k);
}

// SQL Server's result of a binary operator by the classes of its sides: money keeps money
// with money and with whole numbers; any other number makes a number.
int Combina(int a, const Token& op, int b) {
    if (op.EsSimbolo("||")) return clase::Texto;
    if (a == clase::Texto || b == clase::Texto) return op.EsSimbolo("+") ? clase::Texto : clase::Desconocida;
    if (a == clase::Desconocida || b == clase::Desconocida) return clase::Desconocida;
    if (a == clase::Fecha || b == clase::Fecha) return op.EsSimbolo("+") || op.EsSimbolo("-") ? clase::Fecha : clase::Desconocida;
    const auto exacta = [](int c) { return c == clase::Entero || c == clase::Moneda; };
    if ((a == clase::Moneda || b == clase::Moneda) && exacta(a) && exacta(b)) return clase::Moneda;
    if (a == clase::Entero && b == clase::Entero) return clase::Entero;
    return clase::Numero;
}

// The results of CASE ... END (or COALESCE's arguments) together: money when every one is
// money or a whole number.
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

// A text operand of arithmetic with a number is converted to that number's type, as SQL
// Server converts the side of lower precedence.
Envoltura Conversion(size_t desde, size_t hasta, int a) {
    if (a == clase::Entero) return {desde, hasta, QStringLiteral("KV_ENTERO("), QStringLiteral(", 'int')")};
    if (a == clase::Moneda) return {desde, hasta, QStringLiteral("KV_MONEDA("), QStringLiteral(")")};
    return {desde, hasta, QStringLiteral("KV_NUMERO("), QStringLiteral(")")};
}

const char* NombreOperador(const Token& op) {
    if (op.EsSimbolo("-")) return "subtract";
    if (op.EsSimbolo("*")) return "multiply";
    if (op.EsSimbolo("/")) return "divide";
    return "modulo";
}

}  // namespace

Expresiones::Expresiones(const Tokens& t, const Tablas& tb, const ContextoDialecto& cx, DecisionesAritmeticas* d)
    : t_(t), tb_(tb), cx_(cx), d_(d), pareja_(Parejas(t)), memoClase_(t.size(), clase::Desconocida),
      memoFin_(t.size(), 0), memoLiteral_(t.size(), false), memoLargo_(t.size(), false) {}

void Expresiones::EnRango(size_t desde, size_t fin, bool largo) {
    if (d_)
        d_->envolturas.push_back({desde, fin, QStringLiteral("KV_RANGO("), largo ? QStringLiteral(", 'bigint')") : QStringLiteral(", 'int')")});
}

// A BIGINT column, or a whole number written past INT's range (SQL Server's numeric, which
// takes BIGINT's arithmetic here).
bool Expresiones::EsLargo(size_t i) const {
    const Token& k = t_[i];
    if (k.clase == C::Numero) {
        bool ok = false;
        const qint64 v = k.texto.toLongLong(&ok);
        return !ok || v > std::numeric_limits<int>::max();
    }
    return Declarado(i).startsWith(QLatin1String("BIGINT"), Qt::CaseInsensitive);
}

// The declared type of the column named at i ("T.C" or "C"); empty when it is none known.
QString Expresiones::Declarado(size_t i) const {
    const Token& k = t_[i];
    if (k.clase != C::Identificador || !cx_.declaradoColumna) return {};
    const size_t p = Sig(t_, i + 1);
    QString declarado;
    if (p + 1 < t_.size() && t_[p].EsSimbolo(".") && t_[p + 1].clase == C::Identificador)
        declarado = cx_.declaradoColumna({tb_.alias.value(k.Nombre().toUpper(), k.Nombre())}, t_[p + 1].Nombre());
    else
        declarado = cx_.declaradoColumna(tb_.todas, k.Nombre());
    return declarado.trimmed();
}

bool Expresiones::Inicia(size_t i) const {
    const Token& k = t_[i];
    if (k.clase == C::Texto || k.clase == C::Numero) return true;
    if (k.EsSimbolo("(") || k.EsSimbolo("-") || k.EsSimbolo("+") || k.EsSimbolo("~")) return true;
    return k.clase == C::Identificador && (k.Es("CASE") || !NoEsOperando(k));
}

size_t Expresiones::SaltaExpresion(size_t j, size_t fin) {
    if (!Inicia(j)) return j + 1;
    const Operando r = Cadena(j, fin);
    return r.valido ? std::max(r.fin, j + 1) : j + 1;
}

void Expresiones::Recorre(size_t desde, size_t fin) {
    for (size_t j = Sig(t_, desde); j < fin; j = Sig(t_, j)) j = SaltaExpresion(j, fin);
}

void Expresiones::RecorreTodo() { Recorre(0, t_.size()); }

int Expresiones::Clase(size_t desde, size_t hasta, bool* largo) {
    hasta = std::min(hasta, t_.size());
    const size_t i = Sig(t_, desde);
    if (i >= hasta || !Inicia(i)) return clase::Desconocida;
    const Operando r = Cadena(i, hasta);
    if (largo) *largo = r.largo;
    return r.valido && Sig(t_, r.fin) >= hasta ? r.clase : clase::Desconocida;
}

// Operands joined by operators, with "*", "/" and "%" before "+" and "-", as SQL Server
// evaluates them; what the operators need is decided on the way.
Expresiones::Operando Expresiones::Cadena(size_t i, size_t fin) {
    // Every walk stays inside the tokens and moves on: an operand is never empty.
    KV_INVARIANTE(i < fin && fin <= t_.size());
    KV_INVARIANTE(memoFin_[i] == 0 || memoFin_[i] > i);
    if (i < memoFin_.size() && memoFin_[i] != 0 && memoFin_[i] <= fin)
        return {memoClase_[i], i, memoFin_[i], memoLiteral_[i], true, memoLargo_[i]};
    std::vector<Operando> f;
    std::vector<size_t> ops;
    f.push_back(Factor(i, fin));
    if (!f.back().valido) return f.back();
    for (size_t op = Sig(t_, f.back().fin); op < fin && EsOperador(t_[op]); op = Sig(t_, f.back().fin)) {
        const size_t k = Sig(t_, op + 1);
        if (k >= fin || !Inicia(k)) break;  // "TOP 10 * FROM": not an operator
        Operando siguiente = Factor(k, fin);
        if (!siguiente.valido) break;
        KV_INVARIANTE(siguiente.desde == k && siguiente.fin > k && siguiente.fin <= t_.size());
        ops.push_back(op);
        f.push_back(siguiente);
    }
    // The products, each a term of the sum.
    std::vector<Operando> terminos;
    std::vector<size_t> sumas;
    Operando termino = f[0];
    for (size_t k = 0; k < ops.size(); ++k) {
        const Token& op = t_[ops[k]];
        const Operando& x = f[k + 1];
        if (!Multiplica(op)) {
            terminos.push_back(termino);
            sumas.push_back(ops[k]);
            termino = x;
            continue;
        }
        int izquierda = termino.clase, derecha = x.clase;
        if (d_) {
            TextoConNumero(op, termino, x, izquierda, derecha);
            // SQL Server refuses a zero divisor; a number written other than zero needs no guard.
            if (!op.EsSimbolo("*") && !x.literalNoCero)
                d_->envolturas.push_back({x.desde, x.fin, QStringLiteral("KV_DIVISOR("), QStringLiteral(")")});
            // Whole numbers divide whole only when both sides are whole; SQLite also when a
            // MONEY or DECIMAL value happens to be stored whole (5.0 is kept as 5).
            if (op.EsSimbolo("/") && !(izquierda == clase::Entero && derecha == clase::Entero)) d_->exactas.push_back(ops[k]);
        }
        const int r = Combina(izquierda, op, derecha);
        // MONEY times or over money or a whole number is money, kept at four decimals.
        if (d_ && r == clase::Moneda && !op.EsSimbolo("%"))
            d_->envolturas.push_back({termino.desde, x.fin, QStringLiteral("KV_MONEDA("), QStringLiteral(")")});
        const bool largo = termino.largo || x.largo;
        // A product of whole numbers stays in its type (INT's -2147483648 / -1 does not fit either).
        if (r == clase::Entero && !op.EsSimbolo("%")) EnRango(termino.desde, x.fin, largo);
        Operando producto{r, termino.desde, x.fin, false, true, largo, x.precision, x.escala};
        if (termino.escala >= 0 && x.escala >= 0) Decimales(op, termino, producto, r);
        else producto.precision = producto.escala = -1;
        termino = producto;
    }
    terminos.push_back(termino);
    // The sum: "+" joins texts, adds numbers, and adds a text to a number as that number.
    Operando total = terminos[0];
    for (size_t k = 0; k < sumas.size(); ++k) {
        const Token& op = t_[sumas[k]];
        const Operando& x = terminos[k + 1];
        int a = total.clase, b = x.clase;
        const bool texto = a == clase::Texto || b == clase::Texto;
        if (op.EsSimbolo("+") && texto && (a == b || a == clase::Desconocida || b == clase::Desconocida)) {
            if (d_) d_->unen.push_back(sumas[k]);
            total = {clase::Texto, total.desde, x.fin, false, true};
            continue;
        }
        // A date plus or minus days, or minus a date (a text beside it read as one): SQLite would
        // add the year of its text.
        if ((a == clase::Fecha || b == clase::Fecha) && (op.EsSimbolo("+") || op.EsSimbolo("-"))) {
            // A DATE (no time of day) takes no days added this way: SQL Server refuses it.
            const auto dia = [&](const Operando& o) {
                return Sig(t_, o.desde) + 1 >= o.fin && Declarado(Sig(t_, o.desde)).compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0;
            };
            if (dia(total) || dia(x)) {
                const bool dos = a == clase::Fecha && b == clase::Fecha;
                if (dos)
                    throw Rechazo{8117, QStringLiteral("Operand data type date is invalid for %1 operator.")
                                            .arg(op.EsSimbolo("+") ? QStringLiteral("add") : QStringLiteral("subtract"))};
                throw Rechazo{206, QStringLiteral("Operand type clash: date is incompatible with %1")
                                       .arg(a == clase::Numero || b == clase::Numero ? QStringLiteral("numeric") : QStringLiteral("int"))};
            }
            if (d_) {
                d_->comas.push_back(sumas[k]);
                d_->envolturas.push_back({total.desde, x.fin, QStringLiteral("KV_FECHAOP("),
                                          op.EsSimbolo("+") ? QStringLiteral(", 1)") : QStringLiteral(", -1)")});
            }
            total = {clase::Fecha, total.desde, x.fin, false, true};
            continue;
        }
        if (d_ && texto && !op.EsSimbolo("||")) TextoConNumero(op, total, x, a, b);
        const int r = Combina(a, op, b);
        const bool largo = total.largo || x.largo;
        if (r == clase::Entero && !op.EsSimbolo("||")) EnRango(total.desde, x.fin, largo);
        Operando suma{r, total.desde, x.fin, false, true, largo, x.precision, x.escala};
        if (total.escala >= 0 && x.escala >= 0) Decimales(op, total, suma, r);
        else suma.precision = suma.escala = -1;
        total = suma;
    }
    total.literalNoCero = f.size() == 1 && f[0].literalNoCero;
    KV_INVARIANTE(total.desde == i && total.fin > i && total.fin <= t_.size());
    if (i < memoFin_.size()) {
        memoClase_[i] = total.clase;
        memoFin_[i] = total.fin;
        memoLiteral_[i] = total.literalNoCero;
        memoLargo_[i] = total.largo;
    }
    return total;
}

void Expresiones::Decimales(const Token& op, const Operando& a, Operando& b, int r) {
    // b holds the right operand's precision and scale; it becomes the result.
    const int p1 = a.precision, s1 = a.escala, p2 = b.precision, s2 = b.escala;
    int p = 0, s = 0;
    if (op.EsSimbolo("+") || op.EsSimbolo("-")) {
        s = std::max(s1, s2);
        p = std::max(p1 - s1, p2 - s2) + s + 1;
    } else if (op.EsSimbolo("*")) {
        s = s1 + s2;
        p = p1 + p2 + 1;
    } else if (op.EsSimbolo("/")) {
        s = std::max(6, s1 + p2 + 1);
        p = p1 - s1 + s2 + s;
    } else {
        b.precision = b.escala = -1;
        return;
    }
    if (p > 38) {  // the whole digits kept, the scale cut (to no less than 6)
        s = std::max(std::min(s, 6), s - (p - 38));
        p = 38;
    }
    b.precision = p;
    b.escala = s;
    if (d_ && r == clase::Numero)
        d_->envolturas.push_back({b.desde, b.fin, QStringLiteral("KV_REDONDEA("), QStringLiteral(", %1)").arg(s)});
}

// A text beside a number in arithmetic is converted to the number's type, as SQL Server
// converts the side of lower precedence; two texts are refused but by "+".
void Expresiones::TextoConNumero(const Token& op, const Operando& izquierdo, const Operando& derecho, int& a, int& b) {
    if (a == clase::Texto && b == clase::Texto)
        throw Rechazo{8117, QStringLiteral("Operand data type varchar is invalid for %1 operator.")
                                .arg(QLatin1String(NombreOperador(op)))};
    if (a == clase::Texto && EsNumerica(b)) {
        d_->envolturas.push_back(Conversion(izquierdo.desde, izquierdo.fin, b));
        a = b;
    } else if (b == clase::Texto && EsNumerica(a)) {
        d_->envolturas.push_back(Conversion(derecho.desde, derecho.fin, a));
        b = a;
    }
}

// An operand with its signs.
Expresiones::Operando Expresiones::Factor(size_t i, size_t fin) {
    size_t j = i;
    while (j < fin && (t_[j].EsSimbolo("-") || t_[j].EsSimbolo("+") || t_[j].EsSimbolo("~"))) j = Sig(t_, j + 1);
    if (j >= fin || !Inicia(j) || t_[j].EsSimbolo("-") || t_[j].EsSimbolo("+") || t_[j].EsSimbolo("~")) return {};
    Operando r = Primario(j, fin);
    r.desde = i;
    // "~" of a BIT is the other bit; SQLite's flips every bit of the number (~1 is -2).
    if (d_ && t_[j].clase == C::Identificador &&
        std::any_of(t_.begin() + static_cast<std::ptrdiff_t>(i), t_.begin() + static_cast<std::ptrdiff_t>(j),
                    [](const Token& k) { return k.EsSimbolo("~"); }) &&
        Declarado(j).compare(QLatin1String("BIT"), Qt::CaseInsensitive) == 0)
        d_->envolturas.push_back({i, r.fin, QStringLiteral("("), QStringLiteral(" & 1)")});
    // The opposite of INT's or BIGINT's least value does not fit its type; a number written
    // negative is not negated but read so.
    if (r.clase == clase::Entero && t_[j].clase != C::Numero &&
        std::any_of(t_.begin() + static_cast<std::ptrdiff_t>(i), t_.begin() + static_cast<std::ptrdiff_t>(j),
                    [](const Token& k) { return k.EsSimbolo("-"); }))
        EnRango(i, r.fin, r.largo);
    return r;
}

Expresiones::Operando Expresiones::Primario(size_t i, size_t fin) {
    const Token& k = t_[i];
    if (k.clase == C::Texto) return {clase::Texto, i, i + 1, false, true};
    if (k.clase == C::Numero) {
        bool ok = false;
        const double v = k.texto.toDouble(&ok);
        const int c = TipoDesde(t_, i, tb_, cx_);
        Operando r{c, i, i + 1, ok && v != 0, true, c == clase::Entero && EsLargo(i)};
        // A decimal written, not a float (no exponent) nor a binary constant.
        static const QRegularExpression decimal(QStringLiteral(R"(^(\d*)(?:\.(\d*))?$)"));
        if (const auto m = decimal.match(k.texto); m.hasMatch() && k.texto.size() <= 38) {
            QString entero = m.captured(1);
            while (entero.size() > 1 && entero.startsWith(QLatin1Char('0'))) entero.remove(0, 1);
            r.escala = static_cast<int>(m.captured(2).size());
            r.precision = std::max(1, static_cast<int>(entero.size()) + r.escala);
        }
        return r;
    }
    // Beyond the limits the reading of a script enforces, nothing is walked deeper.
    if (profundidad_ > kMaxParentesis + kMaxCasos) return {clase::Desconocida, i, std::max(fin, i + 1), false, true};
    struct Nivel {
        int& p;
        explicit Nivel(int& x) : p(x) { ++p; }
        ~Nivel() { --p; }
    } nivel(profundidad_);
    if (k.EsSimbolo("(")) {
        KV_INVARIANTE(pareja_[i] == t_.size() || (pareja_[i] > i && t_[pareja_[i]].EsSimbolo(")")));
        const size_t c = std::min(pareja_[i], fin);
        const size_t s = Sig(t_, i + 1);
        int r = clase::Desconocida;
        if (s < c && t_[s].Es("SELECT")) {
            Recorre(s, c);
            r = ClaseSubconsulta(s, c);
            UnaFila(i, s, c);
        } else if (s < c && Inicia(s)) {
            const Operando x = Cadena(s, c);
            if (x.valido && Sig(t_, x.fin) >= c) return {x.clase, i, std::min(c + 1, fin), false, true, x.largo, x.precision, x.escala};
            Recorre(x.valido ? x.fin : s + 1, c);
        } else {
            Recorre(s, c);
        }
        return {r, i, std::min(c + 1, fin), false, true};
    }
    if (k.clase != C::Identificador) return {};
    if (k.Es("CASE")) return Caso(i, fin);
    if (k.Es("NULL")) return {clase::Desconocida, i, i + 1, false, true};
    const size_t p = Sig(t_, i + 1);
    if (p < fin && t_[p].EsSimbolo("(")) return Llamada(i, p, std::min(pareja_[p], fin));
    const int c = TipoDesde(t_, i, tb_, cx_);
    return {c, i, std::min(FinOperando(t_, i) + 1, fin), false, true, c == clase::Entero && EsLargo(i)};
}

// CASE ... END: every part walked, the class that of its results together.
Expresiones::Operando Expresiones::Caso(size_t i, size_t fin) {
    std::vector<Operando> resultados;
    size_t j = Sig(t_, i + 1);
    while (j < fin && !t_[j].Es("END")) {
        if (!(t_[j].Es("THEN") || t_[j].Es("ELSE"))) {
            j = Sig(t_, SaltaExpresion(j, fin));
            continue;
        }
        j = Sig(t_, j + 1);
        Operando r;
        if (j < fin && Inicia(j)) {
            const Operando x = Cadena(j, fin);
            if (x.valido) {
                j = Sig(t_, x.fin);
                if (j >= fin || t_[j].Es("WHEN") || t_[j].Es("ELSE") || t_[j].Es("END")) r = x;
            }
        }
        resultados.push_back(r);
    }
    return {Resultados(resultados), i, std::min(j + 1, fin), false, true};
}

int Expresiones::Resultados(const std::vector<Operando>& r) {
    const auto solo = [this](const Operando& x) {
        return x.valido && x.clase == clase::Texto && t_[x.desde].clase == C::Texto && Sig(t_, x.desde + 1) >= x.fin;
    };
    std::vector<int> clases, otras;
    for (const Operando& x : r) {
        clases.push_back(x.clase);
        if (!solo(x)) otras.push_back(x.clase);
    }
    if (CombinaResultados(otras) != clase::Fecha) return CombinaResultados(clases);
    if (d_)
        for (const Operando& x : r)
            if (solo(x)) d_->fechas.push_back(x.desde);
    return clase::Fecha;
}

// A function call: its arguments walked, its class by the function.
Expresiones::Operando Expresiones::Llamada(size_t nombre, size_t abre, size_t cierra) {
    std::vector<int> args;
    std::vector<Operando> operandos;
    for (auto [desde, hasta] : RangosArgumentos(t_, pareja_, abre, cierra)) {
        size_t a = Sig(t_, desde);
        if (a < hasta && (t_[a].Es("DISTINCT") || t_[a].Es("ALL"))) a = Sig(t_, a + 1);  // SUM(DISTINCT x) is typed as SUM(x)
        Operando c;
        if (a < hasta && Inicia(a)) {
            const Operando x = Cadena(a, hasta);
            if (x.valido && Sig(t_, x.fin) >= hasta) c = x;
            else Recorre(x.valido ? x.fin : a + 1, hasta);
        } else if (a < hasta) {
            Recorre(a, hasta);
        }
        args.push_back(c.clase);
        operandos.push_back(c);
    }
    const Token& f = t_[nombre];
    const size_t fin = std::min(cierra + 1, t_.size());
    const auto arg = [&](size_t k) { return k < args.size() ? args[k] : clase::Desconocida; };
    int r = clase::Desconocida;
    if (f.Es("CAST")) {
        const long tipo = Ant(t_, static_cast<long>(cierra) - 1);
        r = tipo < 0 ? clase::Desconocida : ClaseTipo(t_[static_cast<size_t>(tipo)]);
    } else if (f.Es("IIF")) {
        r = Resultados({operandos.size() > 1 ? operandos[1] : Operando{}, operandos.size() > 2 ? operandos[2] : Operando{}});
    } else if (f.Es("COALESCE") || f.Es("NULLIF")) {
        r = Resultados(operandos);
    } else if (f.Es("IFNULL") || f.Es("ISNULL")) {
        // The first argument's type, as SQL Server's ISNULL gives it.
        const int juntos = Resultados(operandos);
        r = arg(0) == clase::Desconocida || arg(0) == clase::Moneda ? juntos : arg(0);
    } else if (EsUna(f, kFuncionesComoArgumento)) {
        r = arg(0);
    } else {
        r = TipoFuncion(t_, nombre, tb_, cx_);
    }
    // BIGINT's range: a BIGINT conversion, or a function that gives its argument's type.
    bool largo = false;
    if (f.Es("CAST") || f.Es("CONVERT")) {
        const long tipo = f.Es("CAST") ? Ant(t_, static_cast<long>(cierra) - 1) : static_cast<long>(Sig(t_, abre + 1));
        largo = tipo >= 0 && static_cast<size_t>(tipo) < cierra && t_[static_cast<size_t>(tipo)].Es("BIGINT");
    } else if (f.Es("KV_ENTERO")) {
        const long tipo = Ant(t_, static_cast<long>(cierra) - 1);
        largo = tipo >= 0 && t_[static_cast<size_t>(tipo)].texto.compare(QLatin1String("'bigint'"), Qt::CaseInsensitive) == 0;
    } else if (f.Es("COUNT_BIG")) {
        largo = true;
    } else if (EsUna(f, kFuncionesComoArgumento)) {
        for (const Operando& o : operandos) largo = largo || o.largo;
    }
    // ABS of INT's smallest value has no INT.
    if (f.Es("ABS") && r == clase::Entero) EnRango(nombre, fin, largo);
    // A whole number's power is of its type, cut: POWER(2, 31) does not fit an INT.
    if (f.Es("POWER") && arg(0) == clase::Entero) {
        r = clase::Entero;
        largo = !operandos.empty() && operandos[0].largo;
        if (d_) d_->envolturas.push_back({nombre, fin, QStringLiteral("KV_ENTERO("), QStringLiteral(", 'bigint')")});
        EnRango(nombre, fin, largo);
    }
    return {r, nombre, fin, false, true, largo};
}

// A subquery compared with a value (or assigned) gives one row at most: SQL Server stops with
// 512 at a second, where SQLite would take the first. Left alone when it cannot give two: a TOP,
// a DISTINCT (the count would be of the rows before it), a UNION, or one aggregate without GROUP BY.
void Expresiones::UnaFila(size_t abre, size_t s, size_t cierra) {
    if (!d_) return;
    const auto comparacion = [](const Token& k) {
        for (const char* op : {"=", "<>", "!=", "<", ">", "<=", ">="})
            if (k.EsSimbolo(op)) return true;
        return false;
    };
    const long antes = Ant(t_, static_cast<long>(abre) - 1);
    const size_t despues = Sig(t_, cierra + 1);
    if (!(antes >= 0 && comparacion(t_[static_cast<size_t>(antes)])) && !(despues < t_.size() && comparacion(t_[despues]))) return;
    const PrefijoSelect prefijo = LeePrefijo(t_, s, cierra, pareja_);
    if (prefijo.top < cierra || prefijo.distinto < cierra) return;
    bool agrupa = false;
    for (size_t k = s; k < cierra; ++k) {
        if (t_[k].EsSimbolo("(")) {
            k = std::min(pareja_[k], cierra);
            continue;
        }
        if (t_[k].Es("UNION") || t_[k].Es("EXCEPT") || t_[k].Es("INTERSECT") || t_[k].Es("LIMIT") || t_[k].Es("OFFSET")) return;
        if (t_[k].Es("GROUP")) agrupa = true;
    }
    std::vector<ItemSelect> items = ItemsSelect(t_, s);
    if (items.size() != 1 || items[0].esEstrella || items[0].desde >= items[0].hasta) return;
    const size_t a = items[0].desde;
    const size_t p = Sig(t_, a + 1);
    static const Palabras kAgregados = {"SUM", "COUNT", "MAX", "MIN", "AVG", "COUNT_BIG", "KV_SUMAMONEDA"};
    if (!agrupa && kAgregados.Tiene(t_[a]) && p < t_.size() && t_[p].EsSimbolo("(") && Sig(t_, pareja_[p] + 1) >= items[0].hasta) return;
    d_->envolturas.push_back({a, items[0].hasta, QStringLiteral("KV_UNA("), QStringLiteral(", COUNT(*) OVER ())")});
}

// The class of a subquery: that of its first column.
int Expresiones::ClaseSubconsulta(size_t s, size_t fin) {
    const size_t j = LeePrefijo(t_, s, fin, pareja_).lista;
    if (j >= fin || memoFin_[j] == 0) return clase::Desconocida;
    const size_t luego = Sig(t_, memoFin_[j]);
    if (luego < fin && !(t_[luego].EsSimbolo(",") || t_[luego].Es("FROM") || t_[luego].Es("AS") ||
                         t_[luego].clase == C::Identificador))
        return clase::Desconocida;
    return memoClase_[j];
}

Tokens Aplica(const Tokens& t, const DecisionesAritmeticas& d) {
    if (d.unen.empty() && d.exactas.empty() && d.envolturas.empty() && d.comas.empty()) return t;
    // What is written before token i: the envelopes that close there (inner ones, the ones that
    // began later, first), then those that open there (outer ones, the ones that end later, first).
    struct Marca {
        size_t en;
        bool abre;
        size_t otro;   // where the envelope ends (opening) or begins (closing)
        size_t orden;  // among envelopes of the same tokens: decided first is inner
        const QString* texto;
    };
    std::vector<Marca> marcas;
    for (size_t k = 0; k < d.envolturas.size(); ++k) {
        const Envoltura& e = d.envolturas[k];
        marcas.push_back({e.hasta, false, e.desde, k, &e.despues});
        marcas.push_back({e.desde, true, e.hasta, k, &e.antes});
    }
    std::sort(marcas.begin(), marcas.end(), [](const Marca& a, const Marca& b) {
        if (a.en != b.en) return a.en < b.en;
        if (a.abre != b.abre) return !a.abre;
        if (a.otro != b.otro) return a.otro > b.otro;
        return a.abre ? a.orden > b.orden : a.orden < b.orden;
    });
    // The decisions were made on these very tokens: each names one of their "+" or "/" signs,
    // and each envelope a run of them.
    for (const Envoltura& e : d.envolturas) KV_INVARIANTE(e.desde < e.hasta && e.hasta <= t.size());
    std::vector<bool> une(t.size()), exacta(t.size()), coma(t.size());
    for (size_t i : d.comas) {
        KV_INVARIANTE(i < t.size() && (t[i].EsSimbolo("+") || t[i].EsSimbolo("-")));
        coma[i] = true;
    }
    for (size_t i : d.unen) {
        KV_INVARIANTE(i < t.size() && t[i].EsSimbolo("+"));
        une[i] = true;
    }
    for (size_t i : d.exactas) {
        KV_INVARIANTE(i < t.size() && t[i].EsSimbolo("/"));
        exacta[i] = true;
    }
    Tokens r;
    r.reserve(t.size() + marcas.size() * 3);
    size_t m = 0;
    for (size_t i = 0; i <= t.size(); ++i) {
        for (; m < marcas.size() && marcas[m].en == i; ++m)
            for (Token& k : Tokeniza(*marcas[m].texto)) r.push_back(std::move(k));
        if (i == t.size()) break;
        if (exacta[i]) r.insert(r.end(), {Tk(C::Simbolo, QStringLiteral("*")), Tk(C::Numero, QStringLiteral("1.0")), kBlanco});
        r.push_back(une[i] ? Tk(C::Simbolo, QStringLiteral("||")) : coma[i] ? Tk(C::Simbolo, QStringLiteral(",")) : t[i]);
    }
    return r;
}

std::vector<ItemSelect> ItemsSelect(const Tokens& t, size_t s) {
    std::vector<ItemSelect> r;
    const std::vector<int> n = Niveles(t);
    const size_t j = LeePrefijo(t, s, t.size(), Parejas(t)).lista;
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
            KV_INVARIANTE(it.desde <= it.hasta && it.hasta <= t.size());
            r.push_back(it);
        }
        if (termina) break;
        desde = k + 1;
    }
    return r;
}

}  // namespace kv::ado::sqlite::piezas
