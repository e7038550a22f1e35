#pragma once
// The program's workbook viewer, a Qt window; the program installs it at start-up.
#include "platform/excel/excel.h"

namespace kv::excel {

// Makes the Qt viewer the one VisorActual gives.
void InstalaVisor();

}  // namespace kv::excel
