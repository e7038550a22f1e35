#include "platform/basic/regional.h"

#include <QLocale>

namespace kv {

namespace {
QChar SignoDelSistema() {
    const QString signo = QLocale().decimalPoint();
    // A locale whose decimal sign is not one character cannot be written by the runtime
    // either; the point is the safe reading.
    return signo.size() == 1 ? signo.at(0) : QChar('.');
}
}  // namespace

Regional::Regional() : signoDecimal_(SignoDelSistema()) {}

const Regional& Regional::Sistema() {
    static const Regional sistema;
    return sistema;
}

}  // namespace kv
