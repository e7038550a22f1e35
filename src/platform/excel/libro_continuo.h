#pragma once
// A workbook written to its file as it is filled, row after row, for exports of whole books:
// its memory stays the same whatever the number of rows (libxlsxwriter's constant-memory
// mode), where the workbook model (excel.h) holds every cell until it is saved. The model
// remains for sheets that are shown, previewed or changed after they are written.
//
// Rows and columns are 1-based, as in the model, and each cell comes with its whole Formato
// (the sheet's font size stands for a size of 0). Rows go in ascending order and the cells of
// a row in any order; a cell of a row already left is refused, and the file is then not
// written. The widths of auto-fitted columns come from the longest text shown so far in each
// column, measured as each cell is written, exactly as the model measures its cells.
#include "platform/excel/excel.h"

#include <memory>

namespace kv::excel {

class LibroContinuo {
public:
    // `hojas` sheets named as a new workbook names them ("Hoja1", ...); the rows go to the
    // first. `tamanoFuente` is the sheet's font size.
    explicit LibroContinuo(const QString& ruta, int hojas = 1, double tamanoFuente = 11);
    // Without Cierra nothing is left under `ruta`, and a file already there stays as it was.
    ~LibroContinuo();
    LibroContinuo(const LibroContinuo&) = delete;
    LibroContinuo& operator=(const LibroContinuo&) = delete;

    // False once the file could not be started or a cell was refused; the reason in Error().
    bool Bien() const;
    QString Error() const;

    void Escribe(int fila, int columna, const Contenido& valor, const Formato& formato = {});
    // A formula is stored with the value it gives, which the caller knows: the rows it adds
    // up are no longer held here.
    void EscribeFormula(int fila, int columna, const QString& formula, double valor, const Formato& formato = {});

    // Columns, at any time before Cierra. A fixed width ends the column's auto-fit, and
    // auto-fit a fixed width, as in the model; the format is that of the column's empty cells.
    void ColumnWidth(int columna, double ancho);
    void FormatoColumna(int columna, const Formato& formato);
    // Fits the columns from `desde` to `hasta` (the last written one at most, as the model's
    // EntireColumnAutoFit) to everything written in them, before and after this call.
    void AutoAjusta(int desde, int hasta);

    int UltimaFila() const;  // the last row written to; 0 before any
    int UltimaColumna() const;

    // Writes the columns, closes the workbook and puts it in place of any file of the same
    // name. False, with the reason in `error`, when it could not be written whole.
    bool Cierra(QString* error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace kv::excel
