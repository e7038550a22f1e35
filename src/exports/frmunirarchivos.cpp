/*
 * Shows the three folders of the file merge, fills them from the configuration in Form_Load and
 * hands them to UnionArchivos when UNIR is pressed. The constructor builds one labelled row per
 * folder with a browse button, and each button's index picks the field it fills. Closing by the
 * close box or by Esc both lead to Form_Unload, which a flag keeps to a single save of the
 * folders, and neither saves while Corriendo() holds.
 */
#include "exports/frmunirarchivos.h"

#include "exports/union_archivos.h"
#include "platform/dialogos/dialogos.h"
#include "platform/shell/comandos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "widgets/fila_etiquetada.h"
#include "widgets/frmdir.h"
#include "widgets/servicios_programa.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv {

namespace {

// Form_Load reads the same three keys that Form_Unload writes, so renaming one leaves the saved
// folder unreachable.
const QString kDatos = QStringLiteral("DATOS");
const QString kArch1 = QStringLiteral("UT_Mervado_UnirArch1");
const QString kArch2 = QStringLiteral("UT_Mervado_UnirArch2");
const QString kDestino = QStringLiteral("UT_Mervado_UnirDestino");

}  // namespace

frmUnirArchivos::frmUnirArchivos(QWidget* padre) : VentanaBase(padre) {
    setObjectName(QStringLiteral("frmUnirArchivos"));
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
        // The index is copied into the lambda, so each button keeps its own value after the loop
        // moves on.
        connect(b, &QPushButton::clicked, this, [this, i = f.boton] { cmdBuscar_Click(i); });
        FilaEtiquetada(*capa, fila, QLatin1String(f.etiqueta), f.campo);
        capa->addWidget(b, fila++, 2);
    }
    cmdUnir = new QPushButton(QStringLiteral("UNIR >>"), this);
    cmdUnir->setAutoDefault(false);
    capa->addWidget(cmdUnir, fila, 2);
    connect(cmdUnir, &QPushButton::clicked, this, &frmUnirArchivos::cmdUnir_Click);
    setMinimumWidth(460);
}

void frmUnirArchivos::Form_Load() {
    txtArchivo1->setText(ModGlobal::Cfg(kArch1));
    txtArchivo2->setText(ModGlobal::Cfg(kArch2));
    txtDestino->setText(ModGlobal::Cfg(kDestino));
}

void frmUnirArchivos::Form_Unload() {
    if (descargada_) return;
    // Set before the saves so that a close and a reject arriving on the same closing write the
    // configuration only once.
    descargada_ = true;
    ModGlobal::GrabaCfg(kArch1, txtArchivo1->text(), {}, false, kDatos, true, false);
    ModGlobal::GrabaCfg(kArch2, txtArchivo2->text(), {}, false, kDatos, true, false);
    ModGlobal::GrabaCfg(kDestino, txtDestino->text(), {}, false, kDatos, true, false);
}

void frmUnirArchivos::closeEvent(QCloseEvent* evento) {
    // The merge waits for each copy with the windows alive: the window goes when it ends.
    if (!Corriendo()) Form_Unload();
    VentanaBase::closeEvent(evento);
}

// The dialog's own close calls reject while it closes; reject must not ask for another close
// (that one would be refused while the first is under way, and the window would stay).
void frmUnirArchivos::reject() {
    if (!Corriendo()) Form_Unload();
    VentanaBase::reject();
}

void frmUnirArchivos::cmdBuscar_Click(int Index) {
    // Any index outside 0..2 leaves every field untouched.
    QLineEdit* campo = Index == 0 ? txtDestino : Index == 1 ? txtArchivo1 : Index == 2 ? txtArchivo2 : nullptr;
    if (!campo) return;
    // The field's current text is the folder the chooser starts from, and the chosen folder comes
    // back with a trailing separator.
    campo->setText(Util().AgregaBarra(EligeCarpeta(this, campo->text())));
}

QString frmUnirArchivos::saneaDirectorio2(const QString& Ruta) { return CitaRutaComando(Ruta); }

QString frmUnirArchivos::saneaDirectorio(const QString& Ruta) { return CitaComponentesRuta(Ruta); }

QString frmUnirArchivos::MotivoRutaNoTransmisible(const QString& ruta) { return MotivoNoCabeEnComandos(ruta); }

void frmUnirArchivos::cmdUnir_Click() {
    // Corre is given the merge button and all three browse buttons along with the merge itself.
    Corre({cmdUnir, cmdBuscar[0], cmdBuscar[1], cmdBuscar[2]}, [this] { Une(); });
}

void frmUnirArchivos::Une() {
    Dialogos& dialogos = DialogosControles();
    // The texts go as typed, neither trimmed nor checked here; commands run through
    // CorreArchivoComandos and errors are answered through an Abort/Retry/Ignore dialog titled
    // Unir.
    UnionArchivos({txtArchivo1->text(), txtArchivo2->text(), txtDestino->text()},
                  {dialogos, &CorreArchivoComandos, RespuestaError(dialogos, estilo::AbortRetryIgnore, QStringLiteral("Unir"))})
        .Une();
}

}  // namespace kv
