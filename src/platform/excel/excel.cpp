/*
 * Implements the workbook model: each sheet keeps its written cells as ragged rows, column
 * settings in a map, and an interned table of formats, each cell holding only an index into it.
 * Range writes go through CeldaParaEscribir, which creates cells with their column's format, and
 * every format change goes through Aplica, which chooses between the whole sheet, whole columns
 * and a rectangle and interns the result. The read side (FormatoEn, ValorFormula, TextoMostrado,
 * HtmlDeHoja) derives what a cell shows from that state. The application owns its workbooks
 * through shared pointers and hands them to the installed viewer, the silent one until another is
 * set.
 */
#include "platform/excel/excel.h"

#include "platform/basic/conversiones.h"
#include "platform/basic/error_vb.h"
#include "platform/basic/regional.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kv::excel {

// Hashes the same six fields operator== compares, so equal formats land on one entry of the
// interning table.
size_t qHash(const Formato& f, size_t semilla) {
    return ::qHashMulti(semilla, f.colorFuente, f.tamano, f.negrita, f.colorInterior, f.bordes,
                        f.formatoNumero);
}

QString NombreColumna(int columna) {
    if (columna < 1 || columna > MaxColumnas) return {};
    QString nombre;
    // Bijective base 26: 28 gives (27 % 26) as 'B', then c = 1 gives 'A', so "AB"; 26 gives just
    // "Z".
    for (int c = columna; c > 0; c = (c - 1) / 26)
        nombre.prepend(QChar(u'A' + (c - 1) % 26));
    return nombre;
}

bool LeeReferencia(const QString& ref, int& fila, int& columna) {
    // An optional $ before the letters and before the digits, surrounding spaces allowed;
    // lower-case letters are upper-cased below.
    static const QRegularExpression patron(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const auto m = patron.match(ref.trimmed());
    if (!m.hasMatch()) return false;
    columna = 0;
    // The letters are read back in base 26: "AB" is 1*26+2 = 28.
    for (QChar ch : m.captured(1).toUpper()) columna = columna * 26 + (ch.unicode() - u'A' + 1);
    fila = m.captured(2).toInt();
    // A well-formed reference outside the sheet, like XFE1 (column 16385) or A0, still overwrites
    // fila and columna before returning false.
    return fila >= 1 && fila <= MaxFilas && columna >= 1 && columna <= MaxColumnas;
}

int ColorDePaleta(int indice) {
    // The first sixteen entries of the spreadsheet's default palette.
    static const int paleta[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000,
                                 0x800080, 0x008080, 0xC0C0C0, 0x808080};
    // Only indexes 1 to 16 are known; the no-fill value -1 also gives -1.
    if (indice < 1 || indice > 16) return -1;
    return paleta[indice - 1];
}

// ---- Rango -----------------------------------------------------------------------------

Rango::Rango(Hoja& hoja, int fila1, int col1, int fila2, int col2)
    : hoja_(hoja), f1_(std::clamp(std::min(fila1, fila2), 1, MaxFilas)),
      c1_(std::clamp(std::min(col1, col2), 1, MaxColumnas)),
      f2_(std::clamp(std::max(fila1, fila2), 1, MaxFilas)),
      c2_(std::clamp(std::max(col1, col2), 1, MaxColumnas)) {}

template <class F> void Rango::Aplica(F&& cambio) {
    // All rows and all columns: only the size is kept at sheet level; the other attributes go to
    // the cells already written, not to column settings or to cells written later.
    if (ColumnasEnteras() && c1_ == 1 && c2_ == MaxColumnas) {
        // The whole sheet: the sheet's own format, and every cell already written.
        Formato f;
        cambio(f);
        // A change that sets no size leaves the sheet's size as it was.
        if (f.tamano > 0) hoja_.tamanoFuente_ = f.tamano;
        for (auto& fila : hoja_.filas_)
            for (auto& celda : fila) {
                Formato g = hoja_.formatos_[celda.formato];
                cambio(g);
                g.tamano = 0;  // the sheet's size, set above
                celda.formato = hoja_.Interna(g);
            }
        return;
    }
    // Whole columns: the format goes to each column's setting (operator[] creates it), which new
    // cells of that column copy in CeldaParaEscribir; cells already written keep their own format.
    if (ColumnasEnteras()) {
        for (int c = c1_; c <= c2_; ++c) {
            auto& col = hoja_.columnas_[c];
            Formato g = hoja_.formatos_[col.formato];
            cambio(g);
            col.formato = hoja_.Interna(g);
        }
        return;
    }
    for (int f = f1_; f <= f2_; ++f)
        for (int c = c1_; c <= c2_; ++c) {
            // Formatting a rectangle writes every cell of it, so it extends UltimaFila and
            // UltimaColumna just as a value does.
            auto& celda = hoja_.CeldaParaEscribir(f, c);
            // Read after the cell exists, so this is the cell's own format, which a new cell
            // copied from its column.
            Formato g = hoja_.FormatoEn(f, c);
            cambio(g);
            celda.formato = hoja_.Interna(g);
        }
}

void Rango::Value(const Contenido& valor) {
    if (ColumnasEnteras()) return;  // not written cell by cell over a million rows
    for (int f = f1_; f <= f2_; ++f)
        for (int c = c1_; c <= c2_; ++c) hoja_.CeldaParaEscribir(f, c).contenido = valor;
}

void Rango::Formula(const QString& formula) {
    // Text without a leading '=' is stored as text, not parsed as a number.
    if (formula.startsWith(u'=')) Value(excel::Formula{formula});
    else Value(formula);
}

void Rango::NumberFormat(const QString& formato) {
    Aplica([&](Formato& f) { f.formatoNumero = formato; });
}
void Rango::FontColor(int colorVB) {
    Aplica([&](Formato& f) { f.colorFuente = colorVB; });
}
void Rango::FontSize(double puntos) {
    Aplica([&](Formato& f) { f.tamano = puntos; });
}
void Rango::FontBold(bool negrita) {
    Aplica([&](Formato& f) { f.negrita = negrita; });
}
void Rango::FontStyle(const QString& estilo) {
    const QString e = estilo.trimmed().toLower();
    // Compared trimmed and lower-cased, so " BOLD " counts as bold.
    if (e == QLatin1String("negrita") || e == QLatin1String("bold")) FontBold(true);
    else if (e == QLatin1String("normal")) FontBold(false);
}
void Rango::InteriorColorIndex(int indice) {
    Aplica([&](Formato& f) { f.colorInterior = indice; });
}
void Rango::BordersLineStyle(int estilo) {
    Aplica([&](Formato& f) { f.bordes = estilo; });
}
void Rango::ColumnWidth(double ancho) {
    // The bound stops at the used columns plus one, but never before the first column: with
    // UltimaColumna 3, Cells() sets columns 1 to 4, while a range of columns 10 to 12 sets only
    // column 10.
    for (int c = c1_; c <= c2_ && c <= std::max(c1_, hoja_.ultimaColumna_ + 1); ++c) {
        auto& col = hoja_.columnas_[c];
        col.ancho = ancho;
        col.autoAjuste = false;
    }
}
void Rango::EntireColumnAutoFit() {
    // The widths are measured when the sheet is written or shown, over what it then holds.
    const int hasta = std::min(c2_, std::max(hoja_.ultimaColumna_, c1_));
    for (int c = c1_; c <= hasta; ++c) hoja_.columnas_[c].autoAjuste = true;
}
// Spans every row, so the result counts as whole columns in Aplica and Value.
Rango Rango::EntireColumn() const { return Rango(hoja_, 1, c1_, MaxFilas, c2_); }

// ---- Hoja ------------------------------------------------------------------------------

Hoja::Hoja(QString nombre) : nombre_(std::move(nombre)) {}

Rango Hoja::Range(const QString& ref) {
    // Only the first two parts of the split are read.
    const auto partes = ref.split(u':');
    int f1 = 1, c1 = 1, f2 = 1, c2 = 1;
    // An unreadable first reference falls back to A1.
    if (!LeeReferencia(partes.value(0), f1, c1)) return Rango(*this, 1, 1, 1, 1);
    f2 = f1, c2 = c1;
    // An unreadable second part leaves the single cell; an out-of-sheet one such as XFE5 is
    // clamped by the constructor, which also puts a reversed pair like C3:A1 in order.
    if (partes.size() > 1) LeeReferencia(partes[1], f2, c2);
    return Rango(*this, f1, c1, f2, c2);
}

Celda& Hoja::CeldaParaEscribir(int fila, int columna) {
    // fila and columna are at least 1, as Rango clamps them; each row grows to its own length, so
    // rows are ragged and CeldaEn checks both bounds.
    if (static_cast<int>(filas_.size()) < fila) filas_.resize(fila);
    auto& f = filas_[fila - 1];
    if (static_cast<int>(f.size()) < columna) {
        // A new cell starts with its column's format, as in the spreadsheet.
        const size_t antes = f.size();
        f.resize(columna);
        // Only the cells created by this widening take the column format; a column with no setting
        // leaves format 0.
        for (size_t c = antes; c < f.size(); ++c) {
            const auto col = columnas_.find(static_cast<int>(c) + 1);
            if (col != columnas_.end()) f[c].formato = col->second.formato;
        }
    }
    // UltimaColumna is the widest row ever written, not the last non-empty column.
    ultimaColumna_ = std::max(ultimaColumna_, columna);
    return f[columna - 1];
}

quint16 Hoja::Interna(const Formato& f) {
    // The same format always maps to the same index, so cells share entries of formatos_ and new
    // formats get the next index.
    const auto it = indices_.constFind(f);
    if (it != indices_.constEnd()) return *it;
    // The default format at index 0 is never put in indices_, so it is recognised by comparison.
    if (f == formatos_[0]) return 0;
    formatos_.push_back(f);
    const auto i = static_cast<quint16>(formatos_.size() - 1);
    indices_.insert(f, i);
    return i;
}

const Celda* Hoja::CeldaEn(int fila, int columna) const {
    // Null for any position outside the written area, including a column past the end of a shorter
    // row.
    if (fila < 1 || fila > static_cast<int>(filas_.size())) return nullptr;
    const auto& f = filas_[fila - 1];
    if (columna < 1 || columna > static_cast<int>(f.size())) return nullptr;
    return &f[columna - 1];
}

Formato Hoja::FormatoEn(int fila, int columna) const {
    if (const Celda* c = CeldaEn(fila, columna)) return formatos_[c->formato];
    const auto col = columnas_.find(columna);
    // Without a cell or a column setting, the plain default format; the sheet's font size is kept
    // apart in tamanoFuente_.
    return col != columnas_.end() ? formatos_[col->second.formato] : Formato{};
}

double Hoja::AnchoColumna(int columna) const {
    const auto col = columnas_.find(columna);
    // -1 also when the column has a setting, such as a format, but no width was set.
    return col != columnas_.end() ? col->second.ancho : -1;
}

bool Hoja::AutoAjustada(int columna) const {
    const auto col = columnas_.find(columna);
    return col != columnas_.end() && col->second.autoAjuste;
}

double Hoja::ValorFormula(const QString& formula) const {
    // Only a whole =SUM(a:b) is evaluated, in any letter case; anything else, including =SUM(A1),
    // gives 0.
    static const QRegularExpression suma(QStringLiteral("^=SUM\\(([A-Z$0-9]+):([A-Z$0-9]+)\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = suma.match(formula.trimmed());
    int f1, c1, f2, c2;
    if (!m.hasMatch() || !LeeReferencia(m.captured(1), f1, c1) || !LeeReferencia(m.captured(2), f2, c2))
        return 0;
    double total = 0;
    // Reversed corners are put in order and rows past the last written one are skipped; only
    // numbers are added, so texts, empty cells and nested formulas count 0.
    for (int f = std::min(f1, f2); f <= std::max(f1, f2) && f <= UltimaFila(); ++f)
        for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c)
            if (const Celda* celda = CeldaEn(f, c))
                if (const double* d = std::get_if<double>(&celda->contenido)) total += *d;
    return total;
}

namespace {
// The day and time a date format shows; none for a number beyond the runtime's dates.
std::optional<std::pair<QDate, QTime>> DiaYHora(double valor) {
    // A serial outside the runtime's dates raises ErrorVB, turned here into no value.
    try {
        return DiaYHoraDeSerial(valor);
    } catch (const ErrorVB&) {
        return std::nullopt;
    }
}
}  // namespace

QString TextoConFormato(double valor, const QString& formatoNumero) {
    const Regional& r = Regional::Sistema();
    // Formats are matched as exact strings, so "DD/MM/YYYY" is shown as General.
    const bool dia = formatoNumero == QLatin1String("dd/mm/yyyy"), hora = formatoNumero == QLatin1String("hh:mm:ss");
    if (dia || hora || formatoNumero == QLatin1String("dd/mm/yyyy hh:mm:ss")) {
        const auto f = DiaYHora(valor);
        // An out-of-range serial falls back to the General text.
        if (!f) return TextoDoble(valor, r);
        if (dia) return TextoDiaMesAnio(f->first);
        if (hora) return TextoHora(f->second);
        return TextoDiaMesAnio(f->first) + QLatin1Char(' ') + TextoHora(f->second);
    }
    if (formatoNumero == QLatin1String("#,##0.00")) {
        const QChar dec = r.SignoDecimal();
        const QChar miles = dec == u',' ? u'.' : u',';
        // Rounds the magnitude to cents, half up, and prints it with '.' whatever the locale, so
        // the last two characters are the decimals and the chop removes them with the point.
        QString entero = QString::number(std::floor(std::abs(valor) * 100 + 0.5) / 100, 'f', 2);
        QString dec2 = entero.right(2);
        entero.chop(3);
        // Separators go in from the right every three digits: 1234567.891 gives "1234567" and
        // "89", then "1,234,567"; with a comma decimal sign the result is "1.234.567,89".
        for (qsizetype i = entero.size() - 3; i > 0; i -= 3) entero.insert(i, miles);
        // No minus for a value that rounds to zero: -0.004 shows as 0, the decimal sign and 00.
        return (valor < 0 && (entero != QLatin1String("0") || dec2 != QLatin1String("00")) ? QStringLiteral("-")
                                                                                            : QString())
            + entero + dec + dec2;
    }
    return TextoDoble(valor, r);
}

QString Hoja::TextoMostrado(int fila, int columna) const {
    const Celda* c = CeldaEn(fila, columna);
    // An unwritten cell shows nothing; a written cell with no content also falls through to
    // nothing.
    if (!c) return {};
    const QString formato = FormatoEn(fila, columna).formatoNumero;
    if (const double* d = std::get_if<double>(&c->contenido)) return TextoConFormato(*d, formato);
    // Text shows as stored, whatever the number format.
    if (const QString* t = std::get_if<QString>(&c->contenido)) return *t;
    if (const auto* f = std::get_if<excel::Formula>(&c->contenido))
        return TextoConFormato(ValorFormula(f->texto), formato);
    return {};
}

// ---- Libro, Aplicacion -----------------------------------------------------------------

Libro::Libro(int hojas) {
    // At least one sheet, named Hoja1, Hoja2 and so on in order; the first is the active one.
    for (int i = 1; i <= std::max(1, hojas); ++i)
        hojas_.push_back(std::make_unique<Hoja>(QStringLiteral("Hoja%1").arg(i)));
}

Libro& Aplicacion::WorkbooksAdd() {
    // SheetsInNewWorkbook is read at each call; the new workbook is last, so it becomes the active
    // one.
    libros_.push_back(std::make_shared<Libro>(SheetsInNewWorkbook));
    return *libros_.back();
}

void Aplicacion::Visible(bool visible) {
    // Only the change from hidden to visible shows the workbooks open at that moment; workbooks
    // added afterwards are not shown by this.
    if (visible && !visible_)
        for (const auto& libro : libros_) VisorActual().Muestra(libro);
    visible_ = visible;
}

void Aplicacion::PrintPreview(Hoja& hoja) { VisorActual().VistaPrevia(hoja); }

// Drops the application's references; a viewer given a workbook by Visible holds its own
// shared_ptr to it.
void Aplicacion::Quit() { libros_.clear(); }

QString HtmlDeHoja(const Hoja& hoja) {
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n");
    // A full rectangle of UltimaFila by UltimaColumna, so cells missing from short rows come out
    // as empty td cells.
    for (int f = 1; f <= hoja.UltimaFila(); ++f) {
        html += QStringLiteral("<tr>");
        for (int c = 1; c <= hoja.UltimaColumna(); ++c) {
            const Formato fmt = hoja.FormatoEn(f, c);
            QString estilo;
            // Palette indexes outside 1 to 16, such as -1, give no background.
            if (const int rgb = ColorDePaleta(fmt.colorInterior); rgb >= 0)
                estilo += QStringLiteral("background:#%1;").arg(rgb, 6, 16, QLatin1Char('0'));
            if (fmt.colorFuente >= 0) {
                const int bgr = fmt.colorFuente;
                // The runtime colour is &HBBGGRR, so its outer bytes are swapped: &H0000FF, red,
                // becomes 0xFF0000.
                const int rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
                estilo += QStringLiteral("color:#%1;").arg(rgb, 6, 16, QLatin1Char('0'));
            }
            if (fmt.negrita) estilo += QStringLiteral("font-weight:bold;");
            // Size, borders and number format add no CSS; the number format affects only the text,
            // through TextoMostrado.
            html += estilo.isEmpty() ? QStringLiteral("<td>") : QStringLiteral("<td style=\"%1\">").arg(estilo);
            html += hoja.TextoMostrado(f, c).toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

namespace {

// The viewer of a run without windows.
class VisorMudo : public Visor {
public:
    void VistaPrevia(const Hoja&) override {}
    void Muestra(std::shared_ptr<Libro>) override {}
};

std::shared_ptr<Visor>& VisorInstalado() {
    static std::shared_ptr<Visor> visor;
    return visor;
}

}  // namespace

Visor& VisorActual() {
    // Installed lazily, so after EstableceVisor(nullptr) the next call goes back to the silent
    // viewer.
    if (!VisorInstalado()) VisorInstalado() = std::make_shared<VisorMudo>();
    return *VisorInstalado();
}

void EstableceVisor(std::shared_ptr<Visor> visor) { VisorInstalado() = std::move(visor); }

}  // namespace kv::excel
