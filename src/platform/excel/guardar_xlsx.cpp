// Writing the model as an .xlsx file. Rows go out in order and one at a time (libxlsxwriter's
// constant-memory mode), so a year of book rows costs the model's memory and no second copy.
#include "platform/excel/excel.h"
#include "platform/excel/xlsx_comun.h"

#include <algorithm>

namespace kv::excel {

namespace {

// The width a column needs for its longest shown text.
double AnchoAjustado(const Hoja& hoja, int columna) {
    qsizetype largo = 0;
    for (int f = 1; f <= hoja.UltimaFila(); ++f)
        if (hoja.CeldaEn(f, columna)) largo = std::max(largo, hoja.TextoMostrado(f, columna).size());
    return xlsx::AnchoParaLargo(largo);
}

lxw_error EscribeHoja(xlsx::ArchivoXlsx& archivo, const Hoja& hoja, xlsx::Formatos& formatos) {
    lxw_worksheet* hojaX = archivo.AgregaHoja(hoja.Name());
    if (!hojaX) return LXW_ERROR_MEMORY_MALLOC_FAILED;
    // Columns first: the model knows them all before its rows.
    for (int c = 1; c <= std::max(hoja.UltimaColumna(), 1); ++c) {
        const double ancho = hoja.AutoAjustada(c) ? AnchoAjustado(hoja, c) : hoja.AnchoColumna(c);
        const Formato fc = hoja.FormatoEn(MaxFilas, c);  // no cell there: the column's format
        if (const lxw_error e = xlsx::EscribeColumna(hojaX, c, ancho, fc == Formato{} ? nullptr : formatos.De(fc)))
            return e;
    }
    for (int f = 1; f <= hoja.UltimaFila(); ++f) {
        for (int c = 1; c <= hoja.UltimaColumna(); ++c) {
            const Celda* celda = hoja.CeldaEn(f, c);
            if (!celda) break;
            const auto* formula = std::get_if<Formula>(&celda->contenido);
            const lxw_error e = archivo.EscribeCelda(hojaX, f, c, celda->contenido, formatos.De(hoja.FormatoEn(f, c)),
                                                     formula ? hoja.ValorFormula(formula->texto) : 0);
            if (e != LXW_NO_ERROR) return e;
        }
    }
    return LXW_NO_ERROR;
}

}  // namespace

bool Libro::SaveAs(const QString& ruta, QString* error) {
    xlsx::ArchivoXlsx archivo(ruta);
    lxw_error e = LXW_NO_ERROR;
    if (archivo.libro())
        for (const auto& hoja : hojas_) {
            xlsx::Formatos formatos(archivo.libro(), hoja->TamanoFuente());
            e = EscribeHoja(archivo, *hoja, formatos);
            if (e != LXW_NO_ERROR) break;
        }
    if (archivo.Termina(e)) return true;
    if (error) *error = archivo.Error();
    return false;
}

}  // namespace kv::excel
