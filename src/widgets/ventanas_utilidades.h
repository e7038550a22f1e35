#pragma once
// The windows of the maker's utility library (platform/utilidades/ventanas.h) drawn with Qt;
// the program installs them at start-up.
#include "platform/utilidades/ventanas.h"

namespace kv {

// Makes the Qt windows the ones VentanasActuales gives.
void InstalaVentanasUtilidades();

}  // namespace kv
