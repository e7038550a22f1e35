#pragma once
// Pieces of the embedded engine shared by its files: the error mapping to SQL Server's
// native numbers, the reading of result rows with ADO column types, the catalogue.
#include "platform/ado/motor.h"

#include <QHash>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace kv::ado::sqlite {

// ADO's numbers for the classes of provider error, as SQLOLEDB reports them.
namespace numero {
constexpr qint64 Proveedor = -2147467259;      // &H80004005: connection, general
constexpr qint64 Sintaxis = -2147217900;       // &H80040E14: syntax, unknown column
constexpr qint64 ObjetoInvalido = -2147217865; // &H80040E37: unknown table or view
constexpr qint64 Integridad = -2147217873;     // &H80040E2F: constraint violated
constexpr qint64 Truncado = -2147217833;       // &H80040E57: value too long
constexpr qint64 TiempoAgotado = -2147217871;  // &H80040E31: command time-out
}  // namespace numero

inline constexpr const char* kFuenteSQLite = "Microsoft OLE DB Provider for SQL Server";
// The message a length trigger raises; mapped to 8152.
inline constexpr const char* kMarcaTruncado = "KV_TRUNCADO";

// Adds the SQL Server error that the last failure of the handle stands for. `archivos` are
// the files the failure may concern (empty: the files of the handle's databases).
void AgregaErrorSQLite(sqlite3* db, int rc, const QString& sentencia, Errors& errores,
                       const QStringList& archivos = {});
// When the failure is the file's own (damaged, not a database, unreadable, cannot be opened),
// adds its error naming the file and answers true.
bool AgregaErrorArchivo(sqlite3* db, int rc, Errors& errores, QStringList archivos = {});
void AgregaError(Errors& errores, qint64 numero, const char* estado, qint64 nativo,
                 const QString& texto);

// A prepared statement finalised with its owner, whichever way the function leaves.
struct FinalizaSentencia {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using SentenciaSQLite = std::unique_ptr<sqlite3_stmt, FinalizaSentencia>;
// sqlite3_prepare_v2 into a guard; `resto` as its pzTail.
inline int PreparaSentencia(sqlite3* db, const char* sql, SentenciaSQLite& st, const char** resto = nullptr) {
    sqlite3_stmt* p = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &p, resto);
    st.reset(p);
    return rc;
}

// The declared type of a column, as ADO reports it.
struct TipoDeclarado {
    int tipo = 0;          // 0: not declared (an expression), decided by its values
    qint64 tamano = 0;
    int escala = 0;        // decimals of DECIMAL/NUMERIC
    bool dinero = false;   // MONEY or SMALLMONEY (DECIMAL(19,4) is reported as money too)
};
TipoDeclarado LeeTipoDeclarado(const char* declarado);

// Whether SQLite's name of a result column is a name (a column, an alias), not the text of
// an expression, which SQL Server leaves without a name.
bool NombreSimple(const QString& nombre);

// Steps a prepared statement to its end, materialising its rows. A column without a
// declared type (an expression) takes the ADO type `sugerido` gives for it (0: none, then
// its values decide). Returns the SQLite code of the last step (SQLITE_DONE when all went well).
using TipoSugerido = std::function<int(int columna, const QString& nombre)>;
int LeeFilas(sqlite3_stmt* st, std::shared_ptr<TablaDatos>& tabla, const TipoSugerido& sugerido = {});

// LeeFilas a row at a time: each Lee steps the statement once and adds the row to the table
// (which the caller may empty between rows); the columns' types and sizes grow as LeeFilas's.
class LectorFilas {
public:
    LectorFilas(sqlite3_stmt* st, const TipoSugerido& sugerido = {});
    // SQLite's code of the step: SQLITE_ROW with a row added, SQLITE_DONE at the end.
    int Lee();
    const std::shared_ptr<TablaDatos>& tabla() const { return tabla_; }

private:
    void Termina();  // a column that only held Nulls is a text
    sqlite3_stmt* st_;
    std::vector<TipoDeclarado> tipos_;
    std::shared_ptr<TablaDatos> tabla_;
};

// adSchemaTables (20) and adSchemaColumns (4) over the open database.
bool EsquemaSQLite(sqlite3* db, const QString& catalogo, int esquema, const QStringList& criterios,
                   ResultadoMotor& resultado, Errors& errores);

// Column name (upper case) -> class (dialecto.h) of its declared type and its declared length
// (texts), per table (upper case), of a schema. A view's computed column takes the class of
// its expression.
struct TipoColumna {
    int clase = -1;  // clase::Desconocida
    int largo = 0;
    QString declarado;  // as the schema writes it
    int posicion = 0;   // in its table, from 1
};
using TiposColumnas = QHash<QString, QHash<QString, TipoColumna>>;
// False when the schema's catalogue cannot be read: a statement then knows none of its types.
bool LeeTiposColumnas(sqlite3* db, const QString& esquema, TiposColumnas& tipos);
// The class of a column: in the first of the tables that has it; in none of them, the class
// every table with such a column agrees on (else unknown).
int ClaseEnTipos(const TiposColumnas& tipos, const QStringList& tablas, const QString& columna);
// The declared length of a text column in the first of the tables that has it (0: unknown).
int LargoEnTipos(const TiposColumnas& tipos, const QStringList& tablas, const QString& columna);
// The declared type of a table's column in the first of the tables that has it (empty: unknown).
QString DeclaradoEnTipos(const TiposColumnas& tipos, const QStringList& tablas, const QString& columna);

// Temporary triggers that make the schema's tables store what SQL Server's would: a text
// longer than its declared VARCHAR(n) refused (SQLite would store it whole) and, in the open
// database and the temporary schema, a MONEY or DECIMAL value rounded to its decimals (SQLite
// would keep every digit of the double). Made again after every change of the schema.
int CreaControlesColumnas(sqlite3* db, const QString& esquema);

}  // namespace kv::ado::sqlite
