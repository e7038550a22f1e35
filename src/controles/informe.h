#pragma once
// The reports the checks write: where each goes, how a line's columns are separated, their
// headings, and what becomes of the previous run's report and of a line that cannot be written.
#include "platform/basic/archivo_texto.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace kv {

class Dialogos;

// The separator of a report's columns.
inline const QString TabInforme = QStringLiteral("\t");

// The report `nombre` in `carpeta` (the folder's separator added when it lacks one).
QString RutaInforme(const QString& carpeta, const QString& nombre);

// One report line: the columns separated by tabs.
QString LineaInforme(const QStringList& columnas);

// Opens a report with the desktop's program for it (`verbo` and `modo` are the shell's verb and
// show mode). When nothing could open it the user is told through `dialogos`, with the path,
// that the report is on disk all the same. True when it was opened.
bool AbreInforme(Dialogos& dialogos, const QString& ruta, const QString& verbo, qintptr ventana, int modo);
// The box of a report that could not be opened.
void AvisaInformeNoAbierto(Dialogos& dialogos, const QString& ruta);

// Keeps the report of the last run while a new run writes it: the report is set aside before
// the run, and a run that does not reach its end (an error answered with leave, a refusal) gets
// it back, so a failed run never leaves the good report of the previous one truncated. A run
// that ends well confirms, and the copy set aside goes. When the report cannot be set aside
// (there is none, or it is held open) nothing is kept and the run writes over it as before.
class ResguardoInforme {
public:
    explicit ResguardoInforme(QString ruta);
    ~ResguardoInforme();
    ResguardoInforme(const ResguardoInforme&) = delete;
    ResguardoInforme& operator=(const ResguardoInforme&) = delete;

    void Confirma() { confirmado_ = true; }
    // Where the previous report waits during the run; empty when nothing was set aside.
    QString Aparte() const { return aparte_; }

private:
    QString ruta_, aparte_;
    bool confirmado_ = false;
};

// The last line of a report whose run stopped before its end, so that a report with its
// headings only is never read later as "nothing found".
extern const QString LineaInformeIncompleto;

// A check's report, for one run at a time. Opened to replace a report, it sets the previous
// run's report aside (ResguardoInforme); the run that reaches its end says so with Termina and
// the previous report goes. Let go of before that (Abandona, or the report destroyed half-way)
// it ends with LineaInformeIncompleto and the previous report comes back, unless the report
// lists changes already made to the data (AnotaCambios): that one stays, as the only record of
// them.
class ArchivoInforme : public ArchivoTexto {
public:
    ArchivoInforme() = default;
    explicit ArchivoInforme(const QString& ruta, ModoArchivo modo = ModoArchivo::Reemplaza) { Abre(ruta, modo); }
    ~ArchivoInforme() { Abandona(); }

    // Replacing starts a run (the previous report is set aside); appending goes on with it.
    void Abre(const QString& ruta, ModoArchivo modo = ModoArchivo::Reemplaza);
    using ArchivoTexto::Escribe;
    // One line of columns separated by tabs.
    void Escribe(const QStringList& columnas) { Escribe(LineaInforme(columnas)); }
    // Each text as a line of its own.
    void EscribeLineas(const QStringList& lineas);
    // The line of a window's public Registra: without an open report, or when the write
    // fails, nothing.
    void Registra(const QString& linea) noexcept;
    // The line of a change about to be committed: on disk whole (handed to the system) before
    // the call returns, or error 57 and no part of it in the file (see EscribeEntera).
    void Asienta(const QString& linea) { EscribeEntera(linea); }
    // The report lists changes made to the data: a run that does not finish keeps it.
    void AnotaCambios() { cambios_ = true; }

    // The run reached its end: closed (error 57 when the data could not be written) and the
    // previous report let go of.
    void Termina();
    // The run did not reach its end: see the class. Does nothing without a run.
    void Abandona() noexcept;
    // As Abandona: a report let go of without Termina is an unfinished one.
    void CierraSinError() noexcept { Abandona(); }

    // The heading of the accounting-entry reports: a line of 69 "*", "Fecha: " with the date
    // and time of the run and "   Base de Datos: " with the database, 69 "-", the title, the
    // legend and 69 "*" again.
    static QStringList EncabezadoAsientos(const QDateTime& fecha, const QString& base, const QString& titulo,
                                          const QString& leyenda);
    // The column titles of the balance reports.
    static QString TitulosAsientos();
    // The heading of the IVA-book reports: "LIBRO DE IVA (" libro ")", the dates
    // ("FECHA DESDE", desde, "FECHA HASTA", hasta as columns), an empty line, the column titles.
    // The date range of the numbering and net-taxed reports: "FECHA DESDE" and "FECHA HASTA"
    // each on a line of its own with its date as a second column, then an empty line.
    static QStringList EncabezadoFechas(const QString& desde, const QString& hasta);
    static QStringList EncabezadoLibro(const QString& libro, const QString& desde, const QString& hasta,
                                       const QStringList& titulos);

private:
    std::optional<ResguardoInforme> anterior_;
    bool cambios_ = false;
};

}  // namespace kv
