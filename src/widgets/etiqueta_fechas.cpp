#include "widgets/etiqueta_fechas.h"

#include <QEvent>
#include <QRegularExpression>
#include <algorithm>

namespace kv {

namespace {
constexpr int Separacion = 6;  // between a word and its box
}

EtiquetaFechas::EtiquetaFechas(QLabel* etiqueta, QLineEdit* desde, QLineEdit* hasta, QWidget* padre)
    : QWidget(padre), etiqueta_(etiqueta), desde_(desde), hasta_(hasta) {
    for (QWidget* w : {static_cast<QWidget*>(etiqueta_), static_cast<QWidget*>(desde_), static_cast<QWidget*>(hasta_)})
        w->setParent(this);
    // The first run of two or more blanks separates the words; a single blank belongs to a word.
    static const QRegularExpression corrida(QStringLiteral(" {2,}"));
    const QRegularExpressionMatch m = corrida.match(etiqueta_->text());
    primera_ = m.hasMatch() ? etiqueta_->text().left(m.capturedStart()) : etiqueta_->text();
    blancos_ = m.hasMatch() ? m.captured() : QString();
    Ensancha();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int EtiquetaFechas::AnchoCaja() const {
    return desde_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12;
}

// The caption's blanks grow by the same few pixels each until the run holds the first box.
void EtiquetaFechas::Ensancha() {
    if (blancos_.isEmpty()) return;
    QFont fuente = etiqueta_->font();
    fuente.setWordSpacing(0);
    const int natural = QFontMetrics(fuente).horizontalAdvance(blancos_);
    const int falta = AnchoCaja() + 2 * Separacion - natural;
    if (falta > 0) fuente.setWordSpacing((falta + int(blancos_.size()) - 1) / int(blancos_.size()));
    etiqueta_->setFont(fuente);
    etiqueta_->adjustSize();
}

int EtiquetaFechas::FinPrimeraPalabra() const { return etiqueta_->fontMetrics().horizontalAdvance(primera_); }

int EtiquetaFechas::InicioUltimaPalabra() const {
    return etiqueta_->fontMetrics().horizontalAdvance(primera_ + blancos_);
}

int EtiquetaFechas::FinTexto() const { return etiqueta_->fontMetrics().horizontalAdvance(etiqueta_->text()); }

QSize EtiquetaFechas::sizeHint() const {
    const int alto = std::max(etiqueta_->sizeHint().height(), desde_->sizeHint().height());
    return {FinTexto() + Separacion + AnchoCaja(), alto};
}

void EtiquetaFechas::Ubica() {
    const int alto = height();
    const int altoCaja = desde_->sizeHint().height();
    const int y = (alto - altoCaja) / 2;
    etiqueta_->setGeometry(0, 0, std::max(FinTexto() + 2, etiqueta_->sizeHint().width()), alto);
    const int ancho = AnchoCaja();
    const int hueco = InicioUltimaPalabra() - FinPrimeraPalabra();
    desde_->setGeometry(FinPrimeraPalabra() + std::max(0, (hueco - ancho) / 2), y, std::min(ancho, hueco), altoCaja);
    const int x = FinTexto() + Separacion;
    hasta_->setGeometry(x, y, std::max(ancho, width() - x), altoCaja);
}

void EtiquetaFechas::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    Ubica();
}

bool EtiquetaFechas::event(QEvent* evento) {
    // A new font or style (the skin) changes the words' widths: the blanks are measured again.
    if (evento->type() == QEvent::FontChange || evento->type() == QEvent::StyleChange) {
        Ensancha();
        updateGeometry();
        Ubica();
    }
    return QWidget::event(evento);
}

}  // namespace kv
