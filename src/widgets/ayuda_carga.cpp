/*
 * Implements the keyboard help with one event filter shared by every line edit passed to Atiende.
 * Navigation keys go to Navega and other typed characters to FiltraTecla; the filter then either
 * lets Qt insert the character or inserts the filtered one itself. Carga gives the single
 * instance, which creates its filter on first use.
 */
#include "widgets/ayuda_carga.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kv {

class AyudaCarga::Filtro : public QObject {
public:
    explicit Filtro(AyudaCarga& ayuda) : ayuda_(ayuda) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::ShortcutOverride)
            return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Ctrl and Alt combinations pass untouched, so shortcuts and Alt+letter access keys keep
        // working.
        if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        if (ayuda_.EsTeclaNavegacion(tecla->key())) {
            // Taking the override keeps shortcuts and the default button away from it.
            if (evento->type() == QEvent::ShortcutOverride) {
                evento->accept();
                return true;
            }
            // The key is consumed even when no other field takes the focus.
            ayuda_.Navega(tecla->key());
            return true;
        }
        if (evento->type() != QEvent::KeyPress) return false;
        auto* campo = qobject_cast<QLineEdit*>(objeto);
        const QString texto = tecla->text();
        // Only single printable characters typed into a QLineEdit are filtered; other widgets,
        // control characters and multi-character input pass as they are.
        if (!campo || texto.size() != 1 || texto[0].unicode() < 32) return false;
        int codigo = texto[0].unicode();
        const int original = codigo;
        ayuda_.FiltraTecla(campo, codigo);
        // Qt inserts an unchanged character itself; a changed one is inserted here and the key
        // consumed. For example, '-' in a fecha field arrives as '/', and 0 inserts nothing.
        if (codigo == original) return false;
        if (codigo != 0 && !campo->isReadOnly()) campo->insert(QString(QChar(char16_t(codigo))));
        return true;
    }

private:
    AyudaCarga& ayuda_;
};

AyudaCarga::AyudaCarga() = default;
AyudaCarga::~AyudaCarga() = default;

AyudaCarga& Carga() {
    static AyudaCarga a;
    return a;
}

bool AyudaCarga::EsTeclaNavegacion(int tecla) const {
    switch (tecla) {
    case 13:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    }
    return false;
}

bool AyudaCarga::Navega(int tecla) const {
    if (!EsTeclaNavegacion(tecla)) return false;
    QWidget* actual = QApplication::focusWidget();
    if (!actual) return true;
    const bool atras = tecla == Qt::Key_Up || tecla == Qt::Key_PageUp;
    QWidget* ventana = actual->window();
    QWidget* w = actual;
    // Walks the focus chain one way until it is back at the start, skipping widgets of other
    // windows, widgets without tab focus, and disabled, hidden or focus-proxied ones; with no
    // other candidate the focus stays put.
    do {
        w = atras ? w->previousInFocusChain() : w->nextInFocusChain();
        if (w != actual && w->window() == ventana && (w->focusPolicy() & Qt::TabFocus) &&
            w->isEnabled() && w->isVisibleTo(ventana) && !w->focusProxy()) {
            w->setFocus(atras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return true;
        }
    } while (w != actual);
    return true;
}

void AyudaCarga::FiltraTecla(QLineEdit* campo, int& tecla) const {
    if (!campo || tecla < 32) return;  // control characters (Backspace...) pass
    const QString tipo = campo->property(PropiedadTipo).toString().toLower();
    const QChar c(static_cast<char16_t>(tecla));
    if (tipo == QLatin1String(tipo_campo::Numero)) {
        if (!c.isDigit()) tecla = 0;
    } else if (tipo == QLatin1String(tipo_campo::Fecha)) {
        if (c == '-' || c == '.') tecla = '/';
        else if (!c.isDigit() && c != '/') tecla = 0;
    } else if (tipo == QLatin1String(tipo_campo::Importe)) {
        // What the field will hold besides the typed character (a selection is replaced).
        const bool seleccion = campo->hasSelectedText();
        const int desde = seleccion ? campo->selectionStart() : campo->cursorPosition();
        const int hasta = seleccion ? campo->selectionEnd() : campo->cursorPosition();
        // E.g. text "12,5" with the cursor at 0: '-' is accepted (start, no '-' in resto) but ','
        // is refused; with all four characters selected resto is empty and both pass.
        const QString resto = campo->text().left(desde) + campo->text().mid(hasta);
        if (c == '-') {
            if (desde != 0 || resto.contains('-')) tecla = 0;
        } else if (c == ',' || c == '.') {
            if (resto.contains(',') || resto.contains('.')) tecla = 0;
        } else if (!c.isDigit()) {
            tecla = 0;
        }
    } else if (tipo == QLatin1String(tipo_campo::Mayusculas)) {
        const QString mayuscula = QString(c).toUpper();
        // A character whose upper case is longer than one, such as 'ß' giving "SS", is kept as
        // typed.
        if (mayuscula.size() == 1) tecla = mayuscula[0].unicode();
    }
}

void AyudaCarga::Atiende(QLineEdit* campo) {
    if (!campo) return;
    if (!filtro_) filtro_ = std::make_unique<Filtro>(*this);
    campo->installEventFilter(filtro_.get());
}

}  // namespace kv
