/*
 * Produces the accountant's outputs for a date range and optional business unit: spreadsheets
 * exported from views, PDF books and the ArchivosAfip files written by launched programs. Ejecuta
 * saves the unit and destination to configuration, requires a destination, builds one WHERE
 * filter, makes the destination folder, then walks Orden and hands each output chosen in
 * datos_.Genera to HazSalida. HazSalida sends it to the spreadsheet export, the PDF program or the
 * ArchivosAfip program. Each of these sets rutaSalida_ before returning, and each success stamps
 * that output's configuration key with the server date and shows a notice naming rutaSalida_.
 * CorrigeProvinciasCompras fills the province of purchase vouchers from their supplier's record.
 */
#include "exports/exportacion_estudio.h"

#include "platform/basic/carpetas.h"

#include "controles/literales_sql.h"
#include "controles/servicios_control.h"
#include "data/db_dll.h"
#include "data/sentencia.h"
#include "exports/modexportarexcel.h"
#include "platform/ado/ado.h"
#include "platform/basic/conversiones.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal_lanzador.h"

#include <QDir>

namespace kv {

namespace {

// Output n's file name before its date tags, and the workbook title.
struct Salida {
    // The fixed start of the output's file name; Etiquetas and, for spreadsheets, ".xlsx" follow
    // it.
    const char* nombre;
    const char* titulo;
};
// The two PDF outputs get an empty title, since only their name is used. ArchivosAfip gets an
// empty name and title, but HazSalida sends it elsewhere before this is reached.
Salida DatosSalida(SalidaEstudio n) {
    switch (n) {
    case SalidaEstudio::DetalleVentas: return {"DetalleLibroIVAVentas_", "Detalle Ventas"};
    case SalidaEstudio::IvaCompras: return {"LibroIVACompras_", "Iva Compras"};
    case SalidaEstudio::DetalleCompras: return {"DetalleLibroIVACompras_", "Detalle Compras"};
    case SalidaEstudio::IvaVentas: return {"LibroIVAVentas_", "Iva Ventas"};
    case SalidaEstudio::Asientos: return {"Asientos_", "Asientos"};
    case SalidaEstudio::PdfCompras: return {"LibroIVACompras_", ""};
    case SalidaEstudio::PdfVentas: return {"LibroIVAVentas_", ""};
    case SalidaEstudio::ArchivosAfip: break;
    }
    return {"", ""};
}

// Used both to route an output to LibroPdf and to add ".PDF" to its notice, because LibroPdf's
// path carries no extension.
bool EsPdf(SalidaEstudio n) { return n == SalidaEstudio::PdfCompras || n == SalidaEstudio::PdfVentas; }

}  // namespace

// Passed to the spreadsheet export only for IvaCompras and IvaVentas; every other output passes an
// empty list.
const QString ExportacionEstudio::CamposTotal = QStringLiteral(
    "IMPORTE_TOTAL,NETO_NO_GRAVADO,NETO_GRAVADO,EXENTO,IVA_RESP_INSC,IVA_MONOTRIBUTO,IVA_CONS_FINAL,PERC_IIBB,"
    "PERC_IVA,IVA_21,IVA_105,IVA_27,NETO_21,NETO_105,NETO_27,NETO_1735,IVA_1735");

ExportacionEstudio::ExportacionEstudio(DatosExportacionEstudio datos, ServiciosExportacionEstudio servicios,
                                       Dialogos& dialogos, AvanceControl* progreso)
    : datos_(std::move(datos)), servicios_(std::move(servicios)), dialogos_(dialogos), progreso_(progreso) {}

// Trims, drops every CR-LF pair, then trims again, so a unit pasted as " A\r\nB " becomes "AB".
QString ExportacionEstudio::UnidadLimpia(const QString& unidad) {
    return QString(unidad.trimmed()).remove(QStringLiteral("\r\n")).trimmed();
}

// The date filter opens with " Where " and gets no closing text. The unit is joined with WHERE
// when that filter came out empty and with AND otherwise, so one or both conditions give a single
// valid clause.
QString ExportacionEstudio::ArmaWhere(const QString& desde, const QString& hasta, const QString& unidad) {
    FormaRango forma;
    forma.primero = QStringLiteral(" Where ");
    forma.fin.clear();
    QString w = FiltroRango(desde, hasta, forma);
    const QString u = UnidadLimpia(unidad);
    if (!u.isEmpty())
        w += (w.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + QStringLiteral("UNEGOCIO = ") +
             LiteralTexto(u);
    return w;
}

// The filter sits between FROM and ORDER BY. Outputs without a query (ArchivosAfip and both PDFs)
// give an empty statement.
QString ExportacionEstudio::SentenciaSalida(SalidaEstudio n, const QString& w) {
    switch (n) {
    case SalidaEstudio::DetalleVentas:
        return QStringLiteral(
                   " SELECT VT_DETALLExLIBROIVA.Año, VT_DETALLExLIBROIVA.mes, VT_DETALLExLIBROIVA.DIA, VT_DETALLExLIBROIVA.FECHA, "
                   " VT_DETALLExLIBROIVA.TC, VT_DETALLExLIBROIVA.IDCOMPROBANTE, VT_DETALLExLIBROIVA.Nombre, VT_DETALLExLIBROIVA.Articulo, "
                   " VT_DETALLExLIBROIVA.DESCRIPCION, VT_DETALLExLIBROIVA.UNEGOCIO, VT_DETALLExLIBROIVA.DescRubro, VT_DETALLExLIBROIVA.IDRUBRO, "
                   " VT_DETALLExLIBROIVA.COSTO, VT_DETALLExLIBROIVA.ValorVenta, VT_DETALLExLIBROIVA.AlicIVA,"
                   " VT_DETALLExLIBROIVA.ValorVtaCIVA, VT_DETALLExLIBROIVA.ValorVtaCIVA_Calculado, VT_DETALLExLIBROIVA.ValorVtaCIVA_Registrado, "
                   " VT_DETALLExLIBROIVA.Consumo FROM VT_DETALLExLIBROIVA VT_DETALLExLIBROIVA ") +
               w + QStringLiteral(" ORDER BY VT_DETALLExLIBROIVA.FECHA, TC, IDCOMPROBANTE");
    case SalidaEstudio::DetalleCompras:
        return QStringLiteral(" SELECT *  FROM VT_DETALLExLIBROIVA_CPRA ") +
               w + QStringLiteral(" ORDER BY VT_DETALLExLIBROIVA_CPRA.FECHA, TC, IDCOMPROBANTE");
    case SalidaEstudio::IvaCompras: return QStringLiteral(" SELECT *  FROM LibroIvaCompras_Contadores  ") + w + QStringLiteral(" ORDER BY FECHA");
    case SalidaEstudio::IvaVentas: return QStringLiteral(" SELECT *  FROM LibroIvaVentas_Contadores  ") + w + QStringLiteral(" ORDER BY FECHA");
    // The voucher-type exclusion is always applied: it opens the clause with WHERE when there is
    // no filter, and is joined with AND otherwise.
    case SalidaEstudio::Asientos:
        return QStringLiteral(" SELECT *  FROM Gb_AsientosCC  ") + w + QLatin1Char(' ') +
               (w.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
               QStringLiteral(" ( TC <> 'TK' AND TC <> 'TKFC' AND TC <> 'FP' and TC <> 'NCFP' AND TC <> 'CB' AND TC <> 'CBFP' AND TC <> 'CBCT')") +
               QStringLiteral(" ORDER BY FECHA");
    case SalidaEstudio::ArchivosAfip:
    case SalidaEstudio::PdfCompras:
    case SalidaEstudio::PdfVentas: break;
    }
    return {};
}

// A date in month 3 of year Y gives destination, then "SIAP", then "3-Y", each followed by a
// separator, with the month not padded. When desde does not read as a date, the files go straight
// into the SIAP folder.
QString ExportacionEstudio::CarpetaMes(const QString& destino, const QString& desde) {
    QString carpeta = Utilidades::AgregaBarra(destino.trimmed()) + QStringLiteral("SIAP") + QDir::separator();
    if (const auto f = LeeFecha(desde.trimmed()))
        carpeta += QString::number(f->date().month()) + QLatin1Char('-') + QString::number(f->date().year()) + QDir::separator();
    return carpeta;
}

// The folder made, saved and written into are one: a blank typed around the name would
// otherwise send the files to a folder that was never made.
QString ExportacionEstudio::Destino() const { return datos_.Destino.trimmed(); }

// Every spreadsheet and PDF path begins here.
QString ExportacionEstudio::Prefijo() const { return Utilidades::AgregaBarra(Destino()); }

// kv::CreaCarpeta gives back an error text, empty on success. The qualified name is needed because
// this member has the same name, and the text is shown as the warning.
bool ExportacionEstudio::CreaCarpeta(const QString& carpeta) {
    const QString error = kv::CreaCarpeta(carpeta);
    if (error.isEmpty()) return true;
    dialogos_.MsgBox(error, estilo::Exclamation, QStringLiteral("Atencion"));
    return false;
}

// Slashes are taken out of both dates and the two are joined by an underscore, so the file names
// hold no path separators.
QString ExportacionEstudio::Etiquetas() const {
    const QString barra = QStringLiteral("/");
    return Utilidades::QuitaCaracter(datos_.FhDesde, barra) + QLatin1Char('_') + Utilidades::QuitaCaracter(datos_.FhHasta, barra);
}

// Returns false only for an empty destination or a folder that cannot be made. An output that
// fails is skipped and does not change the result.
bool ExportacionEstudio::Ejecuta() {
    // Both settings are saved before the destination check, so an empty destination is saved as
    // well.
    servicios_.GrabaConfiguracion(QStringLiteral("UNEGOCIOCONT"), datos_.UnidadNegocio.trimmed());
    servicios_.GrabaConfiguracion(QStringLiteral("DESTINO_ARCHIVOSCONT"), Destino());
    if (Destino().isEmpty()) {
        dialogos_.MsgBox(QStringLiteral("Debe informar la carpeta destino"), estilo::Information, QStringLiteral("Atencion"));
        return false;
    }
    const QString where = ArmaWhere(datos_.FhDesde, datos_.FhHasta, datos_.UnidadNegocio);
    // Only the PDF program's Ung parameter reads this.
    unidadSql_ = UnidadLimpia(datos_.UnidadNegocio);
    if (!unidadSql_.isEmpty()) unidadSql_ = DentroDeLiteral(unidadSql_);
    // The outputs are written into the folder: a folder typed but not there yet is made. One
    // that cannot be made is told once, rather than once for every output.
    if (!CreaCarpeta(Destino())) return false;
    // Genera is indexed by the output's enum value. An output that fails gets neither a date stamp
    // nor a notice.
    for (const SalidaEstudio n : Orden) {
        if (!datos_.Genera[static_cast<size_t>(n)]) continue;
        if (!HazSalida(n, where)) continue;
        servicios_.GrabaConfiguracion(QStringLiteral("UltimaContadores") + QString::number(static_cast<int>(n)),
                                      servicios_.FechaServidor());
        servicios_.MostrarAviso(QStringLiteral("Se ha generado el archivo ") + rutaSalida_ +
                                    (EsPdf(n) ? QStringLiteral(".PDF") : QString()),
                                QStringLiteral("ATENCION"), 5);
    }
    return true;
}

// ArchivosAfip is checked first because it has neither a name nor a query. Only Resultado::Hecho
// counts as done: SinFilas gets its own notice, and any other result returns false quietly.
bool ExportacionEstudio::HazSalida(SalidaEstudio n, const QString& where) {
    if (n == SalidaEstudio::ArchivosAfip) return ArchivosAfip();
    if (EsPdf(n)) return LibroPdf(n);
    const Salida s = DatosSalida(n);
    rutaSalida_ = Prefijo() + QLatin1String(s.nombre) + Etiquetas() + QStringLiteral(".xlsx");
    const auto resultado = servicios_.ExportaExcel(SentenciaSalida(n, where), QLatin1String(s.titulo), rutaSalida_,
                                                   progreso_,
                                                   n == SalidaEstudio::IvaCompras || n == SalidaEstudio::IvaVentas ? CamposTotal
                                                                                                                   : QString());
    // A refused query or a file not saved has been told by the export itself.
    if (resultado == ModExportarExcel::Resultado::SinFilas)
        servicios_.MostrarAviso(QStringLiteral("No se ha generado el archivo ") + rutaSalida_ +
                                    QStringLiteral(": no hay datos para el periodo"),
                                QStringLiteral("ATENCION"), 5);
    return resultado == ModExportarExcel::Resultado::Hecho;
}

// The month folder is made and passed to the program as DEST. A task number of 0 counts as a
// failure.
bool ExportacionEstudio::ArchivosAfip() {
    const QString mes = CarpetaMes(Destino(), datos_.FhDesde);
    if (!CreaCarpeta(mes)) return false;
    QString lista = ParametrosPrograma()
                        .Agrega(QStringLiteral("FHD"), datos_.FhDesde)
                        .Agrega(QStringLiteral("FHH"), datos_.FhHasta)
                        .Agrega(QStringLiteral("DEST"), mes);
    const qint32 tarea = servicios_.Lanza(QStringLiteral("SHELL:UT_Quenasmorel.EXE"), lista, true);
    // The files land in the month folder; the notice names it. A program that did not start
    // has been told by the launcher.
    rutaSalida_ = mes;
    return tarea != 0;
}

// tipo is "C" for purchases and "V" for sales.
bool ExportacionEstudio::LibroPdf(SalidaEstudio n) {
    rutaSalida_ = Prefijo() + QLatin1String(DatosSalida(n).nombre) + Etiquetas();
    // MenuExes passes on only what follows the first blank: a leading blank keeps a list whose
    // path holds a blank whole.
    QString lista = QLatin1Char(' ') + ParametrosPrograma()
                                           .Agrega(QStringLiteral("tipo"), n == SalidaEstudio::PdfCompras ? QStringLiteral("C") : QStringLiteral("V"))
                                           .Agrega(QStringLiteral("FHD"), datos_.FhDesde)
                                           .Agrega(QStringLiteral("FHH"), datos_.FhHasta)
                                           .Agrega(QStringLiteral("Ung"), unidadSql_)
                                           .Agrega(QStringLiteral("arch"), rutaSalida_)
                                           .Texto();
    return servicios_.Lanza(QStringLiteral("SHELL:RP_Dravintelos.EXE"), lista, false) != 0;
}

}  // namespace kv

namespace kv {

// Reads the purchase book's rows that have no province code, joined to their supplier's province,
// and updates the matching C_MV_CPTE voucher. Each voucher is matched by TC, CUENTA and an
// IDCOMPROBANTE made by joining Sucursal, Numero and letra with nothing between them. Rows whose
// supplier has no province are skipped. When the recordset did not open, the loop does nothing and
// 0 is returned.
int CorrigeProvinciasCompras(DB_Dll& db) {
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral(" SELECT a.*, b.PROVINCIA FROM LibroIvaCompras_Contadores a  "
                                        " LEFT JOIN Vt_Proveedores b on a.CUENTA = b.CODIGO"
                                        " Where (a.FECHA >= '01/01/2022' AND a.FECHA <= '31/12/2022') and "
                                        "(a.CodProvincia is null or a.CodProvincia = '')  ORDER BY a.FECHA"),
                         rs, nullptr, 0, 1);
    int hechas = 0;
    // Each field is read through NzTexto and trimmed, so padded codes match in the update.
    const auto campo = [&rs](const char* nombre) { return Utilidades::NzTexto(rs.Fields(QLatin1String(nombre)).Value()).trimmed(); };
    for (; rs.State() != 0 && !rs.EOF_(); rs.MoveNext()) {
        const QString provincia = campo("Provincia");
        if (provincia.isEmpty()) continue;
        if (!EjecutaSentencia(db, QStringLiteral("UPDATE C_MV_CPTE SET IDPROVINCIA=") + LiteralTexto(provincia) +
                                      QStringLiteral(" WHERE TC=") + LiteralTexto(campo("TC")) +
                                      QStringLiteral(" AND IDCOMPROBANTE=") +
                                      LiteralTexto(campo("Sucursal") + campo("Numero") + campo("letra")) +
                                      QStringLiteral(" AND CUENTA=") + LiteralTexto(campo("Cuenta"))))
            ++hechas;
    }
    db.CierraRecordset(rs);
    return hechas;
}

}  // namespace kv
