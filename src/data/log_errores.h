#pragma once
// The error log VQERR.LOG that both error dialogs append to: one line per answered dialog,
// month-first date whatever the regional settings, Windows-1252, CR LF. The log is never
// read by the program, so a line that cannot be written is simply lost.
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace kv {

// The word written for an answer of a message box ("Reintentar", "Ignorar", ...; empty for OK).
QString PalabraRespuesta(int respuesta);

// "Ha ocurrido el Siguiente Error (" number ") " and the trimmed description.
QString MensajeError(qint64 numero, const QString& descripcion);

// One log line without its line end: date, time, " Rutina: ", "- " and the routine label
// (nothing when none was given), " Mensaje ", the trimmed message, " Respondió : ", the word.
QString LineaLogErrores(const QDateTime& cuando, const std::optional<QString>& rutina, const QString& mensaje,
                        int respuesta);

// Appends one line (CR LF added). False when the file cannot be written; never raises.
bool AgregaLineaLog(const QString& archivo, const QString& linea);
// Creates the file when missing, leaving its content alone. Never raises.
void TocaArchivoLog(const QString& archivo);

// The clock of the log lines: the workstation's by default; tests install a fixed one.
using RelojLog = std::function<QDateTime()>;
void EstableceRelojLog(RelojLog reloj);  // an empty function restores the workstation's
QDateTime AhoraLog();

}  // namespace kv
