#pragma once
// The default lookup-definition file (consultas.vqx) of the code look-up dialog: fixed
// records of 1202 bytes (title 100, table 100, column list 500, spare 500, CR LF).
#include <QString>

namespace kv {

constexpr int LargoRegistroConsulta = 1202;

// Appends the eleven default records to the file at ruta (creating it). Raises
// kv::ErrorVB when the file cannot be written; the caller's handler reports it.
void CreaConsultasDefault(const QString& ruta);

}  // namespace kv
