#pragma once
// The labelled row the windows lay their typed fields out in: the caption in the first column
// of a grid, the field beside it.
#include <QString>

class QGridLayout;
class QLabel;
class QWidget;

namespace kv {

// A field's caption: left-aligned and centred on the field's line.
QLabel* Etiqueta(const QString& texto, QWidget* padre);

// Puts the caption `texto` in column 0 of row `fila` and `campo` beside it, over `columnas`
// columns from column 1. The caption belongs to the widget the grid lays out or, while the
// grid is in no widget yet, to the field's own. Gives the caption.
QLabel* FilaEtiquetada(QGridLayout& grilla, int fila, const QString& texto, QWidget* campo, int columnas = 1);

}  // namespace kv
