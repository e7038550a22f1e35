#pragma once
// The export of one query's result to a formatted worksheet: title rows, a header row, one
// zebra-striped row per record with number formats by field type, and a bold totals row
// under the columns asked for. The workbook is saved under the given .xlsx path, shown in
// print preview, or left open for the user when no path is given.
//
// The export goes on past a failing cell or format and reports nothing to its caller, so a
// batch of workbooks is not stopped by one bad value; only a workbook that could not be saved
// is told to the user.
#include <QList>
#include <QString>
#include <QStringList>

namespace kv {
class AvanceControl;
class DB_Dll;
class Dialogos;
namespace excel {
class Aplicacion;
}

namespace ModExportarExcel {

// What became of one export.
enum class Resultado {
    Hecho,     // saved (or previewed, or shown)
    SinFilas,  // the query gave no rows: no workbook, and nothing was told
    Fallo,     // already told: the query the database refused (its error dialog), or the file
               // that could not be saved (a box with the cause)
};

// Writes the result of `SQL` on `db` (skipping fields named exactly "ID"). `CamposTotal` is
// empty or field names separated by "," whose columns get a =SUM(...) in the row after the last
// record. Progress goes to the sink `Progreso` when given (which also lets the window breathe),
// else to the progress sign with its cancel button. A file that cannot be saved is told through
// `dialogos`.
Resultado ExportarExcelPorRS(DB_Dll& db, Dialogos& dialogos, const QString& SQL, bool VistaPrevia, const QString& Titulo,
                        const QString& Subtitulo, const QString& Archivo, AvanceControl* Progreso,
                        const QString& CamposTotal);

// Starts a hidden application with a new workbook of `Hojas` sheets (0 means 2).
void CrearLibroExcel(int& Hojas);

// Title, subtitle and header rows on the active sheet, and the column widths; leaves the
// header row's number in the module's current row. `nombres` and `anchos` have an unused
// entry 0, as NumColumnas = n + 1 counts it.
void EscribirEncabezadoExcel(int NumColumnas, const QStringList& nombres, const QList<int>& anchos);

// "A" for 0 ... "AZ" for 51; the empty text beyond.
QString LetraColumna(int Indice);

// The application of the export in progress (tests and the benchmark look at it); nullptr
// between exports.
excel::Aplicacion* ExcelActual();

}  // namespace ModExportarExcel
}  // namespace kv
