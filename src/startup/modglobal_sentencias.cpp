/*
 * Builds INSERT and UPDATE statements from a list of column and SQL-literal pairs, filled either
 * into the shared gCampos or into a caller's own list and then joined by ArmaSentencia or
 * ArmaInsert. It also rewrites TOP for Oracle connections, reads yes/no texts and gives the fixed
 * date and time patterns. The shared list outlives each call, so a caller begins a new statement
 * by passing `nuevo` to the first AgregaCampo.
 */
#include "startup/modglobal_sentencias.h"

#include "data/db_dll.h"
#include "data/oracle_dicc.h"
#include "platform/utilidades/utilidades.h"

namespace kv::ModGlobal {

std::vector<CampoSQL> gCampos;

void AgregaCampo(const QString& campo, const QString& valor, const QString& tipo, bool nuevo) {
    // Only `nuevo` clears the list; otherwise the fields of an earlier statement are still in
    // gCampos.
    if (nuevo) gCampos.clear();
    AgregaCampo(gCampos, gDB(), campo, valor, tipo);
}

void AgregaCampo(std::vector<CampoSQL>& campos, DB_Dll& db, const QString& campo, const QString& valor,
                 const QString& tipo) {
    // SQLValue doubles the apostrophes, so the row stores the text as it was typed.
    campos.push_back({campo, valor.toUpper() == QLatin1String("NULL") ? QStringLiteral("Null") : db.SQLValue(valor, tipo)});
}

namespace {

// Joins one member of every pair, picked by a pointer to member, with `entre` between them: for
// {A,'x'},{B,5} and &CampoSQL::Campo the result is "A,B". An empty list gives an empty text.
QString Une(const std::vector<CampoSQL>& campos, QString CampoSQL::*parte, const QString& entre) {
    QString r;
    for (size_t i = 0; i < campos.size(); ++i) {
        if (i > 0) r += entre;
        r += campos[i].*parte;
    }
    return r;
}

// For {A,'x'},{B,5} this gives "(A,B) VALUES ('x',5)"; an empty list gives "() VALUES ()".
QString ColumnasYValores(const std::vector<CampoSQL>& campos) {
    return QStringLiteral("(") + Une(campos, &CampoSQL::Campo, QStringLiteral(",")) + QStringLiteral(")") +
           QStringLiteral(" VALUES (") + Une(campos, &CampoSQL::Valor, QStringLiteral(",")) + QStringLiteral(")");
}

}  // namespace

void ArmaSentencia(std::vector<CampoSQL>& campos, QStringList& sentencias, const QString& tabla,
                   bool esUpdate, QString& condicion, bool conservar) {
    QString sentencia;
    if (esUpdate) {
        QString lista;
        for (size_t i = 0; i < campos.size(); ++i) {
            if (i > 0) lista += QLatin1Char(',');
            lista += campos[i].Campo + QStringLiteral(" = ") + campos[i].Valor;
        }
        // The word is searched case-insensitively anywhere in the text, so "ID = 3" becomes "
        // WHERE ID = 3" and the caller sees the change, while "where ID = 3" is kept as it is.
        if (!condicion.contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
            condicion = QStringLiteral(" WHERE ") + condicion;
        // For example "UPDATE T SET A = 'x',B = 5  WHERE ID = 3"; the blank before the condition
        // doubles with the one it already carries.
        sentencia = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + lista + QStringLiteral(" ") + condicion;
    } else {
        sentencia = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" ") + ColumnasYValores(campos);
    }
    sentencias.append(sentencia);
    // GActualizarDatoScript skips blank elements, so the empty entry never reaches the server.
    sentencias.append(QString());
    // The list is left holding one default pair, not emptied.
    if (!conservar) campos.assign(1, CampoSQL{});
}

void ArmaInsert(QString& sentencia, std::vector<CampoSQL>& campos, bool limpiar) {
    sentencia += ColumnasYValores(campos);
    if (limpiar) campos.clear();
}

QString AdaptaTop(const QString& sentencia) {
    if (!oracle::EsConexionOracle(gDB().gCnn.Provider())) return sentencia;
    // A text of fewer than two words is a single expression, and only "LEN" (any case) is mapped.
    if (Util().CuentaPalabras(sentencia) < 2)
        return sentencia.toUpper() == QLatin1String("LEN") ? QStringLiteral("LENGTH") : sentencia;
    if (!sentencia.contains(QLatin1String("top "), Qt::CaseInsensitive)) return sentencia;
    const qsizetype p = sentencia.indexOf(QLatin1String("top"), 0, Qt::CaseInsensitive);
    const QString antes = sentencia.left(p);
    const QString resto = sentencia.mid(p + 3);
    const qsizetype estrella = resto.indexOf(QLatin1Char('*'));
    // Only "TOP n *" has a form here; anything else is an argument the rewrite cannot take.
    if (estrella < 0) throw ErrorVB(errores::LlamadaInvalida, QStringLiteral("Llamada a procedimiento o argumento no válido"));
    // Tracing "SELECT TOP 10 * FROM T": antes is "SELECT ", resto " 10 * FROM T", n " 10 " and
    // despues " FROM T", giving "SELECT  *  FROM T WHERE ROWNUM <=  10 ".
    const QString n = resto.left(estrella);
    const QString despues = resto.mid(estrella + 1);
    return antes + QStringLiteral(" * ") + despues + QStringLiteral(" WHERE ROWNUM <= ") + n;
}

// The upper-cased text must match a word exactly, so " SI" with a blank falls to the default. With
// porDefecto, "X" gives true; without it, "X" gives false. An empty text becomes "0", which gives
// false either way.
bool ConvierteBooleano(QString& texto, bool porDefecto) {
    if (texto.isEmpty()) texto = QStringLiteral("0");
    const QString t = texto.toUpper();
    if (porDefecto) {
        for (const char* no : {"FALSE", "FALSO", "0", "NO", "N"})
            if (t == QLatin1String(no)) return false;
        return true;
    }
    for (const char* si : {"TRUE", "VERDADERO", "-1", "1", "SI", "S"})
        if (t == QLatin1String(si)) return true;
    return false;
}

// Every pattern has a two-digit year.
QString FormatoFechaHora() { return QStringLiteral("dd/MM/yy HH:mm"); }
QString FormatoFecha() { return QStringLiteral("dd/MM/yy"); }
QString FormatoHora() { return QStringLiteral("HH:mm"); }

}  // namespace kv::ModGlobal
