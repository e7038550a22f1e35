/*
 * Scans SQL text one character at a time for literals between apostrophes, and the masking and
 * error helpers build on that scan. OcultaLiterales masks the inside of each literal, so a search
 * on the masked copy gives positions that are valid in the original text. CierreParentesis only
 * counts nesting and treats every parenthesis alike, including those inside literals.
 */
#include "data/texto_sql.h"

#include "platform/basic/error_vb.h"

namespace kv::oracle {

namespace {
const QChar kApostrofo(u'\'');
const QChar kRelleno(0xE000);  // private use: never a letter, digit, blank or sign
}  // namespace

void FallaArgumentoInvalido() {
    throw ErrorVB(errores::LlamadaInvalida,
                  QStringLiteral("Llamada a procedimiento o argumento no válidos"));
}

std::vector<LiteralSql> LiteralesSql(const QString& texto, bool estricto) {
    std::vector<LiteralSql> literales;
    const int largo = static_cast<int>(texto.size());
    int i = 0;
    while (i < largo) {
        if (texto[i] != kApostrofo) {
            ++i;
            continue;
        }
        const int inicio = i++;
        bool cerrado = false;
        while (i < largo) {
            if (texto[i] == kApostrofo) {
                // A doubled apostrophe is an escaped one inside the literal: both are skipped and
                // the scan goes on.
                if (i + 1 < largo && texto[i + 1] == kApostrofo) {
                    i += 2;
                    continue;
                }
                cerrado = true;
                break;
            }
            ++i;
        }
        if (!cerrado) {
            if (estricto) FallaArgumentoInvalido();
            literales.push_back({inicio, largo});
            break;
        }
        literales.push_back({inicio, i});
        // The scan resumes after the closing apostrophe; for example, "'it''s' x" gives one
        // literal from 0 to 6.
        ++i;
    }
    return literales;
}

QRegularExpression PalabraSql(const QString& patron) {
    // The lookbehind refuses a match preceded by a word character, @, # or $, so SELECT is not
    // found inside @SELECT or XSELECT.
    return QRegularExpression(QStringLiteral("(?<![\\w@#$])") + patron,
                              QRegularExpression::CaseInsensitiveOption);
}

qsizetype CierreParentesis(const QString& texto, qsizetype abre, std::vector<qsizetype>* comas) {
    int nivel = 0;
    for (qsizetype i = abre; i < texto.size(); ++i) {
        if (texto[i] == u'(') {
            ++nivel;
        } else if (texto[i] == u')') {
            // The parenthesis at abre brings the level to 1, so only commas directly inside it are
            // recorded.
            if (--nivel == 0) return i;
        } else if (comas && texto[i] == u',' && nivel == 1) {
            comas->push_back(i);
        }
    }
    return -1;
}

QString OcultaLiterales(const QString& texto) {
    QString oculto = texto;
    for (const LiteralSql& l : LiteralesSql(texto, false)) {
        // Only the inside is masked, from inicio+1 up to fin exclusive; for an open literal fin is
        // the length, so everything after its apostrophe is masked.
        for (int i = l.inicio + 1; i < l.fin; ++i) oculto[i] = kRelleno;
    }
    return oculto;
}

}  // namespace kv::oracle
