// The embedded engine's catalogue: ADO's schema rowsets, the declared text columns that
// the dialect needs for "+", and the length checks SQL Server makes on VARCHAR(n).
#include "platform/ado/sqlite/base_sqlite.h"
#include "platform/ado/sqlite/dialecto.h"

namespace kv::ado::sqlite {

namespace {

// Wraps a name in double quotes and doubles any quote inside it, so a"b becomes "a""b" and can
// stand in SQL as one identifier.
QString Comillas(const QString& nombre) {
    return QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// One row of LeeCatalogo: the table and its kind as sqlite_schema writes it ('table' or 'view'),
// the column, its declared text and the type parsed from it, whether it admits NULL, and its
// 1-based position.
struct ColumnaCatalogo {
    QString tabla, tipoTabla, columna, declarado;
    TipoDeclarado tipo;
    bool nula = true;
    int posicion = 0;
};

// Every column of every table and view of a schema, in the order of the tables' names.
bool LeeCatalogo(sqlite3* db, const QString& esquema, std::vector<ColumnaCatalogo>& filas) {
    const QString sql = QStringLiteral(
        "SELECT m.name, m.type, p.name, p.type, p.\"notnull\", p.cid FROM %1.sqlite_schema m "
        "JOIN pragma_table_info(m.name, '%2') p WHERE m.type IN ('table','view') "
        "AND m.name NOT LIKE 'sqlite~_%' ESCAPE '~' ORDER BY m.name COLLATE NOCASE, p.cid")
                            .arg(Comillas(esquema), QString(esquema).replace(QLatin1Char('\''), QLatin1String("''")));
    SentenciaSQLite guarda;
    // On a failed prepare the caller reads the error from sqlite3_errcode.
    if (PreparaSentencia(db, sql.toUtf8().constData(), guarda) != SQLITE_OK) return false;
    sqlite3_stmt* st = guarda.get();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ColumnaCatalogo c;
        c.tabla = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        c.tipoTabla = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        c.columna = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
        c.declarado = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        c.tipo = LeeTipoDeclarado(c.declarado.toUtf8().constData());
        c.nula = sqlite3_column_int(st, 4) == 0;
        // cid counts from 0 and ADO's ordinal from 1: cid 0 gives position 1.
        c.posicion = sqlite3_column_int(st, 5) + 1;
        filas.push_back(std::move(c));
    }
    // A step that fails partway returns false, leaving the rows already read in filas.
    return rc == SQLITE_DONE;
}

bool EsTexto(int t) { return t == tipo::Texto || t == tipo::TextoUnicode || t == tipo::TextoLargo; }

// OLE DB's type codes in the columns rowset: VARCHAR is DBTYPE_STR, NVARCHAR DBTYPE_WSTR.
int TipoEsquema(int t) {
    if (t == tipo::Texto || t == tipo::TextoLargo) return 129;
    if (t == tipo::TextoUnicode) return 130;
    // A type code of 0 (a declared type that was not recognised) is reported as VARCHAR; any other
    // code passes through unchanged.
    return t == 0 ? 129 : t;
}

// A restriction matches when the list is too short to hold it, when it is empty, or when it equals
// the value ignoring case and surrounding blanks: with {"", "dbo"}, index 2 matches anything.
bool Cumple(const QStringList& criterios, int i, const QString& valor) {
    return criterios.size() <= i || criterios.at(i).isEmpty() ||
           criterios.at(i).trimmed().compare(valor.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Answers only the tables and columns rowsets, read from "main"; every other schema adds HYC00 and
// fails.
bool EsquemaSQLite(sqlite3* db, const QString& catalogo, int esquema, const QStringList& criterios,
                   ResultadoMotor& resultado, Errors& errores) {
    if (esquema != adSchemaTables && esquema != adSchemaColumns) {
        AgregaError(errores, numero::Proveedor, "HYC00", 0,
                    QStringLiteral("El proveedor no admite el esquema %1.").arg(esquema));
        return false;
    }
    std::vector<ColumnaCatalogo> filas;
    // A catalogue restriction that does not match gives an empty rowset, not an error.
    if (!Cumple(criterios, 0, catalogo)) filas.clear();
    else if (!LeeCatalogo(db, QStringLiteral("main"), filas)) {
        AgregaErrorSQLite(db, sqlite3_errcode(db), {}, errores);
        return false;
    }
    const bool tablas = esquema == adSchemaTables;
    auto t = std::make_shared<TablaDatos>(ColumnasEsquema(tablas));
    QString anterior;
    for (const ColumnaCatalogo& c : filas) {
        // Every table is reported under dbo, so restriction 1 keeps either all rows or none.
        if (!Cumple(criterios, 1, QStringLiteral("dbo")) || !Cumple(criterios, 2, c.tabla)) continue;
        const QString tipoTabla = c.tipoTabla == QLatin1String("view") ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
        if (tablas) {
            // The catalogue yields one row per column, sorted by table, so a table is emitted once
            // by skipping rows with the same name as the previous one; here restriction 3 is the
            // table type.
            if (c.tabla == anterior || !Cumple(criterios, 3, tipoTabla)) continue;
            anterior = c.tabla;
        } else if (!Cumple(criterios, 3, c.columna)) {
            continue;
        }
        t->NuevaFila();
        // The values are put in the rowset's column order: catalogue, schema and table, then the
        // type for tables, or column, position, nullability, type code, length and scale for
        // columns.
        t->PoneTexto(catalogo);
        t->PoneTexto(QStringLiteral("dbo"));
        t->PoneTexto(c.tabla);
        if (tablas) {
            t->PoneTexto(tipoTabla);
            continue;
        }
        t->PoneTexto(c.columna);
        t->PoneEntero(c.posicion);
        t->PoneBooleano(c.nula);
        t->PoneEntero(TipoEsquema(c.tipo.tipo));
        // Only text columns carry a length; every other type gets NULL.
        if (EsTexto(c.tipo.tipo)) t->PoneEntero(c.tipo.tamano);
        else t->PoneNulo();
        // Only money and numeric columns carry a scale.
        if (c.tipo.tipo == tipo::Moneda || c.tipo.tipo == tipo::Numerico) t->PoneEntero(c.tipo.escala);
        else t->PoneNulo();
    }
    resultado.filas = std::move(t);
    return true;
}

namespace {

// The checks run in order, so a Booleano counts as an integer; money is decided by the dinero
// flag; a type code of 0 is unknown; anything else is a number.
int ClaseDeclarada(const TipoDeclarado& t) {
    if (EsTexto(t.tipo)) return clase::Texto;
    if (t.tipo == tipo::Entero || t.tipo == tipo::EnteroLargo || t.tipo == tipo::Booleano) return clase::Entero;
    if (t.tipo == tipo::FechaHora) return clase::Fecha;
    if (t.dinero) return clase::Moneda;
    return t.tipo == 0 ? clase::Desconocida : clase::Numero;
}

// The type of a column of one of the tables, looked for in those tables only.
TipoColumna TipoEnTabla(const TiposColumnas& tipos, const QStringList& tablas, const QString& columna) {
    for (const QString& t : tablas) {
        // A qualified name is looked up by its last part only: "db.dbo.Clientes" looks up
        // CLIENTES; the first listed table that has the column wins, and otherwise a default
        // TipoColumna is returned.
        const auto it = tipos.constFind(t.section(QLatin1Char('.'), -1).toUpper());
        if (it != tipos.constEnd() && it->contains(columna.toUpper())) return it->value(columna.toUpper());
    }
    return {};
}

// The computed columns of the schema's views, from their SELECTs, in the order the views
// were made (a view reads the ones made before it).
void ClasesDeVistas(sqlite3* db, const QString& esquema, TiposColumnas& tipos) {
    const QString sql = QStringLiteral("SELECT name, sql FROM %1.sqlite_schema WHERE type = 'view' ORDER BY rowid")
                            .arg(Comillas(esquema));
    SentenciaSQLite guarda;
    // If the views cannot be read, their computed columns keep the class the catalogue gave them.
    if (PreparaSentencia(db, sql.toUtf8().constData(), guarda) != SQLITE_OK) return;
    sqlite3_stmt* st = guarda.get();
    ContextoDialecto cx;
    // The lookup reads the same map that is being filled, so a view's SELECT sees the tables and
    // the views resolved before it.
    cx.claseColumna = [&tipos](const QStringList& t, const QString& c) { return ClaseEnTipos(tipos, t, c); };
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto& columnas = tipos[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toUpper()];
        const std::vector<ColumnaSelect> select =
            ColumnasDeSelect(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))), cx);
        // Only columns still unknown are resolved: a SELECT column with the same name gives its
        // class, and a star copies the whole entry from its tables; the search stops at the first
        // class found.
        for (auto it = columnas.begin(); it != columnas.end(); ++it) {
            if (it->clase != clase::Desconocida) continue;
            for (const ColumnaSelect& c : select) {
                if (!c.esEstrella && c.nombre.compare(it.key(), Qt::CaseInsensitive) == 0) it->clase = c.clase;
                else if (c.esEstrella) *it = TipoEnTabla(tipos, c.tablas, it.key());
                if (it->clase != clase::Desconocida) break;
            }
        }
    }
}

}  // namespace

// Builds the table-to-column map, keyed in upper case. Text lengths are capped at 1 << 30 so they
// fit an int; the declared text is kept for tables only. View columns are resolved last, when
// every table is known.
bool LeeTiposColumnas(sqlite3* db, const QString& esquema, TiposColumnas& tipos) {
    std::vector<ColumnaCatalogo> filas;
    if (!LeeCatalogo(db, esquema, filas)) return false;
    for (const ColumnaCatalogo& c : filas)
        tipos[c.tabla.toUpper()].insert(c.columna.toUpper(),
                                        {ClaseDeclarada(c.tipo), EsTexto(c.tipo.tipo) ? static_cast<int>(std::min<qint64>(c.tipo.tamano, 1 << 30)) : 0,
                                         c.tipoTabla == QLatin1String("table") ? c.declarado : QString(), c.posicion});
    ClasesDeVistas(db, esquema, tipos);
    return true;
}

// The statement's own tables are asked first, in order. Otherwise a class is returned only when
// all tables having the column agree: FECHA as a date in two tables gives Fecha, but a date in one
// and text in another gives Desconocida.
int ClaseEnTipos(const TiposColumnas& tipos, const QStringList& tablas, const QString& columna) {
    const QString col = columna.toUpper();
    for (const QString& t : tablas) {
        // Asked for every column a statement names: a name already in upper case is not copied.
        const auto it = tipos.constFind(t.contains(QLatin1Char('.')) ? t.section(QLatin1Char('.'), -1).toUpper() : t.toUpper());
        if (it != tipos.constEnd() && it->contains(col)) return it->value(col).clase;
    }
    // Not in the statement's tables: decided only when every table agrees.
    int visto = clase::Desconocida;
    for (const auto& t : tipos) {
        const auto c = t.constFind(col);
        if (c == t.constEnd()) continue;
        if (visto != clase::Desconocida && visto != c->clase) return clase::Desconocida;
        visto = c->clase;
    }
    return visto;
}

// Returns the length of a default TipoColumna when none of the tables has the column.
int LargoEnTipos(const TiposColumnas& tipos, const QStringList& tablas, const QString& columna) {
    return TipoEnTabla(tipos, tablas, columna).largo;
}

QString DeclaradoEnTipos(const TiposColumnas& tipos, const QStringList& tablas, const QString& columna) {
    return TipoEnTabla(tipos, tablas, columna).declarado;
}

// Creates TEMP triggers for each table, not view, of the schema: a BEFORE trigger that aborts with
// kMarcaTruncado when a text value is too long, and an AFTER trigger that rounds money and numeric
// columns. Returns the SQLite result of the read or of the exec.
int CreaControlesColumnas(sqlite3* db, const QString& esquema) {
    std::vector<ColumnaCatalogo> filas;
    if (!LeeCatalogo(db, esquema, filas)) return sqlite3_errcode(db);
    QHash<QString, QStringList> condiciones;  // table -> tests of its columns
    QHash<QString, QStringList> redondeos, cuando, columnas;  // table -> its amounts
    QStringList orden;
    // A TEMP trigger names the table it updates without its schema, so the amounts are rounded
    // only where that name reaches the trigger's own table (never another company's file).
    const bool redondea = esquema == QLatin1String("main") || esquema == QLatin1String("temp");
    for (const ColumnaCatalogo& c : filas) {
        if (c.tipoTabla != QLatin1String("table")) continue;
        const QString v = QStringLiteral("NEW.") + Comillas(c.columna);
        if (!orden.contains(c.tabla)) orden << c.tabla;
        // Sizes from 1073741823 up are taken as unbounded and are not checked. For VARCHAR(10),
        // 'abcdefghij   ' trims to 10 and passes, while 'abcdefghijk' aborts.
        if (EsTexto(c.tipo.tipo) && c.tipo.tamano < 1073741823) {
            // Trailing blanks beyond the size are cut without complaint, as SQL Server does.
            condiciones[c.tabla] << QStringLiteral("length(rtrim(CAST(%1 AS TEXT))) > %2").arg(v).arg(c.tipo.tamano);
        }
        if (redondea && (c.tipo.tipo == tipo::Moneda || c.tipo.tipo == tipo::Numerico)) {
            const QString col = Comillas(c.columna);
            redondeos[c.tabla] << (c.tipo.dinero ? QStringLiteral("%1 = KV_MONEDA(%1)").arg(col)
                                                 : QStringLiteral("%1 = KV_DECIMAL(%1, %2)").arg(col).arg(c.tipo.escala));
            // The rounding trigger fires only when some value differs from its rounding at the
            // column's scale, so values that are already rounded are not updated again.
            cuando[c.tabla] << QStringLiteral("%1 <> round(%1, %2)").arg(v).arg(c.tipo.escala);
            columnas[c.tabla] << col;
        }
    }
    QString sql;
    for (const QString& tabla : orden) {
        for (const char* evento : {"INSERT", "UPDATE"}) {
            // Each name carries the schema, table and event, so every attached file gets its own
            // pair. Dropping first lets the triggers be rebuilt and removes one whose table no
            // longer needs checks.
            const QString nombre = Comillas(QStringLiteral("kv_largo_%1_%2_%3").arg(esquema, tabla, QLatin1String(evento)));
            sql += QStringLiteral("DROP TRIGGER IF EXISTS temp.%1;\n").arg(nombre);
            if (condiciones.contains(tabla))
                sql += QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE %2 ON %3.%4 WHEN %5 BEGIN "
                                      "SELECT RAISE(ABORT, '%6'); END;\n")
                           .arg(nombre, QLatin1String(evento), Comillas(esquema), Comillas(tabla),
                                condiciones[tabla].join(QLatin1String(" OR ")), QLatin1String(kMarcaTruncado));
            const QString dinero = Comillas(QStringLiteral("kv_dinero_%1_%2_%3").arg(esquema, tabla, QLatin1String(evento)));
            sql += QStringLiteral("DROP TRIGGER IF EXISTS temp.%1;\n").arg(dinero);
            // For UPDATE, OF limits the trigger to the rounded columns, so a change to any other
            // column does not fire it.
            if (redondeos.contains(tabla))
                sql += QStringLiteral("CREATE TEMP TRIGGER %1 AFTER %2 ON %3.%4 WHEN %5 BEGIN "
                                      "UPDATE %6 SET %7 WHERE rowid = NEW.rowid; END;\n")
                           .arg(dinero, QString::fromLatin1(evento) +
                                            (QLatin1String(evento) == QLatin1String("UPDATE")
                                                 ? QStringLiteral(" OF ") + columnas[tabla].join(QLatin1String(", ")) : QString()),
                                Comillas(esquema), Comillas(tabla), cuando[tabla].join(QLatin1String(" OR ")),
                                Comillas(tabla), redondeos[tabla].join(QLatin1String(", ")));
        }
    }
    // The whole script runs in a single sqlite3_exec, which stops at the first statement that
    // fails.
    return sql.isEmpty() ? SQLITE_OK : sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

}  // namespace kv::ado::sqlite
