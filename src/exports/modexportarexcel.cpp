#include "exports/modexportarexcel.h"

#include "controles/avance_control.h"
#include "data/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/basic/conversiones.h"
#include "platform/dialogos/avisos.h"
#include "platform/dialogos/dialogos.h"
#include "platform/excel/excel.h"
#include "startup/modglobal.h"

#include <QFile>
#include <QRegularExpression>
#include <memory>

namespace kv::ModExportarExcel {

namespace {

// What one export keeps between its routines.
std::unique_ptr<excel::Aplicacion> gExcel;
QString gTitulo, gSubtitulo;
double gFila = 1;

constexpr int ColorRojo = 255, ColorBlanco = 0xFFFFFF, IndiceGris = 15, IndiceAzul = 5;

// Runs one statement of the export; a failure skips it and the export goes on. Only runtime
// errors are skipped: ending the program still ends it.
template <class F> void Intenta(F&& paso) {
    try {
        paso();
    } catch (const std::exception&) {
    }
}

excel::Hoja* Hoja() { return gExcel ? gExcel->ActiveSheet() : nullptr; }

// A value counts as a number for the sheet only when its whole text is one and it is not
// zero: a date or a code with letters is no number, whatever digits it starts with.
bool EsNumeroNoCero(const Valor& v) {
    switch (v.tipo()) {
    case Valor::Tipo::Entero: return std::get<qint64>(v.dato()) != 0;
    case Valor::Tipo::Doble: return std::get<double>(v.dato()) != 0;
    case Valor::Tipo::Moneda: return std::get<Moneda>(v.dato()) != Moneda{};
    case Valor::Tipo::Texto: {
        static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
        const QString& t = std::get<QString>(v.dato());
        if (!numero.match(t).hasMatch()) return false;
        try {
            return Moneda::DesdeTexto(t) != Moneda{};
        } catch (const std::exception&) {
            return true;  // too long for an amount, so certainly not zero
        }
    }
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

void EscribeFecha(excel::Hoja& hoja, int fila, int col, const QString& campo, const Valor& v) {
    const QDateTime fecha = CDate(v);
    const bool soloFecha = campo == QLatin1String("FhUltimoCosto") || !TextoCanonico(v).contains(u':');
    double serial = 0;
    QString formato;
    if (soloFecha) {
        serial = SerialFecha(QDateTime(fecha.date(), QTime(0, 0)));
        formato = QStringLiteral("dd/mm/yyyy");
    } else {
        // The moment is kept whole: a date-time shows its date too, a time of day alone
        // shows only the time.
        serial = SerialFecha(fecha);
        formato = fecha.date() == QDate(1899, 12, 30) ? QStringLiteral("hh:mm:ss")
                                                      : QStringLiteral("dd/mm/yyyy hh:mm:ss");
    }
    hoja.Cells(fila, col).Value(serial);
    hoja.Cells(fila, col).NumberFormat(formato);
    hoja.Columns(col).NumberFormat(formato);
    hoja.Cells().EntireColumnAutoFit();
}

// One value by the rules of its field's type.
void EscribeCelda(excel::Hoja& hoja, int fila, int col, const ado::Field& campo) {
    const Valor v = campo.Value();
    auto celda = hoja.Cells(fila, col);
    if (EsNumeroNoCero(v)) {
        switch (campo.Type()) {
        case ado::tipo::Entero:
        case ado::tipo::EnteroLargo: celda.Value(Numero(v)); break;
        // Floating-point columns hold amounts and rates (computed columns of the views among
        // them) just as numeric ones do; the text format would turn them into text on editing.
        case ado::tipo::Numerico:
        case ado::tipo::Moneda:
        case ado::tipo::Doble:
        case ado::tipo::Simple:
            celda.NumberFormat(QStringLiteral("#,##0.00"));
            celda.Value(Numero(v));
            break;
        default:
            celda.NumberFormat(QStringLiteral("@"));
            celda.Value(Tal(v));
            break;
        }
    } else if (IsDate(v)) {
        EscribeFecha(hoja, fila, col, campo.Name(), v);
    } else if (v.tipo() == Valor::Tipo::Texto) {
        celda.Value(std::get<QString>(v.dato()).trimmed());
    } else if (v.tipo() == Valor::Tipo::Booleano) {
        celda.Value(TextoCanonico(v));
    } else {
        celda.Value(Tal(v));
    }
}

// Where progress is shown: the caller's sink, or the progress sign.
class Avance {
public:
    Avance(AvanceControl* sink, long total) : sink_(sink), total_(total) {}
    // False when the operator cancelled on the sign.
    bool Muestra(double fila, long posicion) {
        if (sink_) {
            // Painting the same bar again changes nothing, so only a new position repaints.
            if (posicion == pintada_) return true;
            pintada_ = posicion;
            const QString texto = gTitulo + QStringLiteral(" Leidos: ") + QString::number(posicion)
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
    // The sink lets the window breathe; the sign does so at every showing.
    void Cede() {
        if (sink_) sink_->Cede();
    }

private:
    AvanceControl* sink_;
    long total_;
    long pintada_ = -1;
};

void EscribeTotales(excel::Hoja& hoja, const ado::Recordset& rs, int filaEncabezado, int ultimaFila,
                    const QString& camposTotal) {
    if (camposTotal.isEmpty()) return;
    for (const QString& nombre : camposTotal.split(u',')) {
        int col = 0;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QString campo = rs.Fields(i).Name();
            if (campo == QLatin1String("ID")) continue;
            ++col;
            if (campo != nombre) continue;
            Intenta([&] {
                // Columns past AZ have no letter in the short list; their own name serves.
                QString letra = LetraColumna(col - 1);
                if (letra.isEmpty()) letra = excel::NombreColumna(col);
                auto celda = hoja.Cells(ultimaFila + 1, col);
                celda.FontStyle(QStringLiteral("Negrita"));
                celda.Formula(QStringLiteral("=SUM(") + letra + QString::number(filaEncabezado + 1)
                              + QStringLiteral(":") + letra + QString::number(ultimaFila) + QStringLiteral(")"));
            });
        }
    }
}

// Saves, previews or shows the workbook; false when a file was asked for and not written.
bool Entrega(Dialogos& dialogos, bool vistaPrevia, const QString& archivo) {
    excel::Aplicacion& app = *gExcel;
    if (vistaPrevia) {
        app.Visible(true);
        if (excel::Hoja* hoja = Hoja()) app.PrintPreview(*hoja);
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

}  // namespace

excel::Aplicacion* ExcelActual() { return gExcel.get(); }

QString LetraColumna(int Indice) {
    static const QStringList letras =
        QStringLiteral("A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z,AA,AB,AC,AD,AE,AF,AG,AH,AI,AJ,"
                       "AK,AL,AM,AN,AO,AP,AQ,AR,AS,AT,AU,AV,AW,AX,AY,AZ")
            .split(u',');
    return letras.value(Indice);
}

void CrearLibroExcel(int& Hojas) {
    if (Hojas == 0) Hojas = 2;
    gExcel = std::make_unique<excel::Aplicacion>();
    gExcel->Visible(false);
    gExcel->SheetsInNewWorkbook = Hojas;
    gExcel->WorkbooksAdd();
}

void EscribirEncabezadoExcel(int NumColumnas, const QStringList& nombres, const QList<int>& anchos) {
    excel::Hoja* hoja = Hoja();
    if (!hoja) return;
    const int n = NumColumnas - 1;
    int r = 1;
    auto rojaNegrita = [&](int fila, int col) {
        hoja->Cells(fila, col).FontColor(ColorRojo);
        hoja->Cells(fila, col).FontBold(true);
    };
    if (!gTitulo.isEmpty()) {
        Intenta([&] {
            hoja->Cells(r, 2).Value(gTitulo);
            hoja->Cells(r, n).Value(ModGlobal::FechaServidor().toString(QStringLiteral("dd/MM")));
            rojaNegrita(r, 2);
            rojaNegrita(r, n);
        });
        ++r;
    }
    if (!gSubtitulo.isEmpty()) {
        Intenta([&] {
            hoja->Cells(r, 1).Value(gSubtitulo);
            rojaNegrita(r, 1);
        });
        ++r;
    }
    hoja->Cells().FontSize(11);
    if (n >= 1) {
        excel::Rango encabezado(*hoja, r, 1, r, n);
        encabezado.BordersLineStyle(1);
        for (int i = 1; i <= n; ++i) hoja->Cells(r, i).InteriorColorIndex(IndiceAzul);
        encabezado.FontColor(ColorBlanco);
        encabezado.FontBold(true);
        for (int i = 1; i <= n; ++i) hoja->Cells(r, i).Value(nombres.value(i));
        for (int i = 1; i <= n; ++i) hoja->Columns(i).ColumnWidth(anchos.value(i) / 90.0);
    }
    gFila = r;
}

Resultado ExportarExcelPorRS(DB_Dll& db, Dialogos& dialogos, const QString& SQL, bool VistaPrevia, const QString& Titulo,
                        const QString& Subtitulo, const QString& Archivo, AvanceControl* Progreso,
                        const QString& CamposTotal) {
    Intenta([&] {
        if (!Archivo.isEmpty() && ModGlobal::ExisteArchivo(Archivo)) QFile::remove(QString(Archivo).remove(u'"'));
    });
    gTitulo = Titulo;
    gSubtitulo = Subtitulo;
    ado::Recordset rs;
    Intenta([&] { db.AbrirRecordset(SQL, rs, nullptr, 0, 1, -1, true); });
    // A recordset left closed is a query the data layer refused and has already told.
    if (rs.State() == ado::adStateClosed) return Resultado::Fallo;
    bool vacio = true;
    Intenta([&] { vacio = rs.BOF() || rs.EOF_(); });
    if (vacio) return Resultado::SinFilas;

    gFila = 1;
    QStringList nombres{QString()};
    QList<int> anchos{0};
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const ado::Field campo = rs.Fields(i);
        if (campo.Name() == QLatin1String("ID")) continue;
        nombres << campo.Name();
        anchos << static_cast<int>(std::max<qint64>(campo.DefinedSize(), 500));
    }
    int hojas = 0;
    CrearLibroExcel(hojas);
    EscribirEncabezadoExcel(static_cast<int>(nombres.size()), nombres, anchos);
    excel::Hoja& hoja = *Hoja();
    const bool conCartel = Progreso == nullptr;
    if (conCartel) Aviso().CartelInicio(QStringLiteral("Exportando a Excel"), true);
    const long total = rs.RecordCount();
    Avance avance(Progreso, total);
    const int filaEncabezado = static_cast<int>(gFila);
    int fila = filaEncabezado;
    bool cancelado = false;
    while (!cancelado && !rs.EOF_()) {
        avance.Cede();
        int col = 0;
        const long posicion = rs.AbsolutePosition();
        for (int i = 0; i < rs.FieldCount() && !cancelado; ++i) {
            const ado::Field campo = rs.Fields(i);
            if (campo.Name() == QLatin1String("ID")) continue;
            avance.Cede();
            if (!avance.Muestra(fila, posicion)) {
                cancelado = true;
                break;
            }
            ++col;
            Intenta([&] { EscribeCelda(hoja, fila + 1, col, campo); });
            if ((fila + 1) % 2 == 1) Intenta([&] { hoja.Cells(fila + 1, col).InteriorColorIndex(IndiceGris); });
            cancelado = !avance.Muestra(fila, posicion);
        }
        if (cancelado) break;
        ++fila;
        rs.MoveNext();
    }
    if (!cancelado) EscribeTotales(hoja, rs, filaEncabezado, fila, CamposTotal);
    if (conCartel) Aviso().CartelCerrar();
    bool entregado = false;
    Intenta([&] { entregado = Entrega(dialogos, VistaPrevia, Archivo); });
    gExcel.reset();
    return entregado ? Resultado::Hecho : Resultado::Fallo;
}

}  // namespace kv::ModExportarExcel
