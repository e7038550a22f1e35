#pragma once
// A date range typed into two boxes under one caption such as "Fecha desde:", a run of blanks
// and "hasta": the boxes are laid over the caption, each right after its own word (the first in
// the run of blanks, the second after the last word), so neither reads as the other's date. The
// caption keeps its text; its blanks are widened until the first box fits between the words.
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace kv {

class EtiquetaFechas : public QWidget {
    Q_OBJECT
public:
    // Takes the caption and the two boxes as its children.
    EtiquetaFechas(QLabel* etiqueta, QLineEdit* desde, QLineEdit* hasta, QWidget* padre = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Where each word of the caption ends and the last one begins, in the caption's own
    // coordinates: the boxes are placed from these.
    int FinPrimeraPalabra() const;
    int InicioUltimaPalabra() const;
    int FinTexto() const;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void Ensancha();
    void Ubica();
    int AnchoCaja() const;
    QLabel* etiqueta_;
    QLineEdit* desde_;
    QLineEdit* hasta_;
    QString primera_, blancos_;  // the caption up to its run of blanks, and that run
};

}  // namespace kv
