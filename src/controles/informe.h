#pragma once
// The reports the checks write: where each goes and how a line's columns are separated.
#include <QString>
#include <QStringList>

namespace kv {

// The separator of a report's columns.
inline const QString TabInforme = QStringLiteral("\t");

// The report `nombre` in `carpeta` (the folder's separator added when it lacks one).
QString RutaInforme(const QString& carpeta, const QString& nombre);

// One report line: the columns separated by tabs.
QString LineaInforme(const QStringList& columnas);

}  // namespace kv
