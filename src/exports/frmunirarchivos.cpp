#include "exports/frmunirarchivos.h"

#include "controles/servicios_control.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"
#include "platform/shell/comandos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "widgets/fila_etiquetada.h"
#include "widgets/frmdir.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv {

namespace {

const QString kDatos = QStringLiteral("DATOS");
const QString kArch1 = QStringLiteral("UT_Mervado_UnirArch1");
const QString kArch2 = QStringLiteral("UT_Mervado_UnirArch2");
const QString kDestino = QStringLiteral("UT_Mervado_UnirDestino");

// The box of a name that could not be merged says which, and what stood in the way.
void NoSePudoUnir(const QString& nombre, QString motivo) {
    // The interpreter ends its answers with a full stop; the sentence goes on after it.
    while (motivo.endsWith(QLatin1Char('.'))) motivo.chop(1);
    Dlg().MsgBox(QStringLiteral("No se pudo unir ") + nombre + QStringLiteral(": ") + motivo +
                     QStringLiteral(". Comuniquese con el encargado de sistemas"),
                 estilo::Critical, QStringLiteral("Aviso"));
}

// The same file on disk, whichever way the two paths spell it.
bool MismoArchivo(const QString& a, const QString& b) {
    const QFileInfo x(a), y(b);
    if (x.exists() && y.exists()) return x.canonicalFilePath() == y.canonicalFilePath();
    return QDir::cleanPath(x.absoluteFilePath()) == QDir::cleanPath(y.absoluteFilePath());
}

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
    QLineEdit* campo = Index == 0 ? txtDestino : Index == 1 ? txtArchivo1 : Index == 2 ? txtArchivo2 : nullptr;
    if (!campo) return;
    campo->setText(Util().AgregaBarra(EligeCarpeta(this, campo->text())));
}

QString frmUnirArchivos::saneaDirectorio2(const QString& Ruta) { return CitaRutaComando(Ruta); }

QString frmUnirArchivos::saneaDirectorio(const QString& Ruta) { return CitaComponentesRuta(Ruta); }

QString frmUnirArchivos::MotivoRutaNoTransmisible(const QString& ruta) { return MotivoNoCabeEnComandos(ruta); }

void frmUnirArchivos::cmdUnir_Click() {
    Corre({cmdUnir, cmdBuscar[0], cmdBuscar[1], cmdBuscar[2]}, [this] { Une(); });
}

void frmUnirArchivos::Une() {
    // A field never saved holds one blank, and a path typed after it would begin with it.
    const QString origen1 = txtArchivo1->text().trimmed(), origen2 = txtArchivo2->text().trimmed(),
                  destino = txtDestino->text().trimmed();
    if (destino.isEmpty()) {
        Dlg().MsgBox(QStringLiteral("Debe seleccionar el destino"), estilo::Information, QStringLiteral("Aviso"));
        return;
    }
    for (const QString& origen : {origen1, origen2}) {
        if (QFileInfo(origen).isDir()) continue;
        Dlg().MsgBox(QStringLiteral("No existe la carpeta de origen \"") + origen + QStringLiteral("\""), estilo::Exclamation,
                     QStringLiteral("Aviso"));
        return;
    }
    // A destination that cannot be made (a file of that name, a folder without permission)
    // merges nothing: said once, with its reason.
    if (const QString error = CreaCarpeta(destino); !error.isEmpty()) {
        Dlg().MsgBox(error, estilo::Exclamation, QStringLiteral("Aviso"));
        return;
    }
    const QString carpetaDestino = Util().AgregaBarra(destino);
    const QString cmd = carpetaDestino + QStringLiteral("UNIR.CMD");
    QStringList nombres;
    size_t i = 0;
    qsizetype unidos = 0, intentados = 0;
    QString nombre;
    const Respondedor responde = RespuestaError(DialogosControles(), estilo::AbortRetryIgnore, QStringLiteral("Unir"));
    const auto cadaArchivo = PasoMientras(
        [&] { return static_cast<qsizetype>(i) < nombres.size(); },
        {[&] { nombre = nombres[static_cast<qsizetype>(i++)]; },
         [&] {
             if (nombre.trimmed().isEmpty()) return;
             ++intentados;
             const QString fuente1 = Util().AgregaBarra(origen1) + nombre, fuente2 = Util().AgregaBarra(origen2) + nombre,
                           salida = carpetaDestino + nombre;
             for (const QString& ruta : {fuente1, fuente2, salida}) {
                 const QString motivo = MotivoRutaNoTransmisible(ruta);
                 if (motivo.isEmpty()) continue;
                 Dlg().MsgBox(QStringLiteral("No se puede unir \"") + ruta + QStringLiteral("\": su nombre ") + motivo + QLatin1Char('.'),
                              estilo::Exclamation, QStringLiteral("Aviso"));
                 return;
             }
             // What stands in the destination must come from this merge: a file of an earlier
             // one would be taken for its result. A destination that is one of the sources (the
             // files joined in place) is the source itself and stays.
             const bool esFuente = MismoArchivo(salida, fuente1) || MismoArchivo(salida, fuente2);
             if (!esFuente && QFileInfo::exists(salida) && !QFile::remove(salida)) {
                 NoSePudoUnir(nombre, QStringLiteral("no se pudo reemplazar ") + salida);
                 return;
             }
             // A source that is not there is no merge; and Windows' copy, joining a file onto
             // itself without its partner, would still append its end mark to the source.
             const auto falta = [&] {
                 return !QFileInfo(fuente1).isFile() ? fuente1 : !QFileInfo(fuente2).isFile() ? fuente2 : QString();
             };
             if (!falta().isEmpty()) {
                 NoSePudoUnir(nombre, QStringLiteral("falta ") + falta());
                 return;
             }
             EscribeArchivoComandos(cmd, {QStringLiteral("copy ") + saneaDirectorio2(fuente1) + QStringLiteral(" + ") +
                                          saneaDirectorio2(fuente2) + QLatin1Char(' ') + saneaDirectorio2(salida)});
             // A copy that failed says why (the interpreter's own answer); one that went through
             // must have left its result, from both sources: a copy short of one is no merge,
             // even where the interpreter writes what it found.
             QString error;
             const bool corrio = CorreArchivoComandos(cmd, error);
             if (corrio && ModGlobal::ExisteArchivo(saneaDirectorio2(salida)) && QFileInfo(fuente1).isFile() &&
                 QFileInfo(fuente2).isFile()) {
                 ++unidos;
                 return;
             }
             if (!esFuente) QFile::remove(salida);
             const QString faltante = falta();
             NoSePudoUnir(nombre, !faltante.isEmpty() ? QStringLiteral("falta ") + faltante
                                  : !corrio           ? error
                                                      : QStringLiteral("no se escribió ") + salida);
         }},
        responde);
    EjecutaPasos({[&] {
                      // Names compared without regard to case, as the platform's folder listing does.
                      nombres = QDir(origen1).entryList({QStringLiteral("*.TXT")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
                  },
                  cadaArchivo,
                  [&] {
                      // The end tells whether everything was merged: each file that was not
                      // had its box, and a merge that did nothing is no plain "Finalizado".
                      if (unidos == intentados)
                          Dlg().MsgBox(QStringLiteral("Finalizado"), estilo::OK, {});
                      else
                          Dlg().MsgBox(QStringLiteral("Finalizado con errores: se unieron %1 de %2 archivos.").arg(unidos).arg(intentados),
                                       estilo::Exclamation, {});
                  }},
                 responde);
}

}  // namespace kv
