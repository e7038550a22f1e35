#include "platform/ado/sqlite/inserciones_sqlite.h"

#include "platform/ado/sqlite/base_sqlite.h"
#include "platform/ado/sqlite/dialecto.h"

namespace kv::ado::sqlite {

namespace {

// A handful of shapes is all a run writes; past it they are all let go and compiled anew as met.
constexpr int kMaximo = 16;

}  // namespace

sqlite3_stmt* Inserciones::Prepara(sqlite3* db, const QString& sql) {
    // Most statements are not of the shape: they are turned away before they are read.
    if (!sql.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive) ||
        !sql.contains(QLatin1String("VALUES"), Qt::CaseInsensitive))
        return nullptr;
    std::vector<Token> s;
    for (Token& t : Tokeniza(sql))
        if (t.Significativo()) s.push_back(std::move(t));
    size_t i = 0;
    const auto palabra = [&](const char* p) { return i < s.size() && s[i].Es(p); };
    const auto simbolo = [&](const char* p) { return i < s.size() && s[i].EsSimbolo(p); };
    const auto clase = [&](size_t j, Token::Clase c) { return j < s.size() && s[j].clase == c; };

    if (!palabra("INSERT")) return nullptr;
    ++i;
    if (!palabra("INTO")) return nullptr;
    ++i;
    // The table by its own name only: one of an attached database may be gone by the next time.
    if (!clase(i, Token::Clase::Identificador)) return nullptr;
    QString forma = QStringLiteral("INSERT INTO ") + s[i++].texto;
    if (!simbolo("(")) return nullptr;
    ++i;
    forma += QLatin1String(" (");
    for (;;) {
        if (!clase(i, Token::Clase::Identificador)) return nullptr;
        forma += s[i++].texto;
        if (simbolo(")")) break;
        if (!simbolo(",")) return nullptr;
        forma += QLatin1Char(',');
        ++i;
    }
    ++i;
    if (!palabra("VALUES")) return nullptr;
    ++i;
    if (!simbolo("(")) return nullptr;
    ++i;
    QString valores;
    int n = 0;
    for (;;) {
        if ((simbolo("-") || simbolo("+")) && clase(i + 1, Token::Clase::Numero)) {
            valores += s[i].texto + s[i + 1].texto;
            i += 2;
        } else if (clase(i, Token::Clase::Texto) || clase(i, Token::Clase::Numero) || palabra("NULL")) {
            valores += s[i++].texto;
        } else {
            return nullptr;
        }
        ++n;
        if (simbolo(")")) break;
        if (!simbolo(",")) return nullptr;
        valores += QLatin1Char(',');
        ++i;
    }
    ++i;
    if (simbolo(";")) ++i;
    if (i != s.size()) return nullptr;
    forma += QLatin1String(") VALUES (") + QStringLiteral("?,").repeated(n).chopped(1) + QLatin1Char(')');

    // SQLite reads the literals as it would inside the INSERT; the column's affinity then
    // applies to each value as it would to the literal.
    SentenciaSQLite leidos;
    const QByteArray select = (QStringLiteral("SELECT ") + valores).toUtf8();
    if (PreparaSentencia(db, select.constData(), leidos) != SQLITE_OK || !leidos ||
        sqlite3_column_count(leidos.get()) != n || sqlite3_step(leidos.get()) != SQLITE_ROW)
        return nullptr;
    const QByteArray clave = forma.toUtf8();
    sqlite3_stmt* st = compiladas_.value(clave);
    if (!st) {
        if (compiladas_.size() >= kMaximo) Suelta();
        SentenciaSQLite nueva;
        // It does not compile as it stands (no such table, more values than columns...):
        // the caller compiles the statement as written and tells its error.
        if (PreparaSentencia(db, clave.constData(), nueva) != SQLITE_OK || !nueva) return nullptr;
        st = nueva.release();
        compiladas_.insert(clave, st);
    }
    for (int c = 0; c < n; ++c) sqlite3_bind_value(st, c + 1, sqlite3_column_value(leidos.get(), c));
    return st;
}

void Inserciones::Devuelve(sqlite3_stmt* st) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

void Inserciones::Suelta() {
    for (sqlite3_stmt* st : std::as_const(compiladas_)) sqlite3_finalize(st);
    compiladas_.clear();
}

}  // namespace kv::ado::sqlite
