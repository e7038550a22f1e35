#pragma once
// INSERT ... VALUES statements that differ only in their values, compiled once per connection.
// A correction writes one line per voucher into a table whose column checks and rounding run
// as triggers: compiling those for every line cost more than the insert itself.
#include <QByteArray>
#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace kv::ado::sqlite {

class Inserciones {
public:
    Inserciones() = default;
    ~Inserciones() { Suelta(); }
    Inserciones(const Inserciones&) = delete;
    Inserciones& operator=(const Inserciones&) = delete;

    // The compiled statement of `sql` with its values bound, when `sql` is a single
    // INSERT INTO table (columns) VALUES (...) whose values are all literals; nullptr otherwise,
    // and then the caller compiles it as any other. The values are read by SQLite itself, so
    // each is exactly the value the literal would be. Hand it back with Devuelve.
    sqlite3_stmt* Prepara(sqlite3* db, const QString& sql);
    // Reset, its values let go, and kept for the next insert of the same shape.
    static void Devuelve(sqlite3_stmt* st);
    // Every statement finalised: before the connection closes or its schema changes.
    void Suelta();

private:
    QHash<QByteArray, sqlite3_stmt*> compiladas_;  // the statement with "?" for its values
};

}  // namespace kv::ado::sqlite
