#include "platform/dialogos/dialogos.h"
#include "platform/dialogos/dialogos_qt.h"

#include <QMutex>
#include <QMutexLocker>

namespace kv {

namespace {
QMutex cerrojo;
std::shared_ptr<Dialogos>& Actual() {
    static std::shared_ptr<Dialogos> actual;
    return actual;
}
}  // namespace

Dialogos& Dlg() {
    QMutexLocker bloqueo(&cerrojo);
    auto& actual = Actual();
    if (!actual) actual = std::make_shared<DialogosQt>();
    return *actual;
}

void EstableceDialogos(std::shared_ptr<Dialogos> dialogos) {
    QMutexLocker bloqueo(&cerrojo);
    Actual() = std::move(dialogos);
}

}  // namespace kv
