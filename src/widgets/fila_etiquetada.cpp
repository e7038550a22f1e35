#include "widgets/fila_etiquetada.h"

#include <QGridLayout>
#include <QLabel>

namespace kv {

QLabel* Etiqueta(const QString& texto, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QLabel* FilaEtiquetada(QGridLayout& grilla, int fila, const QString& texto, QWidget* campo, int columnas) {
    // A grid still outside any widget goes, with its field, into the field's widget.
    QWidget* padre = grilla.parentWidget() ? grilla.parentWidget() : campo->parentWidget();
    QLabel* etiqueta = Etiqueta(texto, padre);
    grilla.addWidget(etiqueta, fila, 0);
    grilla.addWidget(campo, fila, 1, 1, columnas);
    return etiqueta;
}

}  // namespace kv
