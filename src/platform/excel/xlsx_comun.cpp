#include "platform/excel/xlsx_comun.h"

#include "platform/basic/carpetas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <zlib.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace kv::excel::xlsx {

namespace {
int RgbDeVB(int bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); }

// A sheet's row scratch file, known by the file it is open on: whether libxlsxwriter closed it
// (it does so only once it copied the rows) is read from the system, never from the stream,
// which is freed when closed.
struct Borrador {
    FILE* f = nullptr;
#ifdef _WIN32
    HANDLE h = INVALID_HANDLE_VALUE;
    BY_HANDLE_FILE_INFORMATION info{};
#else
    int fd = -1;
    struct stat info{};
#endif
};

Borrador Identifica(FILE* f) {
    Borrador b;
    b.f = f;
#ifdef _WIN32
    b.h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
    if (!GetFileInformationByHandle(b.h, &b.info)) b.h = INVALID_HANDLE_VALUE;
#else
    b.fd = fileno(f);
    if (fstat(b.fd, &b.info) != 0) b.fd = -1;
#endif
    return b;
}

// True when the stream is still open on its file: then, and only then, it may be closed here.
bool SigueAbierto(const Borrador& b) {
#ifdef _WIN32
    BY_HANDLE_FILE_INFORMATION ahora{};
    return b.h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(b.h, &ahora) &&
        ahora.dwVolumeSerialNumber == b.info.dwVolumeSerialNumber && ahora.nFileIndexHigh == b.info.nFileIndexHigh &&
        ahora.nFileIndexLow == b.info.nFileIndexLow;
#else
    struct stat ahora{};
    // The scratch file has no name: a file opened since on the same number would be another.
    return b.fd >= 0 && fcntl(b.fd, F_GETFD) != -1 && fstat(b.fd, &ahora) == 0 && ahora.st_dev == b.info.st_dev &&
        ahora.st_ino == b.info.st_ino && ahora.st_nlink == 0;
#endif
}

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

lxw_worksheet* ArchivoXlsx::AgregaHoja(const QString& nombre) {
    if (!libro_) return nullptr;
    lxw_worksheet* x = workbook_add_worksheet(libro_, nombre.toUtf8().constData());
    if (x) hojas_.push_back(HojaEscrita{x, 0, {}, {}});
    return x;
}

lxw_error ArchivoXlsx::EscribeCelda(lxw_worksheet* hoja, int fila, int columna, const Contenido& contenido,
                                    lxw_format* x, double valorFormula) {
    if (std::holds_alternative<std::monostate>(contenido) && !x) return LXW_NO_ERROR;  // nothing to write
    const auto f = static_cast<lxw_row_t>(fila - 1);
    const auto c = static_cast<lxw_col_t>(columna - 1);
    lxw_error e = LXW_NO_ERROR;
    TipoCelda tipo = TipoCelda::Blanco;
    QByteArray texto;  // of a text or a formula, as handed to libxlsxwriter
    if (const double* d = std::get_if<double>(&contenido)) {
        e = worksheet_write_number(hoja, f, c, *d, x);
        tipo = TipoCelda::Numero;
    } else if (const QString* t = std::get_if<QString>(&contenido)) {
        if (t->size() > kMaxTextoCelda) {
            // The cut never splits a character of two UTF-16 units.
            qsizetype n = kMaxTextoCelda - kMarcaCorte.size();
            if (t->at(n - 1).isHighSurrogate()) --n;
            texto = (t->left(n) + kMarcaCorte).toUtf8();
        } else if (!t->isEmpty()) {
            texto = t->toUtf8();
        }
        if (texto.isEmpty()) {
            e = worksheet_write_blank(hoja, f, c, x);
        } else {
            e = worksheet_write_string(hoja, f, c, texto.constData(), x);
            tipo = TipoCelda::Texto;
        }
    } else if (const auto* fo = std::get_if<Formula>(&contenido)) {
        texto = fo->texto.toUtf8();
        e = worksheet_write_formula_num(hoja, f, c, texto.constData(), x, valorFormula);
        if (texto.startsWith('=')) texto.remove(0, 1);  // the sheet holds it without its "="
        tipo = TipoCelda::Formula;
    } else {
        e = worksheet_write_blank(hoja, f, c, x);
    }
    // A blank without a format is no cell: libxlsxwriter leaves it out.
    if (e != LXW_NO_ERROR || (tipo == TipoCelda::Blanco && !x)) return e;
    quint32 crc = 0;
    qint64 largo = 0;
    if (tipo == TipoCelda::Texto || tipo == TipoCelda::Formula) {
        const QByteArray enHoja = TextoEnHoja(texto);
        crc = static_cast<quint32>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(enHoja.constData()),
                                         static_cast<uInt>(enHoja.size())));
        largo = enHoja.size();
    }
    for (HojaEscrita& h : hojas_)
        if (h.x == hoja) Anota(h, fila, columna, HuellaCelda(fila, columna, tipo, crc, static_cast<quint64>(largo)));
    return e;
}

void ArchivoXlsx::Anota(HojaEscrita& h, int fila, int columna, quint64 marca) {
    if (h.ultimaFila != fila) {
        h.ultimaFila = fila;
        ++h.huella.filas;
        h.fila.clear();
    }
    for (auto& [col, previa] : h.fila)
        if (col == columna) {
            h.huella.suma += marca - previa;
            previa = marca;
            return;
        }
    h.fila.emplace_back(columna, marca);
    ++h.huella.celdas;
    h.huella.suma += marca;
}

std::vector<HuellaHoja> ArchivoXlsx::Huellas() const {
    std::vector<HuellaHoja> r;
    for (const HojaEscrita& h : hojas_) r.push_back(h.huella);
    return r;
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
    // Written under a name of its own, made new here: a link planted beside the target is never
    // written through.
    QString motivo;
    temporal_ = CreaArchivoAparte(destino.absolutePath(), &motivo);
    if (temporal_.isEmpty()) {
        Falla(QStringLiteral("No se puede crear el archivo en la carpeta %1: %2.")
                  .arg(QDir::toNativeSeparators(destino.absolutePath()), motivo));
        return;
    }
    carpetaTrabajo_ = QFile::encodeName(trabajo_.path());
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    opciones.tmpdir = const_cast<char*>(carpetaTrabajo_.constData());
    libro_ = workbook_new_opt(QFile::encodeName(temporal_).constData(), &opciones);
    if (!libro_) Falla(QStringLiteral("No se puede crear ") + ruta);
}

ArchivoXlsx::~ArchivoXlsx() {
    if (libro_) {
        bool borradores = true;
        Cierra(borradores);
    }
    if (!temporal_.isEmpty()) QFile::remove(temporal_);
}

bool ArchivoXlsx::Falla(const QString& motivo) {
    error_ = motivo;
    return false;
}

QString ArchivoXlsx::Motivo(lxw_error e) const {
    const QString destino = QDir::toNativeSeparators(QFileInfo(ruta_).absolutePath());
    const QString temporal = QDir::toNativeSeparators(CarpetaTemporal());
    switch (e) {
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("No se puede crear el archivo en la carpeta %1: falta permiso para escribir en ella o "
                              "espacio en su disco.")
            .arg(destino);
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("No se pudo escribir el libro en la carpeta %1: puede faltar espacio en su disco.")
            .arg(destino);
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("No se pudo usar la carpeta temporal %1: puede faltar espacio en su disco.").arg(temporal);
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("No hay memoria suficiente para escribir el libro.");
    default:
        // A value the library refused: its own words follow, for whoever looks into it.
        return QStringLiteral("La biblioteca de planillas rechazó un dato del libro (error %1: %2).")
            .arg(static_cast<int>(e))
            .arg(QString::fromUtf8(lxw_strerror(e)));
    }
}

bool ArchivoXlsx::CierraBorradores() {
    bool bien = true;
    for (const HojaEscrita& h : hojas_) {
        lxw_worksheet* x = h.x;
        if (!x->optimize_tmpfile) continue;
        lxw_worksheet_write_single_row(x);  // the row still held in memory; the close would write it anyway
        if (std::fflush(x->optimize_tmpfile) != 0 || std::ferror(x->optimize_tmpfile)) bien = false;
        // libxlsxwriter closes the scratch file of a sheet only when it copies its rows: that of
        // an empty sheet would stay open to the end of the program (on Windows, with its folder).
        if (x->dim_rowmin == LXW_ROW_MAX) {
            std::fclose(x->optimize_tmpfile);
            x->optimize_tmpfile = nullptr;
            x->file = nullptr;
        }
    }
    return bien;
}

lxw_error ArchivoXlsx::Cierra(bool& borradores) {
    borradores = CierraBorradores();
    // The scratch files of the sheets with rows, which libxlsxwriter closes as it copies them;
    // when the workbook fails before a sheet is copied (the destination's disk full from the
    // start), that sheet's stays open, and on Windows its folder with it.
    std::vector<Borrador> conFilas;
    for (const HojaEscrita& h : hojas_)
        if (h.x->optimize_tmpfile) conFilas.push_back(Identifica(h.x->optimize_tmpfile));
    const lxw_error cierre = workbook_close(libro_);
    libro_ = nullptr;
    hojas_.clear();
    if (cierre != LXW_NO_ERROR)
        for (const Borrador& b : conFilas)
            if (SigueAbierto(b)) std::fclose(b.f);
    return cierre;
}

bool ArchivoXlsx::Termina(lxw_error previo) {
    if (!libro_) return false;
    const std::vector<HuellaHoja> huellas = Huellas();
    bool borradores = true;
    const lxw_error cierre = Cierra(borradores);
    const lxw_error e = previo != LXW_NO_ERROR ? previo : cierre;
    if (e != LXW_NO_ERROR) {
        QFile::remove(temporal_);
        return Falla(Motivo(e));
    }
    if (!borradores) {
        QFile::remove(temporal_);
        return Falla(QStringLiteral("El libro quedó incompleto: no se pudieron escribir todas sus filas en la carpeta "
                                    "temporal %1. Puede faltar espacio en su disco.")
                         .arg(QDir::toNativeSeparators(CarpetaTemporal())));
    }
    if (const QString falta = FaltaEnLibro(temporal_, huellas); !falta.isEmpty()) {
        QFile::remove(temporal_);
        return Falla(QStringLiteral("El libro quedó incompleto (%1). Puede faltar espacio en la carpeta temporal %2.")
                         .arg(falta, QDir::toNativeSeparators(CarpetaTemporal())));
    }
    // In one step: the old workbook stays until the new one takes its place, and a link under
    // the name is replaced, never written through.
    if (!ReemplazaArchivo(temporal_, ruta_)) {
        QFile::remove(temporal_);
        return Falla(QStringLiteral("No se puede reemplazar ") + ruta_);
    }
    temporal_.clear();
    return true;
}

}  // namespace kv::excel::xlsx
