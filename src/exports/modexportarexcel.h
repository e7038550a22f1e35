#pragma once
// The export of one query's result to a formatted worksheet: title rows, a header row, one
// zebra-striped row per record with number formats by field type, and a bold totals row
// under the columns asked for. The workbook is saved under the given .xlsx path, shown in
// print preview, or left open for the user when no path is given.
//
// The rows are read forward, one at a time. A workbook saved to a file is written as they are
// read (its memory does not grow with the rows) and put in place only when whole; one shown
// or previewed is held in the workbook model, as is one whose file cannot even be begun, so
// that the user can save its rows elsewhere.
//
// The export goes on past a failing cell or format and reports nothing to its caller, so a
// batch of workbooks is not stopped by one bad value; only a workbook that could not be saved,
// or rows that could not all be read, are told to the user.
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
    Fallo,     // already told: the query the database refused (its error dialog), the file
               // that could not be saved or the rows that could not all be read (a box with
               // the cause; no file is left)
};

// Writes the result of `SQL` on `db` (skipping fields named exactly "ID"). `CamposTotal` is
// empty or field names separated by "," whose columns get a =SUM(...) in the row after the last
// record. Progress goes to the sink `Progreso` when given (let to breathe at every row, painted
// every few tens of milliseconds and at the last row), else to the progress sign with its
// cancel button, shown as often. A file that cannot be saved is told through `dialogos`.
Resultado ExportarExcelPorRS(DB_Dll& db, Dialogos& dialogos, const QString& SQL, bool VistaPrevia, const QString& Titulo,
                        const QString& Subtitulo, const QString& Archivo, AvanceControl* Progreso,
                        const QString& CamposTotal);

// Starts a hidden application with a new workbook of `Hojas` sheets (0 means 2), where the
// routines below then write.
void CrearLibroExcel(int& Hojas);

// Title, subtitle and header rows on the sheet of the export in progress, and the column
// widths; leaves the header row's number in the module's current row. `nombres` and `anchos` have an unused
// entry 0, as NumColumnas = n + 1 counts it. `db` is the connection whose server dates the title.
void EscribirEncabezadoExcel(DB_Dll& db, int NumColumnas, const QStringList& nombres, const QList<int>& anchos);

// "A" for 0 ... "AZ" for 51; the empty text beyond.
QString LetraColumna(int Indice);

// The application of the export in progress when its sheet is held in the model (tests look
// at it); nullptr between exports and while a sheet is written to its file.
excel::Aplicacion* ExcelActual();

}  // namespace ModExportarExcel
}  // namespace kv
