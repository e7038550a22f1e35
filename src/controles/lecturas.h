#pragma once
// What a check reads besides its rows' texts: the inputs of a run, which either all hold or
// stop it, and the amounts of a row, where a Null is no amount at all.
#include "platform/basic/pasos.h"
#include "platform/basic/regional.h"
#include "platform/basic/valor.h"

#include <QString>
#include <optional>
#include <vector>

namespace kv {

// Runs the steps that read a run's inputs (a date, a tolerance) under the error dialog. True
// only when every one of them read its input: Ignore on an input that cannot be read gives
// no input to go on with, and a run without it would check something else than what the
// user typed and the report says. Retry reads it again.
bool LeeEntradas(const std::vector<Paso>& pasos, const Respondedor& respondedor);

// An amount column of a row: Null reads as 0, anything else converts as CCur does.
Moneda Importe(const Valor& valor, const Regional& regional);

// An amount typed in a field: digits with an optional sign and one decimal sign, a point or a
// comma whatever the workstation's (a window's default "0.01" is written with a point), rounded
// to the ten-thousandth. Nothing when the text is no such number or too large for an amount.
std::optional<Moneda> ImporteTipeado(const QString& texto);

}  // namespace kv
