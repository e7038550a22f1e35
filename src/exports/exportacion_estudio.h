#pragma once
// The data package for an external accounting firm: for one period and optionally one
// business unit, up to eight outputs into a destination folder (five workbooks, the tax
// authority's files and two PDF IVA books made by sibling programs). Each output done is
// stamped with the server's date in the configuration table and announced by a notice that
// closes itself, so an unattended run is never held up. An output not done is neither stamped
// nor announced: its failure is told once, with its cause.
#include "exports/modexportarexcel.h"

#include "platform/basic/valor.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>

namespace kv {
class AvanceControl;
class DB_Dll;
class Dialogos;

// The outputs, numbered as the window's check boxes and as the configuration keys that keep
// each one's last run ("UltimaContadores<n>") and whether it is ticked ("GenUltimaContadores<n>").
enum class SalidaEstudio : int {
    DetalleVentas = 0,   // workbook
    ArchivosAfip = 1,    // the tax authority's files, by a sibling program
    IvaCompras = 2,      // workbook
    DetalleCompras = 3,  // workbook
    IvaVentas = 4,       // workbook
    Asientos = 5,        // workbook
    PdfCompras = 6,      // PDF book, by a sibling program
    PdfVentas = 7,       // PDF book, by a sibling program
};
inline constexpr size_t CantidadSalidas = 8;

// What the run reads from the export window.
struct DatosExportacionEstudio {
    QString Destino;        // destination folder, as typed
    QString UnidadNegocio;  // business-unit code, as typed (line breaks are dropped)
    QString FhDesde;        // first and last date of the period, day first, or empty
    QString FhHasta;
    std::array<bool, CantidadSalidas> Genera{};  // which outputs, indexed by SalidaEstudio
};

// The services the run hands its work to; the defaults are the program's own, tests replace
// them to observe what would have been produced.
struct ServiciosExportacionEstudio {
    // The workbook of one query (arguments: SQL, title, .xlsx path, progress sink, totals).
    std::function<ModExportarExcel::Resultado(const QString&, const QString&, const QString&, AvanceControl*,
                                              const QString&)>
        ExportaExcel;
    // The timed notice (message, title, seconds).
    std::function<void(const QString&, const QString&, int)> MostrarAviso;
    // Keeps one of the run's settings (key, value) in the company's configuration table.
    std::function<void(const QString&, const Valor&)> GrabaConfiguracion;
    // The server's date and time, that stamps each output done.
    std::function<QDateTime()> FechaServidor;
    // Starts a sibling program with its parameter list, as the launcher does (`entera`: the
    // list passed whole; otherwise only what follows its first blank); its task number, 0 when
    // it did not start.
    std::function<qint32(const QString& programa, QString& parametros, bool entera)> Lanza;
    // The program's own, handed by the export window (and defined with it): the Excel export on
    // the program's database and dialogs, its timed notice, configuration table, server clock
    // and launcher.
    static ServiciosExportacionEstudio DelPrograma();
};

class ExportacionEstudio {
public:
    // Columns that get a totals row in the two IVA-book workbooks.
    static const QString CamposTotal;
    // Output order: not the index order of the window's boxes.
    static constexpr std::array<SalidaEstudio, CantidadSalidas> Orden{
        SalidaEstudio::DetalleVentas, SalidaEstudio::ArchivosAfip, SalidaEstudio::DetalleCompras,
        SalidaEstudio::IvaCompras,    SalidaEstudio::PdfCompras,   SalidaEstudio::PdfVentas,
        SalidaEstudio::IvaVentas,     SalidaEstudio::Asientos};

    // `progreso` is the window's sink for the workbooks' progress; null: the progress sign.
    // "Debe informar la carpeta destino" is asked through `dialogos`.
    ExportacionEstudio(DatosExportacionEstudio datos, ServiciosExportacionEstudio servicios, Dialogos& dialogos,
                       AvanceControl* progreso = nullptr);

    // Saves the unit and the folder, checks the folder, then does the ticked outputs in
    // order. False when it stopped at the check ("Debe informar la carpeta destino", or a
    // folder that could not be made).
    bool Ejecuta();

    // The date and business-unit filter: empty or beginning with " Where "/" WHERE ".
    static QString ArmaWhere(const QString& desde, const QString& hasta, const QString& unidad);
    // The business unit without line breaks, trimmed.
    static QString UnidadLimpia(const QString& unidad);
    // The query of a workbook output with the filter `w`; empty for the others.
    static QString SentenciaSalida(SalidaEstudio n, const QString& w);
    // SIAP\<month>-<year>\ under the destination (with its separator); SIAP\ alone when the
    // first date is not a date.
    static QString CarpetaMes(const QString& destino, const QString& desde);

private:
    // Each gives true when its output was done; false when it was not, and the user was told.
    bool HazSalida(SalidaEstudio n, const QString& where);
    bool ArchivosAfip();
    bool LibroPdf(SalidaEstudio n);
    bool CreaCarpeta(const QString& carpeta);
    QString Destino() const;  // the folder as made and saved: trimmed
    QString Prefijo() const;
    QString Etiquetas() const;  // "<d>_<h>"

    DatosExportacionEstudio datos_;
    ServiciosExportacionEstudio servicios_;
    Dialogos& dialogos_;
    AvanceControl* progreso_;
    QString unidadSql_;
    QString rutaSalida_;
};

}  // namespace kv

namespace kv {

// Sets the province of the 2022 purchase vouchers whose IVA-book row has none to their
// supplier's province; a supplier without one leaves its voucher as it is. A failing update is
// passed over (it stays in the connection's error collection) and the next row is done. Gives
// how many updates ran without error.
int CorrigeProvinciasCompras(DB_Dll& db);

}  // namespace kv
