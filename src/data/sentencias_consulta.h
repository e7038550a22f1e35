#pragma once
// The statements of the key look-ups of DB_Dll, built from a table, a key column, a key
// value and an ADO type code (8 text, 7 date, 3, 4 and 5 numbers, any other: the key
// unchanged), or from a free condition that replaces the key test.
#include "platform/basic/valor.h"

#include <QString>

namespace kv {

// The type code a caller passed: a number, or a text holding one; -1 for anything else.
int CodigoTipoConsulta(const Valor& tipo);

// With a non-blank condition: "SELECT TOP 1 * FROM T with(nolock) " and the condition
// (after " WHERE " unless it already says so). With the text code the key column and the
// key are both trimmed.
QString SentenciaExisteEnTabla(const QString& T, const QString& V, const QString& C, int codigo,
                               const QString& condicion);
// The same without TOP and with the key column compared untrimmed to the key unchanged.
QString SentenciaExisteEnTablaST(const QString& T, const QString& V, const QString& C, int codigo,
                                 const QString& condicion);
// The key test, then " AND " and the condition when the condition is not blank.
QString SentenciaDatosTabla(const QString& T, const QString& V, const QString& C, int codigo,
                            const QString& condicion, bool usaTrim);

}  // namespace kv
