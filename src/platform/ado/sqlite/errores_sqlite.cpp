// SQLite's failures told as SQL Server tells them: the native numbers and texts that the
// data layer acts on (2627 duplicate key, 547 constraint, 515 null, 8152 too long, 1222 lock
// time-out), and a broken file as what it is (823 I/O, 824 damaged, 5172 not a database,
// 5120 cannot be opened), never as a lost connection that reconnecting would mend.
#include "platform/ado/sqlite/base_sqlite.h"
#include "platform/ado/sqlite/extensiones.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace kv::ado::sqlite {

namespace {

// Takes the statement's first word, upper-cased, for the 515 and 547 texts: "  update T set ..."
// gives "UPDATE". Anything other than UPDATE or DELETE, an empty statement included, is told as
// INSERT.
QString Verbo(const QString& sentencia) {
    const QString s = sentencia.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (s == QLatin1String("UPDATE") || s == QLatin1String("DELETE")) return s;
    return QStringLiteral("INSERT");
}

// "UNIQUE constraint failed: T.A, T.B" -> "T"; "NOT NULL constraint failed: T.C" -> T, C.
QString Parte(const QString& mensaje, int cual) {
    // Takes the text after the first ": " up to the first comma, then its dot-separated part
    // `cual`. "NOT NULL constraint failed: Pedidos.Fecha" gives "Pedidos" for 0 and "Fecha" for 1.
    // A message without ": " gives an empty string, and so does a part that is not there.
    const qsizetype dos = mensaje.indexOf(QLatin1String(": "));
    if (dos < 0) return {};
    const QString objeto = mensaje.mid(dos + 2).section(QLatin1Char(','), 0, 0).trimmed();
    return objeto.section(QLatin1Char('.'), cual, cual);
}

// Follows every integrity and truncation error as a second error, as the server sends it: native
// 3621, state 01000.
void AgregaTerminada(Errors& errores) {
    AgregaError(errores, numero::Integridad, "01000", 3621,
                QStringLiteral("The statement has been terminated."));
}

// The native number, SQLSTATE, ADO number and text of an error the message names.
bool Objeto(const QString& msg, Errors& errores) {
    // Compiled once and shared by every call. The order of the tests below matters: the specific
    // messages are tried before the general "no such ..." and "near ..." forms.
    static const QRegularExpression tabla(QStringLiteral("^no such table: (.+)$"));
    static const QRegularExpression columna(QStringLiteral("^no such column: (.+)$"));
    static const QRegularExpression cerca(QStringLiteral("near \"(.*)\": syntax error"));
    static const QRegularExpression existe(QStringLiteral("^(?:table|view|index|trigger) (.+) already exists$"));
    static const QRegularExpression propio(QStringLiteral("^%1 (\\d+) (\\w+) (.*)$").arg(QLatin1String(kMarcaSQLServer)),
                                           QRegularExpression::DotMatchesEverythingOption);
    // A message that starts with the engine's own mark carries its native number, SQLSTATE and
    // text, each taken as it stands. DotMatchesEverything lets that text run over several lines.
    if (auto m = propio.match(msg); m.hasMatch()) {
        AgregaError(errores, numero::Sintaxis, m.captured(2).toLatin1().constData(), m.captured(1).toLongLong(), m.captured(3));
        return true;
    }
    // Covers a table, view, index or trigger whose name is taken: error 2714, with the name as
    // SQLite writes it.
    if (auto m = existe.match(msg); m.hasMatch()) {
        AgregaError(errores, numero::Sintaxis, "42S01", 2714,
                    QStringLiteral("There is already an object named '%1' in the database.").arg(m.captured(1)));
        return true;
    }
    static const QRegularExpression funcion(QStringLiteral("^no such function: (.+)$"));
    if (auto m = funcion.match(msg); m.hasMatch()) {
        AgregaError(errores, numero::Sintaxis, "42000", 195,
                    QStringLiteral("'%1' is not a recognized built-in function name.").arg(m.captured(1)));
        return true;
    }
    static const QRegularExpression duplicada(QStringLiteral("^duplicate column name: (.+)$"));
    if (auto m = duplicada.match(msg); m.hasMatch()) {
        AgregaError(errores, numero::Sintaxis, "42S21", 2705,
                    QStringLiteral("Column names in each table must be unique. Column name '%1' is specified more than once.")
                        .arg(m.captured(1)));
        return true;
    }
    static const QRegularExpression colacion(QStringLiteral("^no such collation sequence: (.+)$"));
    if (auto m = colacion.match(msg); m.hasMatch()) {
        AgregaError(errores, numero::Sintaxis, "42000", 448, QStringLiteral("Invalid collation '%1'.").arg(m.captured(1)));
        return true;
    }
    // What SQLite's parser finds unfinished or unreadable is SQL Server's syntax error.
    static const QRegularExpression ficha(QStringLiteral("^unrecognized token: \"(.*)\"$"));
    // An unrecognized token that opens with a quote is a string never closed. The quote is
    // dropped, so "'abc" becomes "...the character string 'abc'.". Any other token is 102.
    if (auto m = ficha.match(msg); m.hasMatch()) {
        const QString token = m.captured(1);
        if (token.startsWith(QLatin1Char('\'')))
            AgregaError(errores, numero::Sintaxis, "42000", 105,
                        QStringLiteral("Unclosed quotation mark after the character string '%1'.").arg(token.mid(1)));
        else
            AgregaError(errores, numero::Sintaxis, "42000", 102, QStringLiteral("Incorrect syntax near '%1'.").arg(token));
        return true;
    }
    // SQLite's own 64-bit overflow (abs, SUM): BIGINT's, on the server.
    if (msg == QLatin1String("integer overflow")) {
        AgregaError(errores, numero::Sintaxis, "22003", 8115, QStringLiteral("Arithmetic overflow error converting expression to data type bigint."));
        return true;
    }
    if (msg == QLatin1String("incomplete input")) {
        AgregaError(errores, numero::Sintaxis, "42000", 102, QStringLiteral("Incorrect syntax near the end of the statement."));
        return true;
    }
    // The tree message is matched by its beginning only, so whatever follows those words does not
    // matter.
    if (msg.startsWith(QLatin1String("Expression tree is too large")) || msg == QLatin1String("parser stack overflow")) {
        AgregaError(errores, numero::Sintaxis, "42000", 191,
                    QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries."));
        return true;
    }
    // What SQLite finds wrong in a statement's shape, in SQL Server's words.
    struct Forma {
        const char* patron;
        qint64 nativo;
        const char* texto;  // %1: the first part the pattern captures
    };
    // Patterns tried in the order written; the first that matches decides. Only texts that contain
    // %1 take the first captured part.
    static const Forma kFormas[] = {
        {"^ambiguous column name: (.+)$", 209, "Ambiguous column name '%1'."},
        {"^table .+ has \\d+ columns but \\d+ values were supplied$", 213,
         "Column name or number of supplied values does not match table definition."},
        {"^duplicate WITH table name: (.+)$", 239, "Duplicate common table expression name '%1' was specified."},
        {"^circular reference: (.+)$", 252, "Recursive common table expression '%1' does not contain a top-level UNION ALL operator."},
        {"^multiple recursive references: (.+)$", 253,
         "Recursive member of a common table expression '%1' has multiple recursive references."},
        {"^recursive reference in a subquery: (.+)$", 465, "Recursive references are not allowed in subqueries."},
        {"^(.+)\\(\\) may not be used as a window function$", 4113,
         "The function '%1' is not a valid windowing function, and cannot be used with the OVER clause."},
        {"^too many terms in compound SELECT$", 8623,
         "The query processor ran out of internal resources and could not produce a query plan. This is a rare event "
         "and only expected for extremely complex queries or queries that reference a very large number of tables or "
         "partitions. Please simplify the query. If you believe you have received this message in error, contact "
         "Customer Support Services for more information."},
    };
    for (const Forma& f : kFormas) {
        const QRegularExpression patron(QString::fromLatin1(f.patron));
        if (auto m = patron.match(msg); m.hasMatch()) {
            QString texto = QString::fromLatin1(f.texto);
            if (texto.contains(QLatin1String("%1"))) texto = texto.arg(m.captured(1));
            AgregaError(errores, numero::Sintaxis, "42000", f.nativo, texto);
            return true;
        }
    }
    // Compares the count of values with the count of columns. "3 values for 2 columns" gives 110
    // ("fewer columns ... than values"). "1 values for 2 columns" gives 109 ("more").
    static const QRegularExpression valores(QStringLiteral("^(\\d+) values for (\\d+) columns$"));
    if (auto m = valores.match(msg); m.hasMatch()) {
        const bool menos = m.captured(1).toLongLong() < m.captured(2).toLongLong();
        AgregaError(errores, numero::Sintaxis, "42000", menos ? 109 : 110,
                    QStringLiteral("There are %1 columns in the INSERT statement than values specified in the VALUES clause. "
                                   "The number of values in the VALUES clause must match the number of columns specified "
                                   "in the INSERT statement.")
                        .arg(menos ? QStringLiteral("more") : QStringLiteral("fewer")));
        return true;
    }
    // Only a missing table gets the ObjetoInvalido ADO number; the other errors here are Sintaxis.
    if (auto m = tabla.match(msg); m.hasMatch()) {
        AgregaError(errores, numero::ObjetoInvalido, "42S02", 208,
                    QStringLiteral("Invalid object name '%1'.").arg(m.captured(1)));
        return true;
    }
    // A qualified name keeps only its last part: "no such column: t.Precio" reports 'Precio'.
    if (auto m = columna.match(msg); m.hasMatch()) {
        AgregaError(errores, numero::Sintaxis, "42S22", 207,
                    QStringLiteral("Invalid column name '%1'.").arg(m.captured(1).section('.', -1)));
        return true;
    }
    // The "near" pattern is not anchored, so it matches anywhere in the message. That is why it is
    // tried last.
    if (auto m = cerca.match(msg); m.hasMatch()) {
        AgregaError(errores, numero::Sintaxis, "42000", 102,
                    QStringLiteral("Incorrect syntax near '%1'.").arg(m.captured(1)));
        return true;
    }
    // No known message: the caller falls back to SQLite's own text.
    return false;
}

// The files of the handle's databases, the main one first (the temporary one has none).
QStringList ArchivosDe(sqlite3* db) {
    QStringList archivos;
    // Walks the handle's databases by index until sqlite3_db_name returns null: the main one, then
    // the temporary one, then the attached ones. A null handle gives no files.
    for (int i = 0; db && sqlite3_db_name(db, i); ++i) {
        const char* archivo = sqlite3_db_filename(db, sqlite3_db_name(db, i));
        // Skips databases with an empty file name, such as the temporary one, so only real files
        // are named.
        if (archivo && *archivo) archivos << QDir::toNativeSeparators(QString::fromUtf8(archivo));
    }
    return archivos;
}

QString Mensaje(sqlite3* db, int rc) {
    // With a handle, SQLite's text for its last failure. Without one, only the generic text of the
    // result code.
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

// Whether the file begins as every database file does.
bool CabeceraValida(const QString& archivo) {
    QFile f(archivo);
    // Compares the first 16 bytes with the header text and its terminating NUL. A file that cannot
    // be opened, or is shorter than 16 bytes, counts as not valid.
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

// One file reads as "file 'a.db'". Several read as "one of the files 'a.db', 'b.db'".
QString Nombra(const QStringList& archivos) {
    if (archivos.size() == 1) return QStringLiteral("file '%1'").arg(archivos.front());
    return QStringLiteral("one of the files '%1'").arg(archivos.join(QLatin1String("', '")));
}

}  // namespace

// Tells whether a prepare failure is one SQL Server raises while compiling a batch. `sintaxis`
// holds the texts that decide it alone; `nombres` adds the messages that depend on the schema as
// it stands.
bool ErrorDeCompilacion(sqlite3* db, bool nombres) {
    const QString msg = Mensaje(db, SQLITE_ERROR);
    // What the text alone decides, whatever the schema.
    static const QRegularExpression sintaxis(
        QStringLiteral("syntax error$|^incomplete input$|^unrecognized token|^Expression tree is too large|"
                       "^parser stack overflow$|^too many terms in compound SELECT$|^duplicate WITH table name"));
    // What the schema as it stands decides.
    static const QRegularExpression nombres_(
        QStringLiteral("^no such column|^no such function|^circular reference|recursive reference|recursive references|"
                       "^table .+ has \\d+ columns but \\d+ values were supplied$|^\\d+ values for \\d+ columns$|"
                       "^wrong number of arguments|^ambiguous column name|may not be used as a window function$|"
                       "^misuse of (aggregate|window) function|^too many columns|"
                       "^(SELECTs to the left and right of|all VALUES must have)"));
    // Masking with 0xff reduces an extended code to its primary one. Only plain SQLITE_ERROR
    // failures can qualify.
    return (sqlite3_errcode(db) & 0xff) == SQLITE_ERROR &&
           (sintaxis.match(msg).hasMatch() || (nombres && nombres_.match(msg).hasMatch()));
}

// The file list arrives by value, so an empty list can be filled from the handle and NOTADB can
// narrow it. Returns false, adding nothing, for codes that are not file failures; the caller then
// goes on to other checks.
bool AgregaErrorArchivo(sqlite3* db, int rc, Errors& errores, QStringList archivos) {
    const QString msg = Mensaje(db, rc);
    if (archivos.isEmpty()) archivos = ArchivosDe(db);
    // %1 of each text takes the named files and %2 SQLite's own message.
    const auto agrega = [&](qint64 nativo, const QString& texto) {
        AgregaError(errores, numero::Proveedor, "HY000", nativo, texto.arg(Nombra(archivos), msg));
        return true;
    };
    switch (rc & 0xff) {
    case SQLITE_BUSY:
        // Opening waited for another program's lock up to the time-out, as a statement does:
        // told the same way, not as a login that failed.
        AgregaErrorSQLite(db, rc, QString(), errores, archivos);
        return true;
    case SQLITE_CORRUPT:
        return agrega(824, QStringLiteral("Logical consistency-based I/O error in %1: the database file is damaged (%2)."));
    case SQLITE_IOERR:
        return agrega(823, QStringLiteral("The operating system returned an error during an I/O operation on %1 (%2)."));
    case SQLITE_CANTOPEN:
        return agrega(5120, QStringLiteral("Unable to open %1 or its journal (%2)."));
    case SQLITE_READONLY:
        return agrega(3906, QStringLiteral("Failed to update database %1 because the database is read-only (%2)."));
    case SQLITE_FULL:
        return agrega(1105, QStringLiteral("Could not allocate space for %1 because the disk is full (%2)."));
    case SQLITE_NOTADB: {
        // Names only the files whose header fails the check. When every header looks valid, the
        // whole list stays named.
        QStringList ajenos;
        for (const QString& a : archivos)
            if (!CabeceraValida(a)) ajenos << a;
        if (!ajenos.isEmpty()) archivos = ajenos;
        return agrega(5172, QStringLiteral("The header of %1 is not a valid database file header (%2)."));
    }
    default: return false;
    }
}

void AgregaError(Errors& errores, qint64 numero, const char* estado, qint64 nativo,
                 const QString& texto) {
    // `numero` is the ADO number and `estado` the SQLSTATE, read as Latin-1. Every error is
    // credited to the same SQLite source.
    errores.Add({numero, QString::fromLatin1(estado), texto, nativo, QString::fromLatin1(kFuenteSQLite)});
}

void AgregaErrorSQLite(sqlite3* db, int rc, const QString& sentencia, Errors& errores, const QStringList& archivos) {
    // The extended code is what tells PRIMARY KEY from UNIQUE, NOT NULL, FOREIGN KEY and CHECK.
    // Without a handle, the code received stands in its place.
    const int extendido = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = Mensaje(db, rc);
    const QString verbo = Verbo(sentencia);
    // The truncation mark is looked for first, whatever code comes with it, so a too-long value is
    // always 8152.
    if (msg.contains(QLatin1String(kMarcaTruncado))) {
        AgregaError(errores, numero::Truncado, "22001", 8152,
                    QStringLiteral("String or binary data would be truncated."));
        return AgregaTerminada(errores);
    }
    switch (extendido) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        // Both kinds are 2627, and the constraint is named as PK_ plus the table. "UNIQUE
        // constraint failed: Clientes.Codigo" gives "Violation of UNIQUE KEY constraint
        // 'PK_Clientes'. Cannot insert duplicate key in object 'dbo.Clientes'.".
        AgregaError(errores, numero::Integridad, "23000", 2627,
                    QStringLiteral("Violation of %1 constraint 'PK_%2'. Cannot insert duplicate key in object 'dbo.%2'.")
                        .arg(extendido == SQLITE_CONSTRAINT_UNIQUE ? QStringLiteral("UNIQUE KEY")
                                                                   : QStringLiteral("PRIMARY KEY"),
                             Parte(msg, 0)));
        return AgregaTerminada(errores);
    case SQLITE_CONSTRAINT_NOTNULL:
        // "NOT NULL constraint failed: Pedidos.Fecha" on an INSERT gives column 'Fecha', table
        // 'Pedidos', "INSERT fails.".
        AgregaError(errores, numero::Integridad, "23000", 515,
                    QStringLiteral("Cannot insert the value NULL into column '%1', table '%2'; column "
                                   "does not allow nulls. %3 fails.")
                        .arg(Parte(msg, 1), Parte(msg, 0), verbo));
        return AgregaTerminada(errores);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        AgregaError(errores, numero::Integridad, "23000", 547,
                    QStringLiteral("The %1 statement conflicted with the FOREIGN KEY constraint.").arg(verbo));
        return AgregaTerminada(errores);
    case SQLITE_CONSTRAINT_CHECK:
        // section(": ", 1) keeps everything after the first ": ". "CHECK constraint failed:
        // CK_Precio" therefore names "CK_Precio".
        AgregaError(errores, numero::Integridad, "23000", 547,
                    QStringLiteral("The %1 statement conflicted with the CHECK constraint \"%2\".")
                        .arg(verbo, msg.section(QLatin1String(": "), 1)));
        return AgregaTerminada(errores);
    default: break;
    }
    switch (rc & 0xff) {
    case SQLITE_INTERRUPT:
        // An interrupted statement is reported as ADO's query time-out, with native number 0.
        return AgregaError(errores, numero::TiempoAgotado, "HYT00", 0, QStringLiteral("Query timeout expired"));
    case SQLITE_BUSY:
        // The engine waited for the lock up to the command's time-out (motor_sqlite.cpp).
        return AgregaError(errores, numero::TiempoAgotado, "HYT00", nativo::EsperaBloqueo,
                           QStringLiteral("Lock request time out period exceeded. Another connection held a lock on %1.")
                               .arg(Nombra(archivos.isEmpty() ? ArchivosDe(db) : archivos)));
    // A table lock held inside the same connection gives the lock time-out too, but names no
    // files.
    case SQLITE_LOCKED:
        return AgregaError(errores, numero::TiempoAgotado, "HYT00", nativo::EsperaBloqueo,
                           QStringLiteral("Lock request time out period exceeded."));
    default: break;
    }
    // File failures come before message matching. A damaged or missing file is then never read as
    // a syntax error.
    if (AgregaErrorArchivo(db, rc, errores, archivos)) return;
    if (Objeto(msg, errores)) return;
    // Anything still unrecognized keeps SQLite's text, as a 42000 error with native number 0.
    AgregaError(errores, numero::Sintaxis, "42000", 0, msg);
}

}  // namespace kv::ado::sqlite
