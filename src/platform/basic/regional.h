#pragma once
// The workstation's regional settings as far as the program's texts depend on them: the
// decimal sign of numbers and the short date. One object is made at the top and passed
// down; nothing below the top reads the system locale by itself.
#include <QChar>
#include <QString>

namespace kv {

class Regional {
public:
    // The system locale's decimal sign.
    Regional();
    explicit Regional(QChar signoDecimal) : signoDecimal_(signoDecimal) {}

    QChar SignoDecimal() const { return signoDecimal_; }
    void PonSignoDecimal(QChar signo) { signoDecimal_ = signo; }
    // The short date pattern (QDateTime notation). Argentine workstations use day first.
    static QString FormatoFechaCorta() { return QStringLiteral("dd/MM/yyyy"); }

    // The settings of this workstation, for the top layer to hand down.
    static const Regional& Sistema();

private:
    QChar signoDecimal_;
};

}  // namespace kv
