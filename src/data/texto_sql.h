#pragma once
// Reading SQL text without parsing it: where its string literals lie, whole words and
// parentheses. The Oracle rewrite and the script runner work on statement text and must never
// change what the user typed between apostrophes.
#include <QRegularExpression>
#include <QString>
#include <vector>

namespace kv::oracle {

// One literal: the positions of its two apostrophes (`fin` is the length of the text for
// a literal left open).
struct LiteralSql {
    int inicio = 0;
    int fin = 0;
};

// The literals of `texto` in order; a doubled apostrophe inside one is part of it. An
// apostrophe left open raises error 5 when `estricto`, otherwise its literal runs to the end.
std::vector<LiteralSql> LiteralesSql(const QString& texto, bool estricto);

// The text with the inside of every literal replaced by a character that no SQL word or
// sign can match; the apostrophes and the length stay, so positions hold on the original.
QString OcultaLiterales(const QString& texto);

// A case-insensitive pattern that starts only at the start of a word (`patron` says how the
// word ends).
QRegularExpression PalabraSql(const QString& patron);
// What may not follow a whole word.
inline constexpr const char* kFinPalabraSql = "(?![\\w@#$])";

// The position of the parenthesis that closes the one at `abre`, or -1; the position of each
// comma at the first level in between is added to `comas` when given.
qsizetype CierreParentesis(const QString& texto, qsizetype abre, std::vector<qsizetype>* comas = nullptr);

// Error 5, as the runtime raised it for an argument out of its domain.
[[noreturn]] void FallaArgumentoInvalido();

}  // namespace kv::oracle
