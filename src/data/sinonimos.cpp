#include "data/sinonimos.h"

#include "data/texto_sql.h"

#include <array>

namespace kv {

namespace {

const QString kMarca = QStringLiteral("@Admin_");

struct Sinonimo {
    const char* objeto;
    const char* sinonimo;
};

// In the order in which they are processed.
constexpr std::array<Sinonimo, 7> kSinonimos{{
    {"MA_CUENTAS", "SS_MA_CUENTAS"},
    {"V_TA_DEPOSITO", "SS_V_TA_DEPOSITO"},
    {"MV_ASIENTOS", "SS_MV_ASIENTOS"},
    {"V_TA_FAMILIAS", "SS_V_TA_FAMILIAS"},
    {"V_TA_CAJAS", "SS_V_TA_CAJAS"},
    {"AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO"},
    {"AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO"},
}};

bool EsLetraDeNombre(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '@' || c == '#' || c == '$'; }

// Whether the name that starts at `inicio` is one of this company's own: unqualified or
// qualified by dbo only. A name qualified by a database (DEST.dbo.T, DEST..T), and so also by
// a server, points to another company, whose synonym views this user may not have.
bool NombrePropio(const QString& s, qsizetype inicio) {
    qsizetype j = inicio;
    if (j > 0 && (s[j - 1] == '[' || s[j - 1] == '"')) --j;  // the name's own delimiter
    int partes = 0;
    QStringView esquema;
    while (j > 0 && s[j - 1] == '.') {
        --j;
        const qsizetype fin = j;
        if (j > 0 && (s[j - 1] == ']' || s[j - 1] == '"')) {
            const QChar abre = s[j - 1] == ']' ? QChar('[') : QChar('"');
            --j;
            while (j > 0 && s[j - 1] != abre) --j;
            if (j > 0) --j;
        } else {
            while (j > 0 && EsLetraDeNombre(s[j - 1])) --j;
        }
        if (++partes == 1) esquema = QStringView(s).mid(j, fin - j);
    }
    if (partes == 0) return true;
    if (partes > 1) return false;
    if (esquema.startsWith('[') || esquema.startsWith('"')) esquema = esquema.mid(1, esquema.size() - 2);
    return esquema.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
}

// Maps every whole identifier outside string literals through the table. A name written
// behind the marker is one identifier with it ("@Admin_MA_CUENTAS"), so it is never mapped.
QString MapeaIdentificadores(const QString& s) {
    QString r;
    r.reserve(s.size() + 16);
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == '\'') {
            const qsizetype inicio = i++;
            while (i < s.size()) {
                if (s[i] == '\'') {
                    if (i + 1 < s.size() && s[i + 1] == '\'') { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            r += QStringView(s).mid(inicio, i - inicio);
            continue;
        }
        if (EsLetraDeNombre(c)) {
            const qsizetype inicio = i;
            while (i < s.size() && EsLetraDeNombre(s[i])) ++i;
            const QStringView nombre = QStringView(s).mid(inicio, i - inicio);
            bool mapeado = false;
            for (const Sinonimo& m : kSinonimos) {
                if (nombre.compare(QLatin1String(m.objeto), Qt::CaseInsensitive) == 0) {
                    mapeado = NombrePropio(s, inicio);
                    if (mapeado) r += QLatin1String(m.sinonimo);
                    break;
                }
            }
            if (!mapeado) r += nombre;
            continue;
        }
        r += c;
        ++i;
    }
    return r;
}

// Replaces `buscado` (any case) only where it stands outside string literals: a marker or a
// name typed inside quoted text is the user's data and goes to the server as typed.
QString ReemplazaFueraDeLiterales(const QString& sentencia, const QString& buscado, const QString& puesto) {
    const QString oculto = oracle::OcultaLiterales(sentencia);
    QString r;
    r.reserve(sentencia.size());
    qsizetype desde = 0;
    for (qsizetype i = oculto.indexOf(buscado, 0, Qt::CaseInsensitive); i >= 0;
         i = oculto.indexOf(buscado, desde, Qt::CaseInsensitive)) {
        r += QStringView(sentencia).mid(desde, i - desde);
        r += puesto;
        desde = i + buscado.size();
    }
    r += QStringView(sentencia).mid(desde);
    return r;
}

}  // namespace

QString QuitaMarcaAdmin(const QString& sentencia) { return ReemplazaFueraDeLiterales(sentencia, kMarca, QString()); }

QString SinonimosConfidenciales(const QString& sentencia, bool esAdmin, bool ssConfidencialidad) {
    if (esAdmin) return QuitaMarcaAdmin(sentencia);
    if (sentencia.contains(QLatin1String("MV_ASIENTOS"), Qt::CaseInsensitive) && !ssConfidencialidad)
        return QuitaMarcaAdmin(sentencia);
    QString r = MapeaIdentificadores(sentencia);
    // A statement that asks for any real object reads the real accounts table everywhere.
    if (r.contains(kMarca, Qt::CaseInsensitive)) {
        r = ReemplazaFueraDeLiterales(r, QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
        r = ReemplazaFueraDeLiterales(r, QStringLiteral("SS_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
    }
    return QuitaMarcaAdmin(r);
}

}  // namespace kv
