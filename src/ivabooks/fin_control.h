#pragma once
// The end of every IVA-book check: the user is told where the report went and asked whether to
// open it; Yes opens it with the desktop's program for it.
#include <QString>

namespace kv {

class Dialogos;

// Asks "Se generó un archivo en ", the path and "¿Desea abrirlo?" on three lines (Yes and No,
// the question icon, titled "Atención"), through `dialogos`. True when the user chose to open it.
bool OfreceAbrirInforme(Dialogos& dialogos, const QString& ruta, qintptr ventana = 0);

// The same question with the caller's own opening words and title.
bool OfreceAbrirInforme(Dialogos& dialogos, const QString& ruta, const QString& encabezado, const QString& titulo,
                        qintptr ventana = 0);

}  // namespace kv
