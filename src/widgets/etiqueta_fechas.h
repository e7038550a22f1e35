#pragma once
// A date range typed into two boxes under one caption such as "Fecha desde:", a run of blanks
// and "hasta": drawn as one line with each box right after its own word (the caption's first
// words, the first box, the last word, the second box), so neither box reads as the other's
// date. The caption keeps its text; its words are shown by two labels of the line.
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace kv {

class EtiquetaFechas : public QWidget {
    Q_OBJECT
public:
    // Takes the caption and the two boxes as its children.
    EtiquetaFechas(QLabel* etiqueta, QLineEdit* desde, QLineEdit* hasta, QWidget* padre = nullptr);

    // The labels that show the caption's words before each box.
    QLabel* PalabraDesde() const { return palabraDesde_; }
    QLabel* PalabraHasta() const { return palabraHasta_; }

private:
    QLabel* palabraDesde_;
    QLabel* palabraHasta_;
};

}  // namespace kv
