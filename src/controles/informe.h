#pragma once
// The reports the checks write: where each goes and how a line's columns are separated.
#include "platform/basic/archivo_texto.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kv {

// The separator of a report's columns.
inline const QString TabInforme = QStringLiteral("\t");

// The report `nombre` in `carpeta` (the folder's separator added when it lacks one).
QString RutaInforme(const QString& carpeta, const QString& nombre);

// One report line: the columns separated by tabs.
QString LineaInforme(const QStringList& columnas);

// Opens a report with the desktop's program for it (`verbo` and `modo` are the shell's verb and
// show mode). When nothing could open it the user is told, with the path, that the report is on
// disk all the same. True when it was opened.
bool AbreInforme(const QString& ruta, const QString& verbo, qintptr ventana, int modo);
// The box of a report that could not be opened.
void AvisaInformeNoAbierto(const QString& ruta);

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

// A check's report file. Let go of while still open (an abandoned run, or the check destroyed
// half-way), it ends with LineaInformeIncompleto; a run that ends well closes it with Cierra.
class ArchivoInforme : public ArchivoTexto {
public:
    using ArchivoTexto::ArchivoTexto;
    ~ArchivoInforme() { CierraSinError(); }
    void CierraSinError() noexcept;
};

}  // namespace kv
