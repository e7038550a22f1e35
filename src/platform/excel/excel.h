#pragma once
// A small workbook model standing in for the spreadsheet program's automation objects: an
// application with its workbooks, sheets, ranges of cells with their number formats, fonts,
// fills and borders, formulas and column widths. "SaveAs" writes an .xlsx file through
// libxlsxwriter; showing a workbook or its print preview goes through a replaceable viewer.
//
// Rows and columns are 1-based, as the automation objects count them. Colours are the
// runtime's &HBBGGRR numbers; fills are the spreadsheet's palette indexes (15 grey, 5 blue).
#include <QHash>
#include <QString>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace kv::excel {

constexpr int MaxFilas = 1048576;
constexpr int MaxColumnas = 16384;

// What a cell shows: its font, fill, borders and number format.
struct Formato {
    int colorFuente = -1;    // &HBBGGRR; -1 automatic (black)
    double tamano = 0;       // points; 0 the sheet's size
    bool negrita = false;
    int colorInterior = -1;  // palette index; -1 no fill
    int bordes = 0;          // line style: 0 none, 1 continuous
    QString formatoNumero;   // empty: General
    bool operator==(const Formato&) const = default;
};
size_t qHash(const Formato& f, size_t semilla = 0);

struct Formula {
    QString texto;  // "=SUM(L3:L12)"
    bool operator==(const Formula&) const = default;
};
// A cell's content: nothing, a number, a text or a formula.
using Contenido = std::variant<std::monostate, double, QString, Formula>;

struct Celda {
    Contenido contenido;
    quint16 formato = 0;  // index in the sheet's format table; 0 is the default format
};

// "A", "Z", "AA", ... for a 1-based column; empty outside the sheet.
QString NombreColumna(int columna);
// "L13" as row and column; false when it is no cell reference.
bool LeeReferencia(const QString& ref, int& fila, int& columna);
// RGB (0xRRGGBB) of a palette index of the default palette; -1 for an unknown index.
int ColorDePaleta(int indice);
// The text a number shows under a number format: "dd/mm/yyyy", "hh:mm:ss" and
// "dd/mm/yyyy hh:mm:ss" as the runtime's dates (a number beyond them as General), "#,##0.00"
// with the regional decimal sign and the other sign grouping, anything else as General.
QString TextoConFormato(double valor, const QString& formatoNumero);

class Hoja;

// A rectangle of cells, or whole columns, or the whole sheet. Formats set on whole columns
// belong to the columns; on the whole sheet, to the sheet.
class Rango {
public:
    Rango(Hoja& hoja, int fila1, int col1, int fila2, int col2);

    void Value(const Contenido& valor);
    void Formula(const QString& formula);
    void NumberFormat(const QString& formato);
    void FontColor(int colorVB);
    void FontSize(double puntos);
    void FontBold(bool negrita);
    // The font style by name: "Negrita" or "Bold" is bold, "Normal" is not; other names are
    // ignored, as a spreadsheet of another language ignores a style it does not know.
    void FontStyle(const QString& estilo);
    void InteriorColorIndex(int indice);
    void BordersLineStyle(int estilo);
    void ColumnWidth(double ancho);
    // Fits the width of every column of the range to its contents.
    void EntireColumnAutoFit();
    Rango EntireColumn() const;

private:
    template <class F> void Aplica(F&& cambio);
    bool ColumnasEnteras() const { return f1_ == 1 && f2_ == MaxFilas; }
    Hoja& hoja_;
    int f1_, c1_, f2_, c2_;
};

class Hoja {
public:
    explicit Hoja(QString nombre);

    QString Name() const { return nombre_; }
    Rango Cells(int fila, int columna) { return Rango(*this, fila, columna, fila, columna); }
    Rango Cells() { return Rango(*this, 1, 1, MaxFilas, MaxColumnas); }
    Rango Range(const QString& ref);  // "A1" or "A1:C3"
    Rango Columns(int columna) { return Rango(*this, 1, columna, MaxFilas, columna); }

    // Reading back the model.
    const Celda* CeldaEn(int fila, int columna) const;
    Formato FormatoEn(int fila, int columna) const;  // cell, else column, else sheet
    int UltimaFila() const { return static_cast<int>(filas_.size()); }
    int UltimaColumna() const { return ultimaColumna_; }
    double TamanoFuente() const { return tamanoFuente_; }
    double AnchoColumna(int columna) const;  // -1: the default width
    bool AutoAjustada(int columna) const;
    // The value a formula gives: SUM over a range is evaluated, anything else is 0.
    double ValorFormula(const QString& formula) const;
    // The text a cell shows under its number format.
    QString TextoMostrado(int fila, int columna) const;

private:
    friend class Rango;
    friend class Libro;
    struct Columna {
        double ancho = -1;
        bool autoAjuste = false;
        quint16 formato = 0;
    };
    Celda& CeldaParaEscribir(int fila, int columna);
    quint16 Interna(const Formato& f);
    const Formato& FormatoNumero(quint16 i) const { return formatos_[i]; }

    QString nombre_;
    std::vector<std::vector<Celda>> filas_;
    std::map<int, Columna> columnas_;
    std::vector<Formato> formatos_{Formato{}};
    QHash<Formato, quint16> indices_;
    double tamanoFuente_ = 11;
    int ultimaColumna_ = 0;
};

class Libro {
public:
    explicit Libro(int hojas);
    Hoja& ActiveSheet() { return *hojas_[activa_]; }
    // Writes the workbook as an .xlsx file, replacing one of the same name. False, with the
    // reason in `error`, when it could not be written.
    bool SaveAs(const QString& ruta, QString* error = nullptr);

private:
    std::vector<std::unique_ptr<Hoja>> hojas_;
    int activa_ = 0;
};

// Shows a workbook to the user. The program installs its Qt window (widgets/visor_libro.h);
// tests install one of their own and look at what would have been shown; until one is
// installed nothing is shown.
class Visor {
public:
    virtual ~Visor() = default;
    // The print preview of a sheet: modal, returns when the user closes it.
    virtual void VistaPrevia(const Hoja& hoja) = 0;
    // A visible application: the workbook stays open for the user after the caller is done.
    virtual void Muestra(std::shared_ptr<Libro> libro) = 0;
};
Visor& VisorActual();
void EstableceVisor(std::shared_ptr<Visor> visor);  // nullptr: back to showing nothing

// The application object: hidden until made visible, with its open workbooks.
class Aplicacion {
public:
    void Visible(bool visible);
    bool Visible() const { return visible_; }
    int SheetsInNewWorkbook = 3;
    Libro& WorkbooksAdd();
    Libro* ActiveWorkbook() { return libros_.empty() ? nullptr : libros_.back().get(); }
    Hoja* ActiveSheet() { return libros_.empty() ? nullptr : &libros_.back()->ActiveSheet(); }
    void PrintPreview(Hoja& hoja);  // the sheet's PrintPreview
    // Closes the workbooks without saving them (an application made visible keeps them).
    void Quit();

private:
    std::vector<std::shared_ptr<Libro>> libros_;
    bool visible_ = false;
};

// The sheet as an HTML table (texts escaped), for the viewers.
QString HtmlDeHoja(const Hoja& hoja);

}  // namespace kv::excel
