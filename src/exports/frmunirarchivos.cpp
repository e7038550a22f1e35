#include "exports/frmunirarchivos.h"

#include "controles/servicios_control.h"
#include "exports/frmestudiocontable.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"
#include "platform/shell/comandos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace kv {

namespace {

const QString kDatos = QStringLiteral("DATOS");
const QString kArch1 = QStringLiteral("UT_Mervado_UnirArch1");
const QString kArch2 = QStringLiteral("UT_Mervado_UnirArch2");
const QString kDestino = QStringLiteral("UT_Mervado_UnirDestino");

}  // namespace

frmUnirArchivos::frmUnirArchivos(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Unir Archivos"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* capa = new QGridLayout(this);
    Label4 = new QLabel(QStringLiteral("Seleccione la carpeta donde se encuentran los archivos origen, luego la carpeta con "
                                       "los archivos a unir, finalmente la carpeta donde se guardaran los archivos unificados"),
                        this);
    Label4->setWordWrap(true);
    capa->addWidget(Label4, 0, 0, 1, 3);
    txtArchivo1 = new QLineEdit(this);
    txtArchivo2 = new QLineEdit(this);
    txtDestino = new QLineEdit(this);
    const struct {
        const char* etiqueta;
        QLineEdit* campo;
        int boton;
    } filas[] = {{"Archivo 1", txtArchivo1, 1}, {"Archivo 2", txtArchivo2, 2}, {"Destino", txtDestino, 0}};
    int fila = 1;
    for (const auto& f : filas) {
        auto* b = new QPushButton(QStringLiteral("..."), this);
        b->setAutoDefault(false);
        cmdBuscar[static_cast<size_t>(f.boton)] = b;
        connect(b, &QPushButton::clicked, this, [this, i = f.boton] { cmdBuscar_Click(i); });
        capa->addWidget(new QLabel(QLatin1String(f.etiqueta), this), fila, 0);
        capa->addWidget(f.campo, fila, 1);
        capa->addWidget(b, fila++, 2);
    }
    cmdUnir = new QPushButton(QStringLiteral("UNIR >>"), this);
    cmdUnir->setAutoDefault(false);
    capa->addWidget(cmdUnir, fila, 2);
    connect(cmdUnir, &QPushButton::clicked, this, &frmUnirArchivos::cmdUnir_Click);
}

void frmUnirArchivos::Form_Load() {
    txtArchivo1->setText(ModGlobal::Cfg(kArch1));
    txtArchivo2->setText(ModGlobal::Cfg(kArch2));
    txtDestino->setText(ModGlobal::Cfg(kDestino));
}

void frmUnirArchivos::Form_Unload() {
    ModGlobal::GrabaCfg(kArch1, txtArchivo1->text(), {}, false, kDatos, true, false);
    ModGlobal::GrabaCfg(kArch2, txtArchivo2->text(), {}, false, kDatos, true, false);
    ModGlobal::GrabaCfg(kDestino, txtDestino->text(), {}, false, kDatos, true, false);
}

void frmUnirArchivos::closeEvent(QCloseEvent* evento) {
    // The merge waits for each copy with the windows alive: the window goes when it ends.
    if (uniendo_) {
        evento->ignore();
        return;
    }
    Form_Unload();
    QDialog::closeEvent(evento);
}

void frmUnirArchivos::cmdBuscar_Click(int Index) {
    QLineEdit* campo = Index == 0 ? txtDestino : Index == 1 ? txtArchivo1 : Index == 2 ? txtArchivo2 : nullptr;
    if (!campo) return;
    campo->setText(Util().AgregaBarra(EligeCarpeta(this)));
}

QString frmUnirArchivos::saneaDirectorio2(const QString& Ruta) { return CitaRutaComando(Ruta); }

QString frmUnirArchivos::saneaDirectorio(const QString& Ruta) { return CitaComponentesRuta(Ruta); }

void frmUnirArchivos::CreaCarpetas(const QString& destino) {
    QString acumulada = destino.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    static const QRegularExpression separador(QStringLiteral("[/\\\\]"));
    for (const QString& pieza : Util().AgregaBarra(destino).split(separador)) {
        if (pieza.trimmed().isEmpty()) continue;
        acumulada += pieza + QDir::separator();
        if (!pieza.contains(QLatin1Char(':'))) QDir().mkdir(acumulada);
    }
}

void frmUnirArchivos::cmdUnir_Click() {
    if (uniendo_) return;
    const QString origen1 = txtArchivo1->text(), origen2 = txtArchivo2->text(), destino = txtDestino->text();
    if (destino.trimmed().isEmpty()) {
        Dlg().MsgBox(QStringLiteral("Debe seleccionar el destino"), estilo::Information, QStringLiteral("Aviso"));
        return;
    }
    uniendo_ = true;
    cmdUnir->setEnabled(false);
    const QString carpetaDestino = Util().AgregaBarra(destino);
    const QString cmd = carpetaDestino + QStringLiteral("UNIR.CMD");
    QStringList nombres;
    size_t i = 0;
    QString nombre;
    const Respondedor responde = RespuestaError(DialogosControles(), estilo::AbortRetryIgnore, QStringLiteral("Unir"));
    const auto cadaArchivo = PasoMientras(
        [&] { return static_cast<qsizetype>(i) < nombres.size(); },
        {[&] { nombre = nombres[static_cast<qsizetype>(i++)]; },
         [&] {
             if (nombre.trimmed().isEmpty()) return;
             const QString salida = carpetaDestino + nombre;
             EscribeArchivoComandos(cmd, {QStringLiteral("copy ") + saneaDirectorio2(Util().AgregaBarra(origen1) + nombre) +
                                          QStringLiteral(" + ") + saneaDirectorio2(Util().AgregaBarra(origen2) + nombre) +
                                          QLatin1Char(' ') + saneaDirectorio2(salida)});
             QString error;
             if (!FrmEstudioContable::EjecutarCmd(cmd, error))
                 Dlg().MsgBox(error, estilo::OK, {});
             else if (!ModGlobal::ExisteArchivo(saneaDirectorio2(salida)))
                 Dlg().MsgBox(QStringLiteral("No se pudo unir. Comuniquese con el encargado de sistemas"), estilo::Critical,
                              QStringLiteral("Aviso"));
         }},
        responde);
    const ResultadoPasos r = EjecutaPasos(
        {[&] { CreaCarpetas(destino); },
         [&] {
             // Names compared without regard to case, as the platform's folder listing does.
             nombres = QDir(origen1).entryList({QStringLiteral("*.TXT")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
         },
         cadaArchivo, [] { Dlg().MsgBox(QStringLiteral("Finalizado"), estilo::OK, {}); }},
        responde);
    (void)r;
    uniendo_ = false;
    cmdUnir->setEnabled(true);
}

}  // namespace kv
