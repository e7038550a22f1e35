#include "platform/excel/xlsx_comun.h"

#include "platform/basic/carpetas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace kv::excel::xlsx {

namespace {
int RgbDeVB(int bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); }
}  // namespace

lxw_format* Formatos::De(const Formato& f) {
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

double AnchoParaLargo(qsizetype largo) {
    return largo == 0 ? 8.43 : std::min(255.0, static_cast<double>(largo) * 1.1 + 1);
}

lxw_error EscribeColumna(lxw_worksheet* hoja, int columna, double ancho, lxw_format* x) {
    if (ancho < 0 && !x) return LXW_NO_ERROR;
    const auto c = static_cast<lxw_col_t>(columna - 1);
    return worksheet_set_column(hoja, c, c, ancho >= 0 ? ancho : LXW_DEF_COL_WIDTH, x);
}

lxw_error EscribeCelda(lxw_worksheet* hoja, int fila, int columna, const Contenido& contenido, lxw_format* x,
                       double valorFormula) {
    const auto f = static_cast<lxw_row_t>(fila - 1);
    const auto c = static_cast<lxw_col_t>(columna - 1);
    lxw_error e = LXW_NO_ERROR;
    if (const double* d = std::get_if<double>(&contenido)) {
        e = worksheet_write_number(hoja, f, c, *d, x);
    } else if (const QString* t = std::get_if<QString>(&contenido)) {
        if (t->size() > kMaxTextoCelda) {
            // The cut never splits a character of two UTF-16 units.
            qsizetype n = kMaxTextoCelda - kMarcaCorte.size();
            if (t->at(n - 1).isHighSurrogate()) --n;
            e = worksheet_write_string(hoja, f, c, (t->left(n) + kMarcaCorte).toUtf8().constData(), x);
        } else {
            e = t->isEmpty() ? worksheet_write_blank(hoja, f, c, x)
                             : worksheet_write_string(hoja, f, c, t->toUtf8().constData(), x);
        }
    } else if (const auto* fo = std::get_if<Formula>(&contenido)) {
        e = worksheet_write_formula_num(hoja, f, c, fo->texto.toUtf8().constData(), x, valorFormula);
    } else if (x) {
        e = worksheet_write_blank(hoja, f, c, x);
    }
    return e;
}

ArchivoXlsx::ArchivoXlsx(const QString& ruta)
    : ruta_(ruta), trabajo_(Ruta(CarpetaTemporal(), QStringLiteral("kv_xlsx-XXXXXX"))) {
    const QFileInfo destino(ruta);
    if (ruta.trimmed().isEmpty()) {
        Falla(QStringLiteral("Falta el nombre del archivo"));
        return;
    }
    if (!destino.absoluteDir().exists()) {
        Falla(QStringLiteral("No existe la carpeta ") + destino.absolutePath());
        return;
    }
    // libxlsxwriter's scratch files go where the workbook can be checked for them, never to
    // another folder behind the user's back.
    if (!trabajo_.isValid()) {
        Falla(QStringLiteral("No se puede crear una carpeta en la carpeta temporal ") +
              QDir::toNativeSeparators(CarpetaTemporal()));
        return;
    }
    temporal_ = destino.absoluteFilePath() + QStringLiteral(".kvtmp");
    carpetaTrabajo_ = QFile::encodeName(trabajo_.path());
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    opciones.tmpdir = const_cast<char*>(carpetaTrabajo_.constData());
    libro_ = workbook_new_opt(QFile::encodeName(temporal_).constData(), &opciones);
    if (!libro_) Falla(QStringLiteral("No se puede crear ") + ruta);
}

ArchivoXlsx::~ArchivoXlsx() {
    if (!libro_) return;
    workbook_close(libro_);
    QFile::remove(temporal_);
}

bool ArchivoXlsx::Falla(const QString& motivo) {
    error_ = motivo;
    return false;
}

bool ArchivoXlsx::Termina(lxw_error previo) {
    if (!libro_) return false;
    const lxw_error cierre = workbook_close(libro_);
    libro_ = nullptr;
    const lxw_error e = previo != LXW_NO_ERROR ? previo : cierre;
    if (e != LXW_NO_ERROR) {
        QFile::remove(temporal_);
        return Falla(QString::fromUtf8(lxw_strerror(e)));
    }
    if (const QString falta = FaltaEnLibro(temporal_); !falta.isEmpty()) {
        QFile::remove(temporal_);
        return Falla(QStringLiteral("El libro quedó incompleto (%1). Puede faltar espacio en la carpeta temporal %2.")
                         .arg(falta, QDir::toNativeSeparators(CarpetaTemporal())));
    }
    if (QFile::exists(ruta_) && !QFile::remove(ruta_)) {
        QFile::remove(temporal_);
        return Falla(QStringLiteral("No se puede reemplazar ") + ruta_);
    }
    if (!QFile::rename(temporal_, ruta_)) {
        QFile::remove(temporal_);
        return Falla(QStringLiteral("No se puede escribir ") + ruta_);
    }
    return true;
}

}  // namespace kv::excel::xlsx
