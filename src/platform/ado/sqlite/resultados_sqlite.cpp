// Result rows of the embedded engine with the column types ADO would report for the same
// columns on SQL Server: taken from the declared types, or from the values of expressions.
#include "platform/ado/sqlite/base_sqlite.h"

#include "platform/ado/sqlite/fechas_sql.h"
#include "platform/ado/sqlite/guardado_sql.h"

#include <QRegularExpression>

#include <cmath>

namespace kv::ado::sqlite {

namespace {

// An amount stored as REAL with four decimals: rounded to the ten-thousandth. False past what
// the currency type holds (a DECIMAL of more digits), which is then read as the double it is.
bool MonedaDesdeDoble(double v, Moneda& m) {
    qint64 diezmilesimos = 0;
    if (!DiezmilesimosDe(v, diezmilesimos)) return false;
    m = Moneda::DesdeDiezmilesimos(diezmilesimos);
    return true;
}

QString TextoColumna(sqlite3_stmt* st, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                             sqlite3_column_bytes(st, i));
}

void PoneValor(sqlite3_stmt* st, int i, const TipoDeclarado& t, TablaDatos& tabla) {
    const int clase = sqlite3_column_type(st, i);
    if (clase == SQLITE_NULL) return tabla.PoneNulo();
    switch (t.tipo) {
    case tipo::Moneda:
    case tipo::Numerico:
        if (t.escala <= 4) {
            // A whole number past the currency type's range (a NUMERIC(18,0)) is read whole.
            if (clase == SQLITE_INTEGER) {
                const qint64 v = sqlite3_column_int64(st, i);
                if (v > 922337203685477 || v < -922337203685477) return tabla.PoneEntero(v);
                return tabla.PoneMoneda(Moneda::DesdeDiezmilesimos(v * Moneda::Escala));
            }
            Moneda m;
            if (clase == SQLITE_FLOAT && MonedaDesdeDoble(sqlite3_column_double(st, i), m)) return tabla.PoneMoneda(m);
            if (clase == SQLITE_TEXT) {
                bool ok = false;
                const double v = TextoColumna(st, i).trimmed().toDouble(&ok);
                if (ok && MonedaDesdeDoble(v, m)) return tabla.PoneMoneda(m);
            }
            break;  // kept as the file holds it, never wrapped around
        }
        if (clase == SQLITE_INTEGER) return tabla.PoneEntero(sqlite3_column_int64(st, i));
        return tabla.PoneDoble(sqlite3_column_double(st, i));
    case tipo::FechaHora:
        if (clase == SQLITE_TEXT) {
            QDate dia;
            QTime hora;
            if (LeeFechaISO(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i),
                            dia, hora))
                return tabla.PoneFecha(dia, hora);
            const QDateTime f = LeeFechaSQL(TextoColumna(st, i));
            if (f.isValid()) return tabla.PoneFecha(f.date(), f.time());
        }
        break;  // whatever else the file holds is given back as it is, never lost
    case tipo::Booleano:
        if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT)
            return tabla.PoneBooleano(sqlite3_column_double(st, i) != 0);
        break;
    case tipo::Doble:
        if (clase != SQLITE_TEXT) return tabla.PoneDoble(sqlite3_column_double(st, i));
        break;
    case tipo::Entero:
    case tipo::EnteroLargo:
        if (clase == SQLITE_FLOAT) {
            // A whole number kept as REAL (ROUND, an average cut); a fraction is kept as it is.
            const double v = sqlite3_column_double(st, i);
            if (v == std::trunc(v) && std::abs(v) < 9.2e18) return tabla.PoneEntero(static_cast<qint64>(v));
        }
        break;
    case tipo::Texto:
        if (clase == SQLITE_INTEGER || clase == SQLITE_FLOAT)  // an expression of text type
            return tabla.PoneTextoUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
        break;
    default: break;
    }
    switch (clase) {
    case SQLITE_INTEGER: return tabla.PoneEntero(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return tabla.PoneDoble(sqlite3_column_double(st, i));
    default:
        return tabla.PoneTextoUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                   sqlite3_column_bytes(st, i));
    }
}

// An expression's column: its type from the first value that is not Null. Dates are
// stored only as ISO texts, so a text of exactly that form is a date (GETDATE(), MAX(FECHA)).
void DecideTipoExpresion(sqlite3_stmt* st, int i, Columna& c, TipoDeclarado& t) {
    static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}(?:\.\d{3})?$)"));
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: c.Type = tipo::Entero; c.DefinedSize = 4; break;
    case SQLITE_FLOAT: c.Type = tipo::Doble; c.DefinedSize = 8; break;
    default:
        c.Type = tipo::Texto;
        if (iso.match(TextoColumna(st, i)).hasMatch()) t = {c.Type = tipo::FechaHora, c.DefinedSize = 16, 0};
        break;
    }
}

}  // namespace

bool NombreSimple(const QString& n) {
    static const QRegularExpression re(QStringLiteral(R"(^[\p{L}_@#][\p{L}\p{N}_@#$ \-]*$)"));
    return re.match(n).hasMatch();
}

TipoDeclarado LeeTipoDeclarado(const char* declarado) {
    TipoDeclarado t;
    if (!declarado || !*declarado) return t;
    static const QRegularExpression re(QStringLiteral(R"(^\s*([A-Za-z ]+?)\s*(?:\(\s*(\w+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"));
    const auto m = re.match(QString::fromUtf8(declarado));
    QString base = m.hasMatch() ? m.captured(1).toUpper() : QString::fromUtf8(declarado).toUpper();
    // "INT IDENTITY(1,1)": the numbers are the identity's seed and increment, not the type's.
    const bool identidad = base.endsWith(QLatin1String(" IDENTITY"));
    if (identidad) base.chop(9);
    const qint64 largo = identidad ? 0 : m.captured(2).compare(QLatin1String("MAX"), Qt::CaseInsensitive) == 0
                                             ? 2147483647 : m.captured(2).toLongLong();
    const int escala = identidad ? 0 : m.captured(3).toInt();
    if (base.contains(QLatin1String("MONEY"))) return {tipo::Moneda, 8, 4, true};
    if (base == QLatin1String("DECIMAL") || base == QLatin1String("NUMERIC")) {
        if (escala == 4 && largo == 19) return {tipo::Moneda, 8, 4};
        return {tipo::Numerico, 19, escala};
    }
    if (base.contains(QLatin1String("DATE")) || base.contains(QLatin1String("TIME"))) return {tipo::FechaHora, 16, 0};
    if (base == QLatin1String("BIT") || base == QLatin1String("BOOLEAN")) return {tipo::Booleano, 2, 0};
    if (base == QLatin1String("BIGINT")) return {tipo::EnteroLargo, 8, 0};
    if (base.contains(QLatin1String("INT"))) return {tipo::Entero, 4, 0};
    if (base == QLatin1String("FLOAT") || base == QLatin1String("REAL") || base.startsWith(QLatin1String("DOUBLE")))
        return {tipo::Doble, 8, 0};
    if (base.startsWith(QLatin1Char('N')) && (base.contains(QLatin1String("CHAR")) || base == QLatin1String("NTEXT")))
        return {tipo::TextoUnicode, largo > 0 ? largo : 1073741823, 0};
    if (base.contains(QLatin1String("CHAR"))) return {tipo::Texto, largo > 0 ? largo : 1, 0};
    if (base.contains(QLatin1String("TEXT")) || base.contains(QLatin1String("CLOB")))
        return {tipo::TextoLargo, 2147483647, 0};
    return t;
}

LectorFilas::LectorFilas(sqlite3_stmt* st, const TipoSugerido& sugerido) : st_(st) {
    const int n = sqlite3_column_count(st);
    std::vector<Columna> columnas(static_cast<size_t>(n));
    tipos_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Columna& c = columnas[static_cast<size_t>(i)];
        const QString nombre = QString::fromUtf8(sqlite3_column_name(st, i));
        tipos_[static_cast<size_t>(i)] = LeeTipoDeclarado(sqlite3_column_decltype(st, i));
        // SQL Server gives an expression without an alias no name.
        c.Name = tipos_[static_cast<size_t>(i)].tipo != 0 || NombreSimple(nombre) ? nombre : QString();
        // An expression of the type SQL Server gives it: SUM(money) is money, CONVERT(VARCHAR, ...)
        // a text even when it reads as a date, AVG of whole numbers a whole number.
        if (tipos_[static_cast<size_t>(i)].tipo == 0 && sugerido) {
            switch (sugerido(i, c.Name)) {
            case tipo::Moneda: tipos_[static_cast<size_t>(i)] = {tipo::Moneda, 8, 4, true}; break;
            case tipo::FechaHora: tipos_[static_cast<size_t>(i)] = {tipo::FechaHora, 16, 0}; break;
            case tipo::Entero: tipos_[static_cast<size_t>(i)] = {tipo::Entero, 4, 0}; break;
            case tipo::Texto: tipos_[static_cast<size_t>(i)] = {tipo::Texto, 0, 0}; break;  // sized by its values
            default: break;
            }
        }
        c.Type = tipos_[static_cast<size_t>(i)].tipo;
        c.DefinedSize = tipos_[static_cast<size_t>(i)].tamano;
    }
    tabla_ = std::make_shared<TablaDatos>(std::move(columnas));
}

int LectorFilas::Lee() {
    const int rc = sqlite3_step(st_);
    if (rc != SQLITE_ROW) {
        if (rc == SQLITE_DONE) Termina();
        return rc;
    }
    tabla_->NuevaFila();
    for (int i = 0; i < static_cast<int>(tipos_.size()); ++i) {
        TipoDeclarado& t = tipos_[static_cast<size_t>(i)];
        Columna& c = tabla_->columna(i);
        if (t.tipo == 0 && c.Type == 0 && sqlite3_column_type(st_, i) != SQLITE_NULL) DecideTipoExpresion(st_, i, c, t);
        if ((t.tipo == 0 || t.tamano == 0) && c.Type == tipo::Texto)
            c.DefinedSize = std::max<qint64>(c.DefinedSize, sqlite3_column_bytes(st_, i));
        PoneValor(st_, i, t, *tabla_);
    }
    return rc;
}

void LectorFilas::Termina() {
    for (int i = 0; i < tabla_->NumColumnas(); ++i)
        if (tabla_->columna(i).Type == 0) tabla_->columna(i).Type = tipo::Texto;
}

int LeeFilas(sqlite3_stmt* st, std::shared_ptr<TablaDatos>& tabla, const TipoSugerido& sugerido) {
    LectorFilas lector(st, sugerido);
    int rc;
    while ((rc = lector.Lee()) == SQLITE_ROW) {}
    tabla = lector.tabla();
    return rc;
}

}  // namespace kv::ado::sqlite
