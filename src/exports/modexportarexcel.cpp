#include "exports/modexportarexcel.h"

#include "controles/avance_control.h"
#include "controles/servicios_control.h"
#include "data/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/basic/conversiones.h"
#include "platform/dialogos/avisos.h"
#include "platform/dialogos/dialogos.h"
#include "platform/excel/excel.h"
#include "platform/excel/libro_continuo.h"
#include "startup/modglobal.h"

#include <QFile>
#include <QRegularExpression>
#include <map>
#include <memory>
#include <vector>

namespace kv::ModExportarExcel {

namespace {

constexpr int ColorRojo = 255, ColorBlanco = 0xFFFFFF, IndiceGris = 15, IndiceAzul = 5;

// Where the sheet goes: the workbook model, which holds every cell so that the sheet can be
// shown or previewed, or the workbook written to its file as the rows are read, which holds
// none. Each cell comes with its whole format, as the model would have made it.
class Destino {
public:
    virtual ~Destino() = default;
    virtual void Celda(int fila, int col, const excel::Contenido& valor, const excel::Formato& formato) = 0;
    // `valor` is what the formula gives over the rows written.
    virtual void Formula(int fila, int col, const QString& formula, double valor, const excel::Formato& formato) = 0;
    virtual void FormatoColumna(int col, const excel::Formato& formato) = 0;
    virtual void Ancho(int col, double ancho) = 0;
    // Fits every column written so far to its contents, those to come included.
    virtual void AutoAjusta() = 0;
    // Hands the sheet over: saved under `archivo`, previewed, or shown. False, told through
    // `dialogos`, when a file was asked for and not written.
    virtual bool Entrega(Dialogos& dialogos, bool vistaPrevia, const QString& archivo) = 0;
};

class DestinoModelo final : public Destino {
public:
    DestinoModelo(excel::Aplicacion& app, excel::Hoja& hoja) : app_(app), hoja_(hoja) { hoja_.Cells().FontSize(11); }
    void Celda(int fila, int col, const excel::Contenido& valor, const excel::Formato& formato) override {
        excel::Rango r = hoja_.Cells(fila, col);
        r.Value(valor);
        Aplica(r, formato);
    }
    void Formula(int fila, int col, const QString& formula, double, const excel::Formato& formato) override {
        excel::Rango r = hoja_.Cells(fila, col);
        r.Formula(formula);
        Aplica(r, formato);
    }
    void FormatoColumna(int col, const excel::Formato& formato) override { Aplica(hoja_.Columns(col), formato); }
    void Ancho(int col, double ancho) override { hoja_.Columns(col).ColumnWidth(ancho); }
    void AutoAjusta() override { hoja_.Cells().EntireColumnAutoFit(); }
    bool Entrega(Dialogos& dialogos, bool vistaPrevia, const QString& archivo) override;

private:
    static void Aplica(excel::Rango r, const excel::Formato& f) {
        r.NumberFormat(f.formatoNumero);
        r.FontColor(f.colorFuente);
        r.FontSize(f.tamano);
        r.FontBold(f.negrita);
        r.InteriorColorIndex(f.colorInterior);
        r.BordersLineStyle(f.bordes);
    }
    excel::Aplicacion& app_;
    excel::Hoja& hoja_;
};

class DestinoContinuo final : public Destino {
public:
    DestinoContinuo(const QString& ruta, int hojas) : libro_(ruta, hojas) {}
    // False when the file cannot even be begun.
    bool Bien() const { return libro_.Bien(); }
    void Celda(int fila, int col, const excel::Contenido& valor, const excel::Formato& formato) override {
        libro_.Escribe(fila, col, valor, formato);
    }
    void Formula(int fila, int col, const QString& formula, double valor, const excel::Formato& formato) override {
        libro_.EscribeFormula(fila, col, formula, valor, formato);
    }
    void FormatoColumna(int col, const excel::Formato& formato) override { libro_.FormatoColumna(col, formato); }
    void Ancho(int col, double ancho) override { libro_.ColumnWidth(col, ancho); }
    void AutoAjusta() override { libro_.AutoAjusta(1, excel::MaxColumnas); }
    bool Entrega(Dialogos& dialogos, bool vistaPrevia, const QString& archivo) override;

private:
    excel::LibroContinuo libro_;
};

// What one export keeps between its routines: the model's application when the sheet is held
// there, where the routines write, the title rows and the header row's number.
struct Exportacion {
    DB_Dll* db = nullptr;  // whose server dates the title row
    std::unique_ptr<excel::Aplicacion> excel;
    std::unique_ptr<Destino> destino;
    QString titulo, subtitulo;
    double fila = 1;
};

// The export that the module's own routines (CrearLibroExcel, EscribirEncabezadoExcel) write
// in when called on their own; ExportarExcelPorRS keeps its export to itself.
Exportacion& DelModulo() {
    static Exportacion e;
    return e;
}

// Runs one statement of the export; a failure skips it and the export goes on. Only runtime
// errors are skipped: ending the program still ends it.
template <class F> void Intenta(F&& paso) {
    try {
        paso();
    } catch (const std::exception&) {
    }
}

bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }
// The blanks of the pattern below (\s without Unicode properties).
bool EsBlanco(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// A text is a number other than zero when its whole text is one (the pattern) and the amount
// it reads as is not zero. A code of digits alone is answered here and a text with a letter
// cannot match: only the rest pays for the pattern and the reading.
bool TextoNumeroNoCero(const QString& t) {
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n && (t[i] == u' ' || t[i] == u'\t')) ++i;  // the blanks the amount reading skips
    if (i < n && (t[i] == u'-' || t[i] == u'+')) ++i;
    bool cifras = false, noCero = false;
    for (; i < n && EsDigito(t[i]); ++i) {
        cifras = true;
        noCero = noCero || t[i] != u'0';
    }
    qsizetype j = i;
    while (j < n && EsBlanco(t[j])) ++j;
    // Digits alone: not zero reads as an amount other than zero, or as one too long for an
    // amount, which is certainly not zero either.
    if (cifras && j == n) return noCero;
    for (const QChar c : t)
        if (!EsDigito(c) && !EsBlanco(c) && c != u'.' && c != u',' && c != u'-' && c != u'+') return false;
    static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    if (!numero.match(t).hasMatch()) return false;
    try {
        return Moneda::DesdeTexto(t) != Moneda{};
    } catch (const std::exception&) {
        return true;  // too long for an amount, so certainly not zero
    }
}

// A value counts as a number for the sheet only when its whole text is one and it is not
// zero: a date or a code with letters is no number, whatever digits it starts with.
bool EsNumeroNoCero(const Valor& v) {
    switch (v.tipo()) {
    case Valor::Tipo::Entero: return std::get<qint64>(v.dato()) != 0;
    case Valor::Tipo::Doble: return std::get<double>(v.dato()) != 0;
    case Valor::Tipo::Moneda: return std::get<Moneda>(v.dato()) != Moneda{};
    case Valor::Tipo::Texto: return TextoNumeroNoCero(std::get<QString>(v.dato()));
    default: return false;
    }
}

// The number a numeric field's value holds; amounts keep their four decimals.
double Numero(const Valor& v) {
    switch (v.tipo()) {
    case Valor::Tipo::Entero: return static_cast<double>(std::get<qint64>(v.dato()));
    case Valor::Tipo::Doble: return std::get<double>(v.dato());
    case Valor::Tipo::Moneda: return std::get<Moneda>(v.dato()).ADoble();
    default: return Moneda::DesdeTexto(TextoCanonico(v)).ADoble();
    }
}

excel::Contenido Tal(const Valor& v) {
    if (v.tipo() == Valor::Tipo::Texto) return std::get<QString>(v.dato());
    if (v.EsNulo() || v.EsVacio()) return std::monostate{};
    return Numero(v);
}

const QString kImporte = QStringLiteral("#,##0.00"), kTexto = QStringLiteral("@"),
              kDia = QStringLiteral("dd/mm/yyyy"), kHora = QStringLiteral("hh:mm:ss"),
              kDiaHora = QStringLiteral("dd/mm/yyyy hh:mm:ss");

// One column of the sheet while its rows are written.
struct ColumnaHoja {
    int campo = 0;  // the recordset's field
    bool soloFecha = false;  // "FhUltimoCosto": its dates show the day alone
    // The format a new cell of the column starts with; a date gives the column its format.
    excel::Formato formato;
    bool total = false;
    double suma = 0;  // the numbers written under the header, as its total adds them
};

// A cell as the rules of its field's type make it; none when the value could not be read
// (an odd row still greys the empty cell).
struct CeldaHoja {
    bool hay = false;
    excel::Contenido valor;
    excel::Formato formato;
    const QString* formatoFecha = nullptr;  // a date's format, which its column takes
};

void Fecha(CeldaHoja& c, const ColumnaHoja& col, const Valor& v) {
    const QDateTime fecha = CDate(v);
    bool soloFecha = col.soloFecha;
    if (!soloFecha) {
        // A date-time's text shows a time exactly when it is not midnight.
        const QTime h = fecha.time();
        soloFecha = v.tipo() == Valor::Tipo::Fecha ? h.hour() == 0 && h.minute() == 0 && h.second() == 0
                                                   : !TextoCanonico(v).contains(u':');
    }
    if (soloFecha) {
        c.valor = SerialFecha(fecha.date(), QTime(0, 0));
        c.formatoFecha = &kDia;
    } else {
        // The moment is kept whole: a date-time shows its date too, a time of day alone
        // shows only the time.
        c.valor = SerialFecha(fecha);
        c.formatoFecha = fecha.date() == QDate(1899, 12, 30) ? &kHora : &kDiaHora;
    }
    c.hay = true;
    c.formato.formatoNumero = *c.formatoFecha;
}

CeldaHoja Celda(const ado::Field& campo, const ColumnaHoja& col) {
    CeldaHoja c;
    c.formato = col.formato;
    try {
        const Valor v = campo.Value();
        if (EsNumeroNoCero(v)) {
            switch (campo.Type()) {
            case ado::tipo::Entero:
            case ado::tipo::EnteroLargo: c.valor = Numero(v); break;
            // Floating-point columns hold amounts and rates (computed columns of the views among
            // them) just as numeric ones do; the text format would turn them into text on editing.
            case ado::tipo::Numerico:
            case ado::tipo::Moneda:
            case ado::tipo::Doble:
            case ado::tipo::Simple:
                c.formato.formatoNumero = kImporte;
                c.hay = true;  // the format is set before the value is read
                c.valor = Numero(v);
                break;
            default:
                c.formato.formatoNumero = kTexto;
                c.hay = true;
                c.valor = Tal(v);
                break;
            }
        } else if (IsDate(v)) {
            Fecha(c, col, v);
        } else if (v.tipo() == Valor::Tipo::Texto) {
            c.valor = std::get<QString>(v.dato()).trimmed();
        } else if (v.tipo() == Valor::Tipo::Booleano) {
            c.valor = TextoCanonico(v);
        } else {
            c.valor = Tal(v);
        }
        c.hay = true;
    } catch (const std::exception&) {
    }
    return c;
}

// Progress once per row and by time: painting it, or showing the sign, for every field cost
// more than writing the field. The caller's sink lets the window breathe at every row (it
// decides how often); the sign does so at every showing, where its cancel button is seen.
class Avance {
public:
    Avance(AvanceControl* sink, long total, QString titulo) : sink_(sink), total_(total), titulo_(std::move(titulo)) {}
    // False when the operator cancelled on the sign.
    bool Fila(double fila, long posicion) {
        if (sink_) sink_->Cede();
        if (!ritmo_.Toca(posicion == total_)) return true;
        if (sink_) {
            const QString texto = titulo_ + QStringLiteral(" Leidos: ") + QString::number(posicion)
                + QStringLiteral(" DE ") + QString::number(total_) + QStringLiteral(" Avance: ");
            sink_->Progreso(total_ > 0 ? posicion * 100.0 / total_ : 0, texto);
            return true;
        }
        bool cancelado = false;
        Aviso().CartelMostrar(cancelado, QStringLiteral("Exportando a Excel"), QStringLiteral("Espere Por Favor"),
                              QString::number(static_cast<qint64>(fila)) + QStringLiteral(" de ")
                                  + QString::number(total_));
        return !cancelado;
    }

private:
    AvanceControl* sink_;
    long total_;
    QString titulo_;
    Ritmo ritmo_{40};  // ms
};

// The bold =SUM under each column named in `camposTotal`, from the first row under the header
// to the last record. The model makes every cell of the row up to the last total, each with
// its column's format: those are written too.
void EscribeTotales(Destino& d, std::vector<ColumnaHoja>& columnas, const QStringList& nombres,
                    int filaEncabezado, int ultimaFila, const QString& camposTotal) {
    if (camposTotal.isEmpty()) return;
    int ultima = 0;
    for (const QString& nombre : camposTotal.split(u','))
        for (size_t i = 0; i < columnas.size(); ++i)
            if (nombres.value(static_cast<int>(i) + 1) == nombre) {
                columnas[i].total = true;
                ultima = std::max(ultima, static_cast<int>(i) + 1);
            }
    for (int col = 1; col <= ultima; ++col) {
        const ColumnaHoja& c = columnas[static_cast<size_t>(col - 1)];
        Intenta([&] {
            if (!c.total) return d.Celda(ultimaFila + 1, col, std::monostate{}, c.formato);
            // Columns past AZ have no letter in the short list; their own name serves.
            QString letra = LetraColumna(col - 1);
            if (letra.isEmpty()) letra = excel::NombreColumna(col);
            excel::Formato negrita = c.formato;
            negrita.negrita = true;
            d.Formula(ultimaFila + 1, col,
                      QStringLiteral("=SUM(") + letra + QString::number(filaEncabezado + 1) + QStringLiteral(":") + letra
                          + QString::number(ultimaFila) + QStringLiteral(")"),
                      c.suma, negrita);
        });
    }
}

// The workbook held in the model is saved, previewed or shown.
bool DestinoModelo::Entrega(Dialogos& dialogos, bool vistaPrevia, const QString& archivo) {
    excel::Aplicacion& app = app_;
    if (vistaPrevia) {
        app.Visible(true);
        if (excel::Hoja* hoja = app.ActiveSheet()) app.PrintPreview(*hoja);
        return true;
    }
    if (archivo.isEmpty()) {
        app.Visible(true);
        return true;
    }
    QString error;
    excel::Libro* libro = app.ActiveWorkbook();
    if (libro && libro->SaveAs(archivo, &error)) {
        app.Quit();
        return true;
    }
    // The rows are not thrown away: the workbook stays open for the user to save elsewhere.
    dialogos.MsgBox(QStringLiteral("No se pudo guardar el archivo ") + archivo + QStringLiteral("\r\n") + error,
                    estilo::Exclamation, QStringLiteral("Exportar a Excel"));
    app.Visible(true);
    return false;
}

// The written workbook is put in place (it is never previewed nor shown).
bool DestinoContinuo::Entrega(Dialogos& dialogos, bool, const QString& archivo) {
    QString error;
    if (libro_.Cierra(&error)) return true;
    dialogos.MsgBox(QStringLiteral("No se pudo guardar el archivo ") + archivo + QStringLiteral("\r\n") + error,
                    estilo::Exclamation, QStringLiteral("Exportar a Excel"));
    return false;
}

// The workbook written as its rows are read, under `ruta`; false when it cannot even be begun.
bool CreaLibroContinuo(Exportacion& e, const QString& ruta, int& hojas) {
    if (hojas == 0) hojas = 2;
    auto destino = std::make_unique<DestinoContinuo>(ruta, hojas);
    if (!destino->Bien()) return false;
    e.destino = std::move(destino);
    return true;
}

// A hidden application with a new workbook whose sheet holds what is written.
void CreaLibroModelo(Exportacion& e, int& hojas) {
    if (hojas == 0) hojas = 2;
    e.excel = std::make_unique<excel::Aplicacion>();
    e.excel->Visible(false);
    e.excel->SheetsInNewWorkbook = hojas;
    e.excel->WorkbooksAdd();
    e.destino = std::make_unique<DestinoModelo>(*e.excel, *e.excel->ActiveSheet());
}

void EscribeEncabezado(Exportacion& e, int NumColumnas, const QStringList& nombres, const QList<int>& anchos) {
    if (!e.destino) return;
    Destino& d = *e.destino;
    const int n = NumColumnas - 1;
    int r = 1;
    excel::Formato rojaNegrita;
    rojaNegrita.colorFuente = ColorRojo;
    rojaNegrita.negrita = true;
    if (!e.titulo.isEmpty()) {
        Intenta([&] {
            // The date goes over the last column (the first when there is none), over the
            // title when that is the same cell.
            const int columnaFecha = std::max(n, 1);
            if (columnaFecha != 2) d.Celda(r, 2, e.titulo, rojaNegrita);
            d.Celda(r, columnaFecha, ModGlobal::FechaServidor(*e.db).toString(QStringLiteral("dd/MM")), rojaNegrita);
        });
        ++r;
    }
    if (!e.subtitulo.isEmpty()) {
        Intenta([&] { d.Celda(r, 1, e.subtitulo, rojaNegrita); });
        ++r;
    }
    if (n >= 1) {
        excel::Formato encabezado;
        encabezado.bordes = 1;
        encabezado.colorInterior = IndiceAzul;
        encabezado.colorFuente = ColorBlanco;
        encabezado.negrita = true;
        for (int i = 1; i <= n; ++i) d.Celda(r, i, nombres.value(i), encabezado);
        for (int i = 1; i <= n; ++i) d.Ancho(i, anchos.value(i) / 90.0);
    }
    e.fila = r;
}

}  // namespace

excel::Aplicacion* ExcelActual() { return DelModulo().excel.get(); }

QString LetraColumna(int Indice) {
    static const QStringList letras =
        QStringLiteral("A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z,AA,AB,AC,AD,AE,AF,AG,AH,AI,AJ,"
                       "AK,AL,AM,AN,AO,AP,AQ,AR,AS,AT,AU,AV,AW,AX,AY,AZ")
            .split(u',');
    return letras.value(Indice);
}

void CrearLibroExcel(int& Hojas) { CreaLibroModelo(DelModulo(), Hojas); }

void EscribirEncabezadoExcel(DB_Dll& db, int NumColumnas, const QStringList& nombres, const QList<int>& anchos) {
    DelModulo().db = &db;
    EscribeEncabezado(DelModulo(), NumColumnas, nombres, anchos);
}

Resultado ExportarExcelPorRS(DB_Dll& db, Dialogos& dialogos, const QString& SQL, bool VistaPrevia, const QString& Titulo,
                        const QString& Subtitulo, const QString& Archivo, AvanceControl* Progreso,
                        const QString& CamposTotal) {
    Intenta([&] {
        if (!Archivo.isEmpty() && ModGlobal::ExisteArchivo(Archivo)) QFile::remove(QString(Archivo).remove(u'"'));
    });
    Exportacion e;
    e.db = &db;
    e.titulo = Titulo;
    e.subtitulo = Subtitulo;
    // Read forward, one row held at a time: a year of a book never sits in memory.
    ado::Recordset rs;
    rs.CursorLocation = ado::adUseServer;
    Intenta([&] { db.AbrirRecordset(SQL, rs); });
    // A recordset left closed is a query the data layer refused and has already told.
    if (rs.State() == ado::adStateClosed) return Resultado::Fallo;
    bool vacio = true;
    Intenta([&] { vacio = rs.BOF() || rs.EOF_(); });
    if (vacio) return Resultado::SinFilas;

    QStringList nombres{QString()};
    QList<int> anchos{0};
    std::vector<ColumnaHoja> columnas;
    // An expression's defined size is known once its rows are read: the widths are set again
    // at the end.
    const auto ancho = [](const ado::Field& campo) { return static_cast<int>(std::max<qint64>(campo.DefinedSize(), 500)); };
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const ado::Field campo = rs.Fields(i);
        if (campo.Name() == QLatin1String("ID")) continue;
        nombres << campo.Name();
        anchos << ancho(campo);
        ColumnaHoja c;
        c.campo = i;
        c.soloFecha = campo.Name() == QLatin1String("FhUltimoCosto");
        columnas.push_back(c);
    }
    // A sheet saved to a file is written as its rows are read. One to be shown or previewed is
    // held in the model, and so is one whose file cannot even be begun: its rows stay open for
    // the user to save elsewhere.
    int hojas = 0;
    const bool continuo = !VistaPrevia && !Archivo.isEmpty() && CreaLibroContinuo(e, Archivo, hojas);
    if (!continuo) CreaLibroModelo(e, hojas);
    Destino& destino = *e.destino;
    EscribeEncabezado(e, static_cast<int>(nombres.size()), nombres, anchos);
    const bool conCartel = Progreso == nullptr;
    if (conCartel) Aviso().CartelInicio(QStringLiteral("Exportando a Excel"), true);
    long total = -1;
    Intenta([&] { total = rs.RecordCount(); });
    Avance avance(Progreso, total, e.titulo);
    const int filaEncabezado = static_cast<int>(e.fila);
    int fila = filaEncabezado;
    bool cancelado = false, autoAjuste = false;
    QString fallaLectura;
    while (!rs.EOF_()) {
        if (!avance.Fila(fila, rs.AbsolutePosition())) {
            cancelado = true;
            break;
        }
        const int filaHoja = fila + 1;
        for (size_t i = 0; i < columnas.size(); ++i) {
            ColumnaHoja& col = columnas[i];
            const int c = static_cast<int>(i) + 1;
            Intenta([&] {
                CeldaHoja celda = Celda(rs.Fields(col.campo), col);
                if (filaHoja % 2 == 1) {
                    celda.hay = true;
                    celda.formato.colorInterior = IndiceGris;
                }
                if (!celda.hay) return;
                if (const double* d = std::get_if<double>(&celda.valor)) col.suma += *d;
                destino.Celda(filaHoja, c, celda.valor, celda.formato);
                if (!celda.formatoFecha) return;
                // A date gives its column its format and fits every column to its contents.
                if (col.formato.formatoNumero != *celda.formatoFecha) {
                    col.formato.formatoNumero = *celda.formatoFecha;
                    destino.FormatoColumna(c, col.formato);
                }
                if (!autoAjuste) destino.AutoAjusta();
                autoAjuste = true;
            });
        }
        ++fila;
        try {
            rs.MoveNext();
        } catch (const ErrorVB& e) {
            fallaLectura = e.Description;
            break;
        }
    }
    if (!cancelado && fallaLectura.isEmpty()) EscribeTotales(destino, columnas, nombres, filaEncabezado, fila, CamposTotal);
    if (!autoAjuste)
        for (size_t i = 0; i < columnas.size(); ++i)
            Intenta([&] { destino.Ancho(static_cast<int>(i) + 1, ancho(rs.Fields(columnas[i].campo)) / 90.0); });
    if (conCartel) Aviso().CartelCerrar();
    // A read that broke off leaves no workbook: half a book is not handed over as the book.
    if (!fallaLectura.isEmpty()) {
        e.destino.reset();
        e.excel.reset();
        dialogos.MsgBox(QStringLiteral("Se interrumpió la lectura de los datos: ") + fallaLectura
                            + (VistaPrevia || Archivo.isEmpty() ? QString()
                                                                : QStringLiteral("\r\nNo se guardó el archivo ") + Archivo),
                        estilo::Exclamation, QStringLiteral("Exportar a Excel"));
        return Resultado::Fallo;
    }
    bool entregado = false;
    Intenta([&] { entregado = destino.Entrega(dialogos, VistaPrevia, Archivo); });
    return entregado ? Resultado::Hecho : Resultado::Fallo;
}

}  // namespace kv::ModExportarExcel
