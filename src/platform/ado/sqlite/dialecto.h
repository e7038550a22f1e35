#pragma once
// SQL Server's dialect turned into SQLite's, on tokens, never inside string literals. Every
// statement the embedded engine runs passes through TraduceScript first.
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

// Classes of operands that decide "+" (text or number) and "/" (whole or exact division).
namespace clase {
constexpr int Desconocida = -1, Numero = 0, Texto = 1, Entero = 2;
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

struct Sentencia {
    enum class Clase { Normal, Inicia, Confirma, Deshace, Omitida, Si, Procedimiento };
    Clase clase = Clase::Normal;
    QString sql;           // SQLite text (Normal, Si's condition as SELECT EXISTS(...))
    QString original;      // the statement as written, for error texts
    bool negada = false;   // IF NOT EXISTS
    std::vector<Sentencia> cuerpo;  // the statement an IF runs
};

// Splits a script (statements without ';', GO lines) and translates each statement.
std::vector<Sentencia> TraduceScript(const QString& sql, const ContextoDialecto& contexto);
// Translates one statement's tokens in place (exposed for the tests of single rules).
QString TraduceSentencia(const QString& sql, const ContextoDialecto& contexto);

}  // namespace kv::ado::sqlite
