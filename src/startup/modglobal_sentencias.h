#pragma once
// Rows written without recordsets: a field list of column names and SQL literals, filled
// one field at a time and turned into an INSERT or UPDATE statement; the TOP rewrite for
// Oracle; the reading of a yes/no text; the fixed date and time patterns.
#include <QString>
#include <QStringList>
#include <vector>

namespace kv {
class DB_Dll;
}

namespace kv::ModGlobal {

struct CampoSQL {
    QString Campo;  // column name
    QString Valor;  // the value as an SQL literal, ready for a statement
    bool operator==(const CampoSQL&) const = default;
};

// The shared field list that AgregaCampo fills.
extern std::vector<CampoSQL> gCampos;

// Adds a field to gCampos (starting a new list when `nuevo` is set or the list is empty).
// The value is written by DB_Dll::SQLValue with `tipo`; a value reading "NULL" in any case
// becomes the bare word Null.
void AgregaCampo(const QString& campo, const QString& valor, const QString& tipo, bool nuevo);
// The same for a statement's own list, the value written by `db`; always adds.
void AgregaCampo(std::vector<CampoSQL>& campos, DB_Dll& db, const QString& campo, const QString& valor,
                 const QString& tipo);

// Appends an UPDATE (esUpdate) or INSERT statement of `campos` to `sentencias`, followed by
// an empty element. A condition without the word WHERE gets " WHERE " in front, written
// back. Unless `conservar`, `campos` becomes a list of one empty pair.
void ArmaSentencia(std::vector<CampoSQL>& campos, QStringList& sentencias, const QString& tabla,
                   bool esUpdate, QString& condicion, bool conservar);

// Appends "(columns) VALUES (literals)" to `sentencia`; `limpiar` empties `campos`.
void ArmaInsert(QString& sentencia, std::vector<CampoSQL>& campos, bool limpiar);

// On an Oracle connection, "TOP n *" of a simple statement becomes " * " with
// " WHERE ROWNUM <= n" at the end, and the one word "len" becomes LENGTH.
QString AdaptaTop(const QString& sentencia);

// A yes/no text: an empty text becomes "0" (written back). With porDefecto only the "no"
// words give False; without it only the "yes" words give True.
bool ConvierteBooleano(QString& texto, bool porDefecto);

// Date and time patterns (QDateTime notation): two-digit day, month and year, 24-hour time.
QString FormatoFechaHora();
QString FormatoFecha();
QString FormatoHora();

}  // namespace kv::ModGlobal
