// Table and column checks through the connection's catalogue, and adding a column.
#include "data/db_dll.h"

#include "data/oracle_dicc.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/pasos.h"

namespace kv {

namespace {

// Walks a schema rowset for the first row whose column `columna` equals `nombre`, both
// trimmed, ignoring case.
bool BuscaEnEsquema(ado::Recordset& rs, const char* columna, const QString& nombre) {
    // The key is trimmed once and each row's value is trimmed and compared ignoring case, so "
    // clientes" matches "CLIENTES". The walk starts at the rowset's current row, not its first.
    const QString buscado = nombre.trimmed();
    for (; !rs.EOF_(); rs.MoveNext())
        if (TextoCanonico(rs[QLatin1String(columna)]).trimmed().compare(buscado, Qt::CaseInsensitive) == 0)
            return true;
    // When no row matches, the rowset is left at its end.
    return false;
}

}  // namespace

// The table catalogue is searched by TABLE_NAME. The result is false when the rowset is closed,
// empty, or a step fails; a failure goes to TratamientoErrores as "VerificaCampos".
bool DB_Dll::ExisteTablaDB(const QString& Tabla) {
    bool existe = false;
    std::shared_ptr<ado::Recordset> rs;
    EjecutaPasos(
        {
            [&] { rs = gCnn.OpenSchema(ado::adSchemaTables); },
            [&] {
                // BOF and EOF both true means the rowset has no rows, so the search is skipped.
                if (rs->State() == ado::adStateOpen && !(rs->BOF() && rs->EOF_()))
                    existe = BuscaEnEsquema(*rs, "TABLE_NAME", Tabla);
            },
        },
        [&](const ErrorVB& e) { return TratamientoErrores(e, std::nullopt, QStringLiteral("VerificaCampos")); });
    return existe;
}

// The column catalogue is narrowed by catalogue gDBName and table Tabla, with schema and column
// left empty, and its rows are searched by COLUMN_NAME.
bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo) {
    // The catalogue of an Oracle connection is not asked: every column counts as present.
    if (oracle::EsConexionOracle(gDB().gCnn.Provider())) return true;
    bool existe = false;
    std::shared_ptr<ado::Recordset> rs;
    EjecutaPasos(
        {
            [&] { rs = gCnn.OpenSchema(ado::adSchemaColumns, {gDBName, QString(), Tabla, QString()}); },
            [&] {
                if (rs->State() == ado::adStateOpen) existe = BuscaEnEsquema(*rs, "COLUMN_NAME", Campo);
            },
        },
        [&](const ErrorVB& e) { return TratamientoErrores(e, std::nullopt, QStringLiteral("VerificaCampos")); });
    return existe;
}

// Builds, for example, Tabla "Clientes", Campo "Saldo", Tipo "money", no nulls, default 0 into
// "ALTER TABLE dbo.Clientes ADD Saldo money Not Null  CONSTRAINT DF_Clientes_Saldo DEFAULT (0)".
// Only the constraint name uses the trimmed names.
void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const std::optional<Valor>& ValorDefault) {
    EjecutaPasos({[&] {
                     QString sql = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo +
                                   QStringLiteral(" ") + Tipo +
                                   (PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null "));
                     // The default is written as given: a text default brings its own quotes.
                     if (ValorDefault)
                         sql += QStringLiteral(" CONSTRAINT DF_") + Tabla.trimmed() + QStringLiteral("_") +
                                Campo.trimmed() + QStringLiteral(" DEFAULT (") + TextoCanonico(*ValorDefault) +
                                QStringLiteral(")");
                     // The affected-row count is required by the overload and then discarded.
                     long afectados = 0;
                     EjecutaConsultaSQL(sql, afectados);
                 }},
                 [&](const ErrorVB& e) { return TratamientoErrores(e, std::nullopt, QStringLiteral("errAddField")); });
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                        bool PermiteNulos, const std::optional<Valor>& ValorDefault) {
    // The column is added only when the table exists, the column is absent and Agregar is set. On
    // Oracle, ExisteCampoDB is always true, so nothing is added.
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    // True whatever happened, including failures already shown in the dialog.
    return true;
}

}  // namespace kv
