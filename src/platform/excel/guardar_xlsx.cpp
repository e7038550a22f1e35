// Writing the model as an .xlsx file. Rows go out in order and one at a time (libxlsxwriter's
// constant-memory mode), so a year of book rows costs the model's memory and no second copy.
#include "platform/excel/excel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <unordered_map>
#include <xlsxwriter.h>

namespace kv::excel {

namespace {

int RgbDeVB(int bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); }

// The spreadsheet's own formats, one per format of the model.
class Formatos {
public:
    Formatos(lxw_workbook* libro, double tamanoHoja) : libro_(libro), tamanoHoja_(tamanoHoja) {}

    lxw_format* De(const Formato& f) {
        if (f == Formato{} && tamanoHoja_ == 11) return nullptr;
        const auto clave = qHash(f);
        auto [desde, hasta] = cache_.equal_range(clave);
        for (auto it = desde; it != hasta; ++it)
            if (it->second.first == f) return it->second.second;
        lxw_format* x = workbook_add_format(libro_);
        if (f.colorFuente >= 0) format_set_font_color(x, static_cast<lxw_color_t>(RgbDeVB(f.colorFuente)));
        format_set_font_size(x, f.tamano > 0 ? f.tamano : tamanoHoja_);
        if (f.negrita) format_set_bold(x);
        if (const int rgb = ColorDePaleta(f.colorInterior); rgb >= 0) {
            format_set_pattern(x, LXW_PATTERN_SOLID);
            format_set_bg_color(x, static_cast<lxw_color_t>(rgb == 0 ? LXW_COLOR_BLACK : rgb));
        }
        if (f.bordes != 0) format_set_border(x, LXW_BORDER_THIN);
        if (!f.formatoNumero.isEmpty()) format_set_num_format(x, f.formatoNumero.toUtf8().constData());
        cache_.emplace(clave, std::make_pair(f, x));
        return x;
    }

private:
    lxw_workbook* libro_;
    double tamanoHoja_;
    std::unordered_multimap<size_t, std::pair<Formato, lxw_format*>> cache_;
};

// The width a column needs for its longest shown text, in characters.
double AnchoAjustado(const Hoja& hoja, int columna) {
    qsizetype largo = 0;
    for (int f = 1; f <= hoja.UltimaFila(); ++f)
        if (hoja.CeldaEn(f, columna)) largo = std::max(largo, hoja.TextoMostrado(f, columna).size());
    return largo == 0 ? 8.43 : std::min(255.0, static_cast<double>(largo) * 1.1 + 1);
}

lxw_error EscribeHoja(lxw_workbook* libro, const Hoja& hoja, Formatos& formatos) {
    lxw_worksheet* hojaX = workbook_add_worksheet(libro, hoja.Name().toUtf8().constData());
    if (!hojaX) return LXW_ERROR_MEMORY_MALLOC_FAILED;
    // Columns first: their widths and formats must precede the rows.
    for (int c = 1; c <= std::max(hoja.UltimaColumna(), 1); ++c) {
        const double ancho = hoja.AutoAjustada(c) ? AnchoAjustado(hoja, c) : hoja.AnchoColumna(c);
        const Formato fc = hoja.FormatoEn(MaxFilas, c);  // no cell there: the column's format
        lxw_format* x = fc == Formato{} ? nullptr : formatos.De(fc);
        if (ancho >= 0 || x)
            worksheet_set_column(hojaX, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1),
                                 ancho >= 0 ? ancho : LXW_DEF_COL_WIDTH, x);
    }
    for (int f = 1; f <= hoja.UltimaFila(); ++f) {
        for (int c = 1; c <= hoja.UltimaColumna(); ++c) {
            const Celda* celda = hoja.CeldaEn(f, c);
            if (!celda) break;
            const auto fila = static_cast<lxw_row_t>(f - 1);
            const auto col = static_cast<lxw_col_t>(c - 1);
            lxw_format* x = formatos.De(hoja.FormatoEn(f, c));
            lxw_error e = LXW_NO_ERROR;
            if (const double* d = std::get_if<double>(&celda->contenido)) {
                e = worksheet_write_number(hojaX, fila, col, *d, x);
            } else if (const QString* t = std::get_if<QString>(&celda->contenido)) {
                e = t->isEmpty() ? worksheet_write_blank(hojaX, fila, col, x)
                                 : worksheet_write_string(hojaX, fila, col, t->toUtf8().constData(), x);
            } else if (const auto* fo = std::get_if<Formula>(&celda->contenido)) {
                e = worksheet_write_formula_num(hojaX, fila, col, fo->texto.toUtf8().constData(), x,
                                                hoja.ValorFormula(fo->texto));
            } else if (x) {
                e = worksheet_write_blank(hojaX, fila, col, x);
            }
            if (e != LXW_NO_ERROR && e != LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) return e;
        }
    }
    return LXW_NO_ERROR;
}

}  // namespace

bool Libro::SaveAs(const QString& ruta, QString* error) {
    auto falla = [&](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    const QFileInfo destino(ruta);
    if (ruta.trimmed().isEmpty()) return falla(QStringLiteral("Falta el nombre del archivo"));
    if (!destino.absoluteDir().exists())
        return falla(QStringLiteral("No existe la carpeta ") + destino.absolutePath());
    // Written beside the target and put in its place at the end, so a failed write never
    // leaves half a workbook under the user's name.
    const QString temporal = destino.absoluteFilePath() + QStringLiteral(".kvtmp");
    QTemporaryDir trabajo;
    const QByteArray rutaTemporal = QFile::encodeName(temporal);
    const QByteArray carpetaTrabajo = QFile::encodeName(trabajo.path());
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    opciones.tmpdir = trabajo.isValid() ? const_cast<char*>(carpetaTrabajo.constData()) : nullptr;
    lxw_workbook* libro = workbook_new_opt(rutaTemporal.constData(), &opciones);
    if (!libro) return falla(QStringLiteral("No se puede crear ") + ruta);
    lxw_error e = LXW_NO_ERROR;
    for (const auto& hoja : hojas_) {
        Formatos formatos(libro, hoja->TamanoFuente());
        e = EscribeHoja(libro, *hoja, formatos);
        if (e != LXW_NO_ERROR) break;
    }
    const lxw_error cierre = workbook_close(libro);
    if (e == LXW_NO_ERROR) e = cierre;
    if (e != LXW_NO_ERROR) {
        QFile::remove(temporal);
        return falla(QString::fromUtf8(lxw_strerror(e)));
    }
    if (QFile::exists(ruta) && !QFile::remove(ruta)) {
        QFile::remove(temporal);
        return falla(QStringLiteral("No se puede reemplazar ") + ruta);
    }
    if (!QFile::rename(temporal, ruta)) {
        QFile::remove(temporal);
        return falla(QStringLiteral("No se puede escribir ") + ruta);
    }
    return true;
}

}  // namespace kv::excel
