/*
 * Builds the dialog that shows only its caption and a "Salir" button at the bottom right; the
 * button hides the dialog without closing or deleting it.
 */
#include "ui/ventanas_pendientes.h"

#include "platform/utilidades/utilidades.h"
#include "startup/modglobal_inicio.h"
#include "startup/modglobal_ventanas.h"
#include "startup/skin.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv {

VentanaPendiente::VentanaPendiente(const QString& titulo, QWidget* padre) : QDialog(padre) {
    setWindowTitle(titulo);
    auto* capa = new QVBoxLayout(this);
    // This stretch pushes the button row to the bottom, and the one inside the row pushes the
    // button to the right.
    capa->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    CmdSalir = new QPushButton(QStringLiteral("Salir"), this);
    // The object name lets other code find the button by name.
    CmdSalir->setObjectName(QStringLiteral("CmdSalir"));
    botones->addWidget(CmdSalir);
    capa->addLayout(botones);
    setMinimumSize(420, 200);
    connect(CmdSalir, &QPushButton::clicked, this, &VentanaPendiente::CmdSalir_Click);
}

void VentanaPendiente::CmdSalir_Click() { hide(); }

}  // namespace kv
