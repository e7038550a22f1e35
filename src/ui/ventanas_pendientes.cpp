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
    capa->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    CmdSalir = new QPushButton(QStringLiteral("Salir"), this);
    CmdSalir->setObjectName(QStringLiteral("CmdSalir"));
    botones->addWidget(CmdSalir);
    capa->addLayout(botones);
    setMinimumSize(420, 200);
    connect(CmdSalir, &QPushButton::clicked, this, &VentanaPendiente::CmdSalir_Click);
}

void VentanaPendiente::CmdSalir_Click() { hide(); }

KV_AjusteDifBalanceo::KV_AjusteDifBalanceo(QWidget* padre)
    : VentanaPendiente(QStringLiteral("Ajustes por diferencia de Balanceo"), padre) {}

FrmHuecos::FrmHuecos(QWidget* padre) : VentanaPendiente(QStringLiteral("Control de Huecos en numeracion"), padre) {}

frmKVLIVADIF::frmKVLIVADIF(QWidget* padre) : VentanaPendiente(QStringLiteral("LIVA -dif "), padre) {}

frmKVLIVADIF2::frmKVLIVADIF2(QWidget* padre) : VentanaPendiente(QStringLiteral("LIVA -dif "), padre) {}

frmKVLIVADIF3::frmKVLIVADIF3(QWidget* padre)
    : VentanaPendiente(QStringLiteral("CONTROL CABECERA / DETALLE"), padre) {}

FrmEstudioContable::FrmEstudioContable(QWidget* padre)
    : VentanaPendiente(QStringLiteral("Datos para Contadores"), padre) {}

void FrmEstudioContable::Form_Load() {
    Util().PreparaFormulario(this, 0);
    ModGlobal::ConfiguraFormulario(this);
    QString cadena;
    ModGlobal::IniciaAplicacion(false, QString(), cadena, 3);
    ModGlobal::AplicaSkin(this);
}

}  // namespace kv
