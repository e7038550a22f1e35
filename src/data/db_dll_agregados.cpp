// Largest and smallest values of a column, and the text functions for table, object and file
// names.
#include "data/db_dll.h"

#include "data/sentencias_consulta.h"
#include "platform/basic/conversiones.h"
#include "platform/utilidades/utilidades.h"

namespace kv {

namespace {

constexpr int kTipoFecha = 7;

// The one column of an aggregate statement, read straight on the connection: no synonym
// mapping, no Oracle rewrite, and an error reaches the caller. An aggregate over no rows
// gives one row holding Null, which counts as no value at all.
std::optional<QString> ValorAgregado(ado::Connection& cnn, const QString& sql, const QString& columna) {
    ado::Recordset rs;
    rs.Open(sql, &cnn, 0, 1, -1);
    std::optional<QString> valor;
    if (!rs.BOF() && !rs.EOF_()) {
        const Valor v = rs[columna];
        if (!v.EsNulo() && !v.EsVacio()) valor = Util().NzTexto(v);
    }
    rs.Close();
    return valor;
}

Valor NumeroOVacio(const std::optional<QString>& texto) {
    if (!texto) return {};
    return Val(*texto);
}

}  // namespace

Valor DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const Valor& Tipo,
                          QString* Condicion) {
    QString condicion = Condicion ? *Condicion : QString();
    std::optional<QString> mayor;
    // The article codes of the suite may begin with zeros that sort them above the real
    // last code: those are left out and the look-up asked once more. A column other than
    // the article code is not narrowed by that condition, so one more look-up is the limit.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
        if (!condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + condicion.trimmed();
        mayor = ValorAgregado(gCnn, sql, QStringLiteral("MAYOR"));
        const bool articulos = QueTabla.compare(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0;
        if (vuelta > 0 || !articulos || !mayor || !mayor->trimmed().startsWith(QLatin1Char('0'))) break;
        const QString excluye = QStringLiteral("substring(ltrim(idarticulo),1,1)<>'0'");
        condicion = condicion.trimmed().isEmpty() ? QStringLiteral(" ") + excluye : condicion + QStringLiteral(" and ") + excluye;
        if (Condicion) *Condicion = condicion;
    }
    if (!mayor) return {};
    if (CodigoTipoConsulta(Tipo) == kTipoFecha) return *mayor;
    return Val(*mayor);
}

Valor DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const Valor&,
                          const QString& Condicion) {
    QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla +
                  QStringLiteral("  with(nolock) ");
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion.trimmed();
    return NumeroOVacio(ValorAgregado(gCnn, sql, QStringLiteral("MENOR")));
}

Valor DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const Valor&,
                                const QString& Condicion) {
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion;
    return NumeroOVacio(ValorAgregado(gCnn, sql, QStringLiteral("MAYOR")));
}

// ---------------------------------------------------------------- object names

QString DB_Dll::stSTF(QString& rsName, bool rnPart) {
    const qsizetype puntos = rsName.count(QLatin1Char('.'));
    if (puntos == 0) return rsName;
    if (puntos == 1) {
        const qsizetype p = rsName.indexOf(QLatin1Char('.'));
        return rnPart ? rsName.mid(p + 1) : rsName.left(p);
    }
    return StripOwner(rsName);
}

QString DB_Dll::AddBrackets(const QString& rObjName) {
    if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
        return QLatin1Char('[') + rObjName + QLatin1Char(']');
    return rObjName;
}

QString DB_Dll::StripConnect(const QString& rsTblName) {
    const qsizetype p = rsTblName.indexOf(QLatin1String("->"));
    if (p < 0) return rsTblName;
    // The character before the arrow is a separator; a name that begins with the arrow has
    // nothing before it.
    return rsTblName.left(std::max<qsizetype>(p - 1, 0));
}

QString DB_Dll::StripBrackets(const QString& rsObjName) {
    if (!rsObjName.startsWith(QLatin1Char('['))) return rsObjName;
    return rsObjName.mid(1, std::max<qsizetype>(rsObjName.size() - 2, 0));
}

QString DB_Dll::StripOwner(QString& rsTblName) {
    const qsizetype p = rsTblName.indexOf(QLatin1Char('.'));
    if (p >= 0) rsTblName = rsTblName.mid(p + 1);
    return rsTblName;
}

QString DB_Dll::StripFileName(const QString& rsFileName) {
    const qsizetype p = rsFileName.lastIndexOf(QLatin1Char('\\'));
    return p < 0 ? QString() : rsFileName.left(p);
}

}  // namespace kv
