#pragma once
// SQL Server's dialect turned into SQLite's, on tokens, never inside string literals. Every
// statement the embedded engine runs passes through TraduceScript first.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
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

// Classes of operands that decide "+" (text or number), "/" (whole or exact division), a
// quoted day-first date (a date, or a text kept as written) and the type of a computed
// column (SQL Server's MONEY survives sums; SQLite only has REAL).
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

struct Sentencia {
    enum class Clase { Normal, Inicia, Confirma, Deshace, Omitida, Si, Procedimiento };
    Clase clase = Clase::Normal;
    QString sql;           // SQLite text (Normal, Si's condition as SELECT EXISTS(...))
    QString original;      // the statement as written, for error texts
    bool negada = false;   // IF NOT EXISTS
    std::vector<Sentencia> cuerpo;  // the statement an IF runs
    ClasesResultado clases;         // Normal: of the rows it returns
};

// Splits a script (statements without ';', GO lines) and translates each statement.
std::vector<Sentencia> TraduceScript(const QString& sql, const ContextoDialecto& contexto);
// Translates one statement's tokens in place (exposed for the tests of single rules); the
// classes of its computed columns go into `clases` when given.
QString TraduceSentencia(const QString& sql, const ContextoDialecto& contexto,
                         ClasesResultado* clases = nullptr);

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
