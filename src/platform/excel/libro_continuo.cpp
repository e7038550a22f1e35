/*
 * Implements the streaming workbook: each Escribe goes through Admite, which checks where the cell
 * goes and moves the current row forward, then measures the cell's shown length into its column's
 * ColumnaContinua and passes the cell straight to the file. Column widths, formats and auto-fit
 * flags wait in those records until Cierra writes them all and finishes the file. The first
 * refusal is kept in `error` and a library failure in `errorX`; once either is set, Bien turns
 * false and every later cell is skipped. Rows go only to the first sheet.
 */
#include "platform/excel/libro_continuo.h"

#include "platform/excel/xlsx_comun.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace kv::excel {

namespace {

// What is known of a column while its rows go by: its width or auto-fit, the format of its
// empty cells, and the length of its longest shown text.
struct ColumnaContinua {
    // -1 until ColumnWidth sets it; Cierra passes it as the width whenever the column is not
    // auto-fitted.
    double ancho = -1;
    bool autoAjuste = false;
    Formato formato;
    qsizetype largo = 0;
    // The last number measured and its length: a column often repeats its value (zeros, a
    // rate, the day), and measuring a number means formatting it.
    quint64 ultimoNumero = 0;
    // -1 means nothing has been measured yet, so the first number is formatted even when its bits
    // equal the 0 held in ultimoNumero.
    qsizetype ultimoLargo = -1;
    QString ultimoFormatoNumero;
};

}  // namespace

struct LibroContinuo::Impl {
    xlsx::ArchivoXlsx archivo;
    lxw_worksheet* hoja = nullptr;
    std::unique_ptr<xlsx::Formatos> formatos;
    std::vector<ColumnaContinua> columnas;  // [0] is column 1
    int fila = 0;                           // the row being written
    int ultimaColumna = 0;
    lxw_error errorX = LXW_NO_ERROR;
    QString error;

    explicit Impl(const QString& ruta) : archivo(ruta) {}

    // Only the first reason is kept; a later failure still returns false but leaves that reason as
    // it is.
    bool Falla(const QString& motivo) {
        if (error.isEmpty()) error = motivo;
        return false;
    }
    bool Bien() const { return archivo.libro() && error.isEmpty() && errorX == LXW_NO_ERROR; }

    ColumnaContinua& Columna(int c) {
        // The vector grows on demand: Columna(3) on an empty vector resizes it to 3 and returns
        // columnas[2].
        if (static_cast<int>(columnas.size()) < c) columnas.resize(static_cast<size_t>(c));
        return columnas[static_cast<size_t>(c - 1)];
    }

    // Whether a cell may go at (f, c); the rows already left are refused.
    bool Admite(int f, int c) {
        if (!Bien()) return false;
        if (f < 1 || f > MaxFilas || c < 1 || c > MaxColumnas)
            return Falla(QStringLiteral("Celda fuera de la hoja: fila %1, columna %2").arg(f).arg(c));
        // f equal to fila is let through, so the cells of the current row can come in any order;
        // after row 5, a cell for row 4 is refused.
        if (f < fila) return Falla(QStringLiteral("La fila %1 ya se escribió").arg(f));
        fila = f;
        ultimaColumna = std::max(ultimaColumna, c);
        return true;
    }

    void Mide(ColumnaContinua& col, double v, const QString& formatoNumero) {
        // Bits are compared rather than values, so 0.0 and -0.0 are measured apart and a NaN
        // matches the same NaN.
        const quint64 bits = std::bit_cast<quint64>(v);
        if (col.ultimoLargo < 0 || bits != col.ultimoNumero || formatoNumero != col.ultimoFormatoNumero) {
            col.ultimoLargo = TextoConFormato(v, formatoNumero).size();
            col.ultimoNumero = bits;
            col.ultimoFormatoNumero = formatoNumero;
        }
        col.largo = std::max(col.largo, col.ultimoLargo);
    }

    void Escribe(int f, int c, const Contenido& valor, const Formato& formato, double valorFormula) {
        if (!Admite(f, c)) return;
        ColumnaContinua& col = Columna(c);
        // A formula is measured by its given value, which is 0 when it comes through the public
        // Escribe.
        if (const double* d = std::get_if<double>(&valor)) Mide(col, *d, formato.formatoNumero);
        else if (const QString* t = std::get_if<QString>(&valor)) col.largo = std::max(col.largo, t->size());
        else if (std::holds_alternative<Formula>(valor)) Mide(col, valorFormula, formato.formatoNumero);
        // errorX is overwritten on each write, but a failure turns Bien false, so the next Admite
        // stops before it can be overwritten.
        errorX = archivo.EscribeCelda(hoja, f, c, valor, formatos->De(formato), valorFormula);
    }
};

LibroContinuo::LibroContinuo(const QString& ruta, int hojas, double tamanoFuente) : d_(std::make_unique<Impl>(ruta)) {
    lxw_workbook* libro = d_->archivo.libro();
    if (!libro) return;
    d_->formatos = std::make_unique<xlsx::Formatos>(libro, tamanoFuente);
    // At least one sheet is made, even when `hojas` is 0 or negative.
    for (int i = 1; i <= std::max(1, hojas); ++i) {
        lxw_worksheet* h = d_->archivo.AgregaHoja(QStringLiteral("Hoja%1").arg(i));
        if (!h) {
            d_->errorX = LXW_ERROR_MEMORY_MALLOC_FAILED;
            return;
        }
        if (i == 1) d_->hoja = h;
    }
}

LibroContinuo::~LibroContinuo() = default;

bool LibroContinuo::Bien() const { return d_->Bien(); }

QString LibroContinuo::Error() const {
    if (!d_->error.isEmpty()) return d_->error;
    if (!d_->archivo.Error().isEmpty()) return d_->archivo.Error();
    // The reasons are given in a fixed order: a refused cell first, then the file's own error,
    // then the library code.
    return d_->errorX != LXW_NO_ERROR ? d_->archivo.Motivo(d_->errorX) : QString();
}

void LibroContinuo::Escribe(int fila, int columna, const Contenido& valor, const Formato& formato) {
    // A formula given here has no value to show until the sheet is recalculated.
    d_->Escribe(fila, columna, valor, formato, 0);
}

void LibroContinuo::EscribeFormula(int fila, int columna, const QString& formula, double valor,
                                   const Formato& formato) {
    d_->Escribe(fila, columna, Formula{formula}, formato, valor);
}

void LibroContinuo::ColumnWidth(int columna, double ancho) {
    if (columna < 1 || columna > MaxColumnas) return;
    auto& c = d_->Columna(columna);
    c.ancho = ancho;
    c.autoAjuste = false;
}

void LibroContinuo::FormatoColumna(int columna, const Formato& formato) {
    if (columna >= 1 && columna <= MaxColumnas) d_->Columna(columna).formato = formato;
}

void LibroContinuo::AutoAjusta(int desde, int hasta) {
    // hasta is clamped to the last written column, but never below desde: with ultimaColumna 3,
    // AutoAjusta(1, 10) marks 1 to 3.
    hasta = std::min(hasta, std::max(d_->ultimaColumna, desde));
    for (int c = std::max(desde, 1); c <= std::min(hasta, MaxColumnas); ++c) d_->Columna(c).autoAjuste = true;
}

int LibroContinuo::UltimaFila() const { return d_->fila; }
int LibroContinuo::UltimaColumna() const { return d_->ultimaColumna; }

bool LibroContinuo::Cierra(QString* error) {
    lxw_error e = d_->errorX;
    if (d_->Bien())
        for (size_t i = 0; i < d_->columnas.size() && e == LXW_NO_ERROR; ++i) {
            const ColumnaContinua& c = d_->columnas[i];
            const double ancho = c.autoAjuste ? xlsx::AnchoParaLargo(c.largo) : c.ancho;
            e = xlsx::EscribeColumna(d_->hoja, static_cast<int>(i) + 1, ancho,
                                     c.formato == Formato{} ? nullptr : d_->formatos->De(c.formato));
        }
    // A refused cell leaves the workbook unwritten, as a failed write does.
    if (e == LXW_NO_ERROR && !d_->error.isEmpty()) e = LXW_ERROR_PARAMETER_VALIDATION;
    // A refused cell makes the result false even when Termina itself succeeds.
    if (d_->archivo.Termina(e) && d_->error.isEmpty()) return true;
    if (error) *error = Error();
    return false;
}

}  // namespace kv::excel
