#pragma once
// The structure of the suite's account codes, read from the configuration table: how many
// digits each of the six levels of the chart of accounts takes and where each level ends in a
// code. Also the opening of a result file through the command interpreter's "start".
//
// None of them traps an error: an overflow or a failure to open reaches the caller.
#include "platform/basic/valor.h"

#include <QString>
#include <QtGlobal>

namespace kv::ast {

// Digits of each level, from the chapter down to the sub-account; zero until read.
extern qint16 gDigitosCapitulo, gDigitosSubCapitulo, gDigitosRubro, gDigitosSubRubro, gDigitosCuenta,
    gDigitosSubCuenta;
extern qint16 gDigitosTotal;
// Position (1-based, inclusive) of the last character of each level: the running sums.
extern qint16 gPosCapitulo, gPosSubCapitulo, gPosRubro, gPosSubRubro, gPosCuenta, gPosSubCuenta;
extern qint16 gLargoCuenta;

// Fills the six digit counts and their total (error 6 when the total leaves 16 bits).
void ObtieneDigitosNiveles();
// Fills the six end positions and the code length.
void ObtienePosicionesNiveles();

// The command line that opens `ruta`: "start " and the path, between double quotes when it
// holds a blank and no double quote yet.
QString LineaStart(const QString& ruta);
// Opens `ruta` with its program, minimised with focus when `conFoco` is true (Null counts as
// false), without waiting. Error 53 when it could not be started.
void EjecutaStart(const QString& ruta, const Valor& conFoco);

// Every value above back to zero (tests).
void ReiniciaNiveles();

}  // namespace kv::ast
