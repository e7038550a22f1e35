#pragma once
// SQL Server's dialect turned into SQLite's, on tokens, never inside string literals. Every
// script the embedded engine runs is split by LeeScript, and each of its statements passes
// through Traduce just before it runs.
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kv::ado::sqlite {

struct Token {
    enum class Clase { Espacio, Comentario, Identificador, Texto, Numero, Simbolo };
    Clase clase = Clase::Simbolo;
    QString texto;  // as written ('..' quotes and [..] brackets included)

    bool Es(const char* palabra) const;  // identifier equal to the word, ignoring case
    bool EsSimbolo(const char* s) const { return clase == Clase::Simbolo && texto == QLatin1String(s); }
    bool Significativo() const { return clase != Clase::Espacio && clase != Clase::Comentario; }
    QString Nombre() const;  // identifier without brackets or quotes
};

std::vector<Token> Tokeniza(const QString& sql);
QString Une(const std::vector<Token>& tokens);
// "$5.25", SQL Server's money written as such, as SQLite reads it: CAST(5.25 AS MONEY).
std::vector<Token> MonedasEscritas(std::vector<Token> t);

// Classes of operands that decide "+" (text or number), "/" (whole or exact division), a
// quoted day-first date (a date, or a text kept as written) and the type of a computed
// column (SQL Server's MONEY survives sums and is kept at four decimals; SQLite only has REAL).
namespace clase {
constexpr int Desconocida = -1, Numero = 0, Texto = 1, Entero = 2, Moneda = 3, Fecha = 4;
}

// What the engine needs to know about the database while translating.
struct ContextoDialecto {
    // The SQLite schema that a database name of SQL Server reaches ("" for the open
    // database itself, the attached name for another; the engine attaches it on demand).
    // A null QString when no such database exists: the name is left as written.
    std::function<QString(const QString& base)> esquemaDeBase;
    // The class (below) of a column of one of the tables, from its declared type.
    std::function<int(const QStringList& tablas, const QString& columna)> claseColumna;
    // The declared length of a text column of one of the tables (0: not known).
    std::function<int(const QStringList& tablas, const QString& columna)> largoColumna;
    // The declared type of a column of one of the tables as the schema writes it ("BIGINT");
    // empty when not known.
    std::function<QString(const QStringList& tablas, const QString& columna)> declaradoColumna;
    // The columns of a table in their order, each with its declared type as the schema writes
    // it ("INT", "DECIMAL(19,4)"); none when the table is not known.
    std::function<std::vector<std::pair<QString, QString>>(const QString& tabla)> columnasTabla;
    // The value of @@TRANCOUNT, @@ROWCOUNT, @@ERROR or @@IDENTITY (upper case) as a number
    // written in SQL (or NULL); a null QString for any other.
    std::function<QString(const QString& nombre)> variableGlobal;
    // The identity column of a table and its declared type ("INT IDENTITY(1,1)"); empty when it
    // has none. Asked of every INSERT and UPDATE, so answered from what the catalogue keeps;
    // without it, the identity is looked for among columnasTabla's.
    std::function<std::pair<QString, QString>(const QString& tabla)> identidadTabla;
    // Whether SET IDENTITY_INSERT is ON for the table (its name's last part).
    std::function<bool(const QString& tabla)> insercionIdentidad;
};

// What the translation tells about the columns a statement returns, for the columns that
// SQLite gives without a declared type (expressions): their class, by position up to the
// first "*" and by name, and the tables whose columns a "*" brings.
struct ClasesResultado {
    std::vector<int> porPosicion;
    QHash<QString, int> porNombre;  // upper-case name
    QStringList estrellas;
    // The class of column i named `nombre`; `deTabla` gives the class of a table's column.
    int Clase(int i, const QString& nombre,
              const std::function<int(const QString& tabla, const QString& columna)>& deTabla) const;
};

// A statement that the dialect refuses, with SQL Server's error: thrown by the translation,
// read by whoever runs the statement.
struct Rechazo : std::exception {
    Rechazo() = default;
    Rechazo(qint64 n, QString t, bool corriendo = false)
        : nativo(n), texto(std::move(t)), alCorrer(corriendo), texto_(texto.toStdString()) {}

    qint64 nativo = 0;
    QString texto;
    // Raised by SQL Server when the statement runs (a value that does not convert to its column),
    // not while it compiles the batch: the statements before it have run.
    bool alCorrer = false;

    const char* what() const noexcept override { return texto_.c_str(); }

private:
    std::string texto_;
};

// SQL Server's limits on nesting, enforced before anything of a batch runs: deeper
// parentheses than any statement needs (every rule walks them), CASE inside CASE as the
// server allows, and blocks of IF and BEGIN...END.
inline constexpr int kMaxParentesis = 256;
inline constexpr int kMaxCasos = 10;
inline constexpr int kMaxBloques = 32;
// SQL Server's error for the first limit of parentheses or CASE the tokens pass, if any.
std::optional<Rechazo> AnidamientoExcesivo(const std::vector<Token>& tokens);

// One statement of a script, as written; translated (sql, clases, destino) only when it is
// about to run, against the catalogue as it stands then.
struct Sentencia {
    enum class Clase { Normal, Inicia, Confirma, Deshace, Omitida, Si, Bloque, Procedimiento, Rechazada, Opcion };
    Clase clase = Clase::Normal;
    QString original;      // the statement as written (Si: its condition), for error texts
    std::vector<Token> tokens;  // ... and its tokens, for the translation
    QString sql;           // Normal: SQLite text (a SELECT ... INTO: the SELECT alone); Procedimiento: its
                           // name; Opcion: the SET option the engine keeps (XACT_ABORT, IDENTITY_INSERT)
    bool activa = false;   // Opcion: ON
    ClasesResultado clases;         // Normal: of the rows it returns
    QString destino;       // SELECT ... INTO: the table to make (as SQLite names it), filled by the SELECT;
                           // Opcion IDENTITY_INSERT: its table (the name's last part)
    bool temporal = false;          // ... in the connection's temporary schema (a #name)
    std::vector<Sentencia> cuerpo;  // Si: what runs when the condition holds; Bloque: its statements
    std::vector<Sentencia> sino;    // Si: what runs otherwise (ELSE)
    Rechazo rechazo;                // Rechazada: why
};

// Splits a script into statements (without ';', GO lines, IF ... ELSE, BEGIN ... END blocks)
// without translating them. A script that SQL Server would not compile (nested too deeply,
// an ELSE without IF, a form this engine refuses) comes back as one Rechazada statement, so
// nothing of it runs.
std::vector<Sentencia> LeeScript(const QString& sql);
// Translates a Normal statement or a Si's condition in place, just before it runs; throws
// Rechazo.
void Traduce(Sentencia& s, const ContextoDialecto& contexto);
// Translates one statement (exposed for the tests of single rules); the classes of its
// computed columns go into `clases` when given. Throws Rechazo.
QString TraduceSentencia(const QString& sql, const ContextoDialecto& contexto,
                         ClasesResultado* clases = nullptr, QString* destino = nullptr, bool* temporal = nullptr);

// The columns of a SELECT (in either dialect; a CREATE VIEW's text is read from its SELECT)
// with the class of each: how the catalogue learns the types of a view's computed columns.
struct ColumnaSelect {
    QString nombre;   // empty for an expression without alias
    int clase = clase::Desconocida;
    bool esEstrella = false;
    QStringList tablas;  // "*": the tables whose columns it brings
};
std::vector<ColumnaSelect> ColumnasDeSelect(const QString& sql, const ContextoDialecto& contexto);

}  // namespace kv::ado::sqlite
