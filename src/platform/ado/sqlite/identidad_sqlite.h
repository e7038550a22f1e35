#pragma once
// IDENTITY columns numbered as SQL Server numbers them. The translation writes, for every row
// an INSERT adds without naming the identity column, KV_IDENTIDAD(table, column, seed,
// increment, type); the function hands out the numbers. The first number a statement takes
// follows the highest the table holds (the lowest, counting down) and the last this connection
// gave, so a number is never given twice; a table that never held a row starts at its seed.
// SCOPE_IDENTITY() and @@IDENTITY answer the last number of an INSERT that succeeded (a value
// written under IDENTITY_INSERT passes through KV_IDENTIDAD(value) to count as one).
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <optional>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace kv::ado::sqlite {

class Identidades {
public:
    // Registers KV_IDENTIDAD on the handle, bound to this object. Returns SQLite's code.
    int Registra(sqlite3* db);
    // Each statement that runs: the first number it takes is read again from its table.
    void IniciaSentencia() {
        ++sentencia_;
        pendiente_.reset();
    }
    // The statement ended; when it succeeded, its last number is the one SCOPE_IDENTITY gives.
    void TerminaSentencia(bool bien) {
        if (bien && pendiente_) ultima_ = pendiente_;
        pendiente_.reset();
    }
    std::optional<qint64> Ultima() const { return ultima_; }
    // The schema changed: a table of the same name may be another table now.
    void Olvida() { tablas_.clear(); }
    // A new connection: nothing given yet.
    void Reinicia() {
        Olvida();
        ultima_.reset();
        pendiente_.reset();
        insercion_.clear();
    }
    // SET IDENTITY_INSERT: the one table (upper case, "" for none) whose identity takes values written.
    QString& Insercion() { return insercion_; }

private:
    struct Tabla {
        qint64 sentencia = -1;  // the statement whose first number was read from the table
        std::optional<qint64> ultimo;
    };
    static void Siguiente(sqlite3_context* c, int n, sqlite3_value** v);
    static void Escrita(sqlite3_context* c, int n, sqlite3_value** v);

    sqlite3* db_ = nullptr;
    qint64 sentencia_ = 0;
    QHash<QString, Tabla> tablas_;  // upper-case table as the statement names it
    std::optional<qint64> pendiente_, ultima_;
    QString insercion_;
};

}  // namespace kv::ado::sqlite
