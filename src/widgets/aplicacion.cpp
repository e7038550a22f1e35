#include "widgets/aplicacion.h"

#include "platform/ado/ado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

namespace kv {

namespace {

// Enter or the keypad's Enter on a button that has the focus presses it. Qt leaves that to
// buttons marked as default; the windows mark none, so that Enter in a field moves to the next
// field instead of pressing a button.
class EnterEnBoton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) return false;
        if ((tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* boton = qobject_cast<QPushButton*>(objeto);
        if (!boton || !boton->hasFocus() || !boton->isEnabled() || !boton->isVisible()) return false;
        boton->click();
        return true;
    }
};

}  // namespace

bool PreparaAplicacion() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    static QPointer<EnterEnBoton> enter;
    if (!enter) {
        enter = new EnterEnBoton(app);
        app->installEventFilter(enter);
    }
    // A company that another program holds is waited for up to the time-out: the windows keep
    // painting meanwhile (the start-up sign turns), but take no clicks or keys, which would
    // start other work on the connection that waits.
    ado::EstableceEsperaBloqueo([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    static QPointer<QTranslator> traduccion;
    if (!traduccion) {
        auto* t = new QTranslator(app);
        if (!t->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete t;
            return false;
        }
        QCoreApplication::installTranslator(t);
        traduccion = t;
    }
    return true;
}

}  // namespace kv
