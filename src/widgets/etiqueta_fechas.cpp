/*
 * Splits a date-range caption into the words before each of two date boxes and lays them out on
 * one row: first words, first box, a 6-pixel gap, last word, second box.
 */
#include "widgets/etiqueta_fechas.h"

#include <QHBoxLayout>
#include <QRegularExpression>

namespace kv {

EtiquetaFechas::EtiquetaFechas(QLabel* etiqueta, QLineEdit* desde, QLineEdit* hasta, QWidget* padre) : QWidget(padre) {
    // The first run of two or more blanks separates the words of each box; a single blank
    // belongs to a word.
    static const QRegularExpression corrida(QStringLiteral(" {2,}"));
    const QString texto = etiqueta->text();
    const QRegularExpressionMatch m = corrida.match(texto);
    // For "Fecha desde:   hasta" the first run of blanks gives "Fecha desde:" and "hasta". With no
    // such run, the whole trimmed text goes before the first box and the second label stays empty.
    const QString primera = m.hasMatch() ? texto.left(m.capturedStart()).trimmed() : texto.trimmed();
    const QString ultima = m.hasMatch() ? texto.mid(m.capturedEnd()).trimmed() : QString();
    // The caption stays a hidden child, keeping its text; the new labels' object names are built
    // from its name.
    etiqueta->setParent(this);
    etiqueta->hide();
    palabraDesde_ = new QLabel(primera, this);
    palabraDesde_->setObjectName(etiqueta->objectName() + QStringLiteral("_desde"));
    palabraHasta_ = new QLabel(ultima, this);
    palabraHasta_->setObjectName(etiqueta->objectName() + QStringLiteral("_hasta"));
    palabraDesde_->setBuddy(desde);
    palabraHasta_->setBuddy(hasta);
    // Each box is at least as wide as a sample date text plus 16 pixels, and the boxes share any
    // extra width equally (stretch 1 each).
    const int ancho = desde->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16;
    for (QLineEdit* caja : {desde, hasta}) caja->setMinimumWidth(ancho);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(palabraDesde_);
    fila->addWidget(desde, 1);
    fila->addSpacing(6);
    fila->addWidget(palabraHasta_);
    fila->addWidget(hasta, 1);
}

}  // namespace kv
