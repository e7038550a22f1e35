/*
 * Maps style codes to their buttons and default answer, and keeps the process-wide dialog seam
 * behind a mutex, creating the unattended seam on first use when none is installed.
 */
#include "platform/dialogos/dialogos.h"
#include "platform/dialogos/dialogos_desatendido.h"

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

QList<int> BotonesDeEstilo(int estilo) {
    using namespace respuesta;
    // Only the low four bits choose the buttons; icon and default-button bits are ignored, so
    // 4+32+256 gives {Yes, No}, and an unknown code gives {OK}.
    switch (estilo & 15) {
    case estilo::OKCancel: return {OK, Cancel};
    case estilo::AbortRetryIgnore: return {Abort, Retry, Ignore};
    case estilo::YesNoCancel: return {Yes, No, Cancel};
    case estilo::YesNo: return {Yes, No};
    case estilo::RetryCancel: return {Retry, Cancel};
    default: return {OK};
    }
}

int BotonPorDefecto(int estilo) {
    const QList<int> botones = BotonesDeEstilo(estilo);
    const int i = (estilo & 0x300) == estilo::DefaultButton3   ? 2
                  : (estilo & 0x300) == estilo::DefaultButton2 ? 1
                                                               : 0;
    // An index past the style's buttons falls back to the first: OK-only with DefaultButton3
    // answers OK, while 292 gives index 1, that is No (7).
    return botones.value(i, botones.first());
}

Dialogos& Dlg() {
    QMutexLocker bloqueo(&cerrojo);
    auto& actual = Actual();
    if (!actual) actual = std::make_shared<DialogosDesatendido>();
    return *actual;
}

void EstableceDialogos(std::shared_ptr<Dialogos> dialogos) {
    QMutexLocker bloqueo(&cerrojo);
    // Installing null makes the next Dlg() create a fresh unattended seam.
    Actual() = std::move(dialogos);
}

}  // namespace kv
