#pragma once
// What the program sets on the whole application before its first window: Qt's own texts in
// Spanish (the text fields' context menu, the file dialogs), Enter on a focused button
// pressing it, as on the system the suite comes from, and windows that keep painting while a
// company another program holds is waited for.
namespace kv {

// Loads Qt's Spanish translations and installs the key watch and the lock wait's painting
// (once per process). False when the translations could not be found (the program then shows
// Qt's texts in English).
bool PreparaAplicacion();

}  // namespace kv
