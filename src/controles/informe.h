#pragma once
// The reports the checks write: where each goes, how a line's columns are separated, their
// headings, and what becomes of the previous run's report and of a line that cannot be written.
#include "platform/basic/archivo_texto.h"
#include "platform/basic/error_vb.h"
#include "platform/basic/pasos.h"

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

// What a run left under its report's name.
enum class EstadoInforme {
    Ninguno,     // nothing: no run yet, or a run whose report could not be kept and had none before it
    EnCurso,     // the run is still writing it
    Completo,    // this run's report, whole
    Incompleto,  // this run's report, cut short and ending with LineaInformeIncompleto
    SinMarca,    // this run's report of changes made, cut short with no room left even for the mark
    Anterior,    // this run's report was let go of: the previous run's is back under the name
};

// A check's report, for one run at a time. Opened to replace a report, it sets the previous
// run's report aside (ResguardoInforme) and puts LineaInformeIncompleto on disk at once, as the
// file's last line, where it stays while the lines go in before it: a run stopped at any moment
// (a process killed, a full disk) leaves a report that says it is incomplete. Termina takes the
// mark off and lets the previous report go. Let go of before that (Abandona, or the report
// destroyed half-way) it keeps the mark and the previous report comes back, unless the report
// lists changes already made to the data (AnotaCambios): that one stays, as the only record of
// them.
//
// A report is whole or told: once a line cannot be written (a full disk), no later line goes in
// (a report with a gap would read as whole), the run can no longer end it as complete, and
// Estado and Falla say what was left and why.
class ArchivoInforme : public ArchivoTexto {
public:
    ArchivoInforme() = default;
    explicit ArchivoInforme(const QString& ruta, ModoArchivo modo = ModoArchivo::Reemplaza) { Abre(ruta, modo); }
    ~ArchivoInforme() { Abandona(); }

    // Replacing starts a run (the previous report is set aside, the mark written); appending
    // goes on with it. A report that cannot take even its mark is let go of here (error 57).
    void Abre(const QString& ruta, ModoArchivo modo = ModoArchivo::Reemplaza);
    // A line of findings. The first line the disk refuses raises error 57; the lines after it
    // are let go of without a word, the report being already cut.
    void Escribe(const QString& linea = {});
    // One line of columns separated by tabs.
    void Escribe(const QStringList& columnas) { Escribe(LineaInforme(columnas)); }
    // The text without a line end, as Escribe.
    void EscribeSinFin(const QString& texto);
    // Each text as a line of its own.
    void EscribeLineas(const QStringList& lineas);
    // The line of a window's public Registra: without an open report, or when the write
    // fails, nothing (the report remembers the failure).
    void Registra(const QString& linea) noexcept;
    // The line of a change about to be committed: on disk whole (handed to the system) before
    // the call returns, or error 57 and no part of it in the file (see EscribeEntera). After
    // the report has failed, every call raises its failure: no change goes without its line.
    void Asienta(const QString& linea);
    // Every line written so far on disk, before a change they list is committed: as Asienta.
    void AsientaPendiente();
    // The report lists changes made to the data: a run that does not finish keeps it.
    void AnotaCambios() { cambios_ = true; }

    // The run reached its end: the mark taken off, closed, and the previous report let go of;
    // Estado is then Completo. A report that has lost a line, or whose last lines the disk
    // refuses, is not ended as complete: it is let go of as Abandona does, without an error (the
    // run's end tells the user what it holds, from Estado and Falla).
    void Termina();
    // The run did not reach its end: see the class. Does nothing without a run.
    void Abandona() noexcept;
    // As Abandona: a report let go of without Termina is an unfinished one.
    void CierraSinError() noexcept { Abandona(); }

    EstadoInforme Estado() const { return estado_; }
    // The failure that cut the report, when one did.
    const std::optional<ErrorVB>& Falla() const { return falla_; }
    // Whether the report is whole so far (or ended whole).
    bool Entero() const { return !falla_; }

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
    void Pierde(const ErrorVB& e);
    // A write of findings: raises the first failure and lets every line after it go.
    template <class Escritura>
    void Anota(Escritura escritura);
    std::optional<ResguardoInforme> anterior_;
    std::optional<ErrorVB> falla_;
    EstadoInforme estado_ = EstadoInforme::Ninguno;
    bool cambios_ = false;
};

// The answer of a run that changes data: once its report has failed, Anular without asking (no
// change is made that the report would not list, and the failure is told once, at the end);
// before that, `respondedor`'s.
Respondedor DetieneSiFallaInforme(const ArchivoInforme& informe, Respondedor respondedor);

// Tells the user, once the run is over, what a report that failed left under its name: cut
// and marked, cut without the mark, the previous run's report, or nothing; with the path, the
// failure and `cambios` (what the run changed, when it did). Nothing when the report did not
// fail. True when it told.
bool AvisaInformeFallido(Dialogos& dialogos, const ArchivoInforme& informe, const QString& cambios = {});

// The end of a check's run: true when the run reached its end (`completo`) and its report was
// ended whole. Otherwise the report is let go of (Abandona) and, when it failed, the user is told
// (AvisaInformeFallido, with `cambios`): a report short of lines is never announced as the run's.
bool FinCorrida(ArchivoInforme& informe, bool completo, Dialogos& dialogos, const QString& cambios = {});

}  // namespace kv
