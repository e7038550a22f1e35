#pragma once
// What the two writers of .xlsx files share (the workbook model's SaveAs and the workbook
// written as it is filled): the file put in its place only when whole, the spreadsheet's own
// formats made once per format, one cell, one column, and the width of an auto-fitted column.
// Both write in libxlsxwriter's constant-memory mode: rows go out in order, one at a time.
#include "platform/excel/excel.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <unordered_map>
#include <vector>
#include <xlsxwriter.h>

namespace kv::excel::xlsx {

// The spreadsheet's own formats, one per format of the model; `tamanoHoja` stands for a
// format's size 0.
class Formatos {
public:
    Formatos(lxw_workbook* libro, double tamanoHoja) : libro_(libro), tamanoHoja_(tamanoHoja) {}
    // Null for the sheet's default look.
    lxw_format* De(const Formato& f);

private:
    lxw_workbook* libro_;
    double tamanoHoja_;
    std::unordered_multimap<size_t, std::pair<Formato, lxw_format*>> cache_;
};

// The width a column needs for its longest shown text of `largo` characters (0: none).
double AnchoParaLargo(qsizetype largo);

// A column's width (-1: the default) and the format of its empty cells (null: none).
lxw_error EscribeColumna(lxw_worksheet* hoja, int columna, double ancho, lxw_format* x);

inline constexpr qsizetype kMaxTextoCelda = 32767;
inline const QString kMarcaCorte = QStringLiteral(" [texto cortado]");

// What a sheet was given, to be counted back from its file: its rows, its cells, and the sum of
// every cell's mark (HuellaCelda). A sum does not depend on the order in which the cells of a
// row were written, and a cell written again replaces its mark.
enum class TipoCelda : quint8 { Blanco, Numero, Texto, Formula };
struct HuellaHoja {
    int filas = 0;
    qint64 celdas = 0;
    quint64 suma = 0;
};
// A cell's mark: its place, its kind and, for a text or a formula, its text as the sheet holds it
// (escapes undone): its checksum and its length in bytes.
quint64 HuellaCelda(int fila, int columna, TipoCelda tipo, quint32 crcTexto, quint64 largoTexto);
// The text of a cell as libxlsxwriter puts it in the sheet, given the UTF-8 bytes it was handed:
// each control character other than tab and line feed as "_xHHHH_" (a formula without its
// leading "="). `texto` itself when there is nothing to change.
QByteArray TextoEnHoja(const QByteArray& texto);

// What a written workbook lacks to be whole, or empty when it is whole: a part missing, empty,
// damaged, cut or not well-formed XML (as a spreadsheet program would refuse to read it), or a
// sheet with other than it was given (`hojas[i]` for sheet i + 1, when given): its rows, its
// cells, or a text of a cell.
QString FaltaEnLibro(const QString& archivo, const std::vector<HuellaHoja>& hojas = {});

// A workbook file written beside its target under a name of its own, created new (never through
// a file or link already there), with libxlsxwriter's scratch files in a folder of its own, and
// put in the target's place only when written whole and read back: a failed write never leaves
// half a workbook under the user's name.

class ArchivoXlsx {
public:
    explicit ArchivoXlsx(const QString& ruta);
    // Without Termina: the workbook is closed and the partial file removed.
    ~ArchivoXlsx();
    ArchivoXlsx(const ArchivoXlsx&) = delete;
    ArchivoXlsx& operator=(const ArchivoXlsx&) = delete;

    // Null when it could not be started; the reason in Error().
    lxw_workbook* libro() const { return libro_; }
    const QString& Error() const { return error_; }
    // The reason, in the user's words, of an error of libxlsxwriter met with this workbook.
    QString Motivo(lxw_error e) const;

    // A sheet of this workbook; null when it could not be added.
    lxw_worksheet* AgregaHoja(const QString& nombre);
    // One cell, 1-based, of a sheet added here. An empty text is a blank with its format, as is
    // an empty cell with a format; a formula is stored with the value it gives. A text longer
    // than a cell holds (kMaxTextoCelda) is cut to fit, ending in kMarcaCorte, so the sheet
    // shows it was cut. Each row written is counted, to be counted back from the file.
    lxw_error EscribeCelda(lxw_worksheet* hoja, int fila, int columna, const Contenido& contenido, lxw_format* x,
                           double valorFormula);
    // What each sheet was given so far.
    std::vector<HuellaHoja> Huellas() const;
    // Closes the workbook, reads it back (FaltaEnLibro) and puts it in place. `previo` is an
    // error met while writing: then nothing is put in place. False, with the reason in
    // Error(), when not written whole.
    bool Termina(lxw_error previo = LXW_NO_ERROR);

private:
    bool Falla(const QString& motivo);
    // The row scratch files flushed, those of empty sheets closed; false when a write to one
    // failed (libxlsxwriter would go on without the rows it lost).
    bool CierraBorradores();
    // Closes the workbook (its scratch files with it); `borradores` false when a row was lost.
    lxw_error Cierra(bool& borradores);
    struct HojaEscrita {
        lxw_worksheet* x;
        int ultimaFila = 0;
        HuellaHoja huella;
        // The marks of the row being written, by column: a cell written again replaces its own.
        std::vector<std::pair<int, quint64>> fila;
    };
    void Anota(HojaEscrita& h, int fila, int columna, quint64 marca);
    std::vector<HojaEscrita> hojas_;
    QString ruta_, temporal_;
    QTemporaryDir trabajo_;  // in the program's temporary folder
    QByteArray carpetaTrabajo_;
    lxw_workbook* libro_ = nullptr;
    QString error_;
};

}  // namespace kv::excel::xlsx
