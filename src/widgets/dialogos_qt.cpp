#include "widgets/dialogos_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

namespace kv {

namespace {

QPointer<QWidget>& Trabajo() {
    static QPointer<QWidget> ventana;
    return ventana;
}

// A window a box can belong to: on screen, and a window or dialog of the program's own (the
// progress sign, a tool window, and menus or tips never own a box).
bool PuedeSerDuenia(const QWidget* w) {
    if (!w || !w->isVisible()) return false;
    const Qt::WindowType tipo = w->window()->windowType();
    return tipo == Qt::Window || tipo == Qt::Dialog || tipo == Qt::Sheet;
}

QString Titulo(const QString& titulo) {
    return titulo.isEmpty() ? QString::fromLatin1(NombrePrograma) : titulo;
}

// Each with its access key, as the timed notice's: the letter alone or with Alt presses it. No
// box shows two buttons with the same letter.
QString TextoBoton(int respuesta) {
    switch (respuesta) {
    case respuesta::OK: return QStringLiteral("&Aceptar");
    case respuesta::Cancel: return QStringLiteral("&Cancelar");
    case respuesta::Abort: return QStringLiteral("&Anular");
    case respuesta::Retry: return QStringLiteral("&Reintentar");
    case respuesta::Ignore: return QStringLiteral("&Omitir");
    case respuesta::Yes: return QStringLiteral("&Sí");
    case respuesta::No: return QStringLiteral("&No");
    }
    return {};
}

QMessageBox::ButtonRole Papel(int respuesta) {
    switch (respuesta) {
    case respuesta::OK: return QMessageBox::AcceptRole;
    case respuesta::Cancel: return QMessageBox::RejectRole;
    case respuesta::Yes: return QMessageBox::YesRole;
    case respuesta::No: return QMessageBox::NoRole;
    default: return QMessageBox::ActionRole;
    }
}

QMessageBox::Icon Icono(int estilo) {
    switch (estilo & 0x70) {
    case estilo::Critical: return QMessageBox::Critical;
    case estilo::Question: return QMessageBox::Question;
    case estilo::Exclamation: return QMessageBox::Warning;
    case estilo::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QWidget* VentanaDuenia() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    for (QWidget* w : {QApplication::activeModalWidget(), Trabajo().data(), QApplication::activeWindow()})
        if (PuedeSerDuenia(w)) return w->window();
    return nullptr;
}

VentanaDelTrabajo::VentanaDelTrabajo(QWidget* ventana) : previa_(Trabajo()) { Trabajo() = ventana; }

VentanaDelTrabajo::~VentanaDelTrabajo() { Trabajo() = previa_; }

QString FiltroQt(const QString& filtroVB) {
    if (filtroVB.isEmpty()) return {};
    const QStringList partes = filtroVB.split('|');
    QStringList filtros;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString patrones = partes[i + 1];
        patrones.replace(';', ' ');
        // Qt reads the patterns from the description's last parentheses: a description that
        // already shows them gets them once.
        QString descripcion = partes[i].trimmed();
        if (descripcion.endsWith(')') && descripcion.contains('('))
            descripcion = descripcion.left(descripcion.lastIndexOf('(')).trimmed();
        filtros << QStringLiteral("%1 (%2)").arg(descripcion, patrones.simplified());
    }
    if (partes.size() % 2 == 1 && !partes.last().isEmpty()) filtros << partes.last();
    return filtros.join(QStringLiteral(";;"));
}

void InstalaDialogos() { EstableceDialogos(std::make_shared<DialogosQt>()); }

int DialogosQt::MsgBox(const QString& texto, int estilo, const QString& titulo) {
    QMessageBox caja(Icono(estilo), Titulo(titulo), texto, QMessageBox::NoButton, VentanaDuenia());
    const QList<int> codigos = BotonesDeEstilo(estilo);
    QList<QAbstractButton*> botones;
    for (int codigo : codigos) botones << caja.addButton(TextoBoton(codigo), Papel(codigo));
    caja.setDefaultButton(static_cast<QPushButton*>(botones[codigos.indexOf(BotonPorDefecto(estilo))]));
    // As the runtime's boxes: Escape cancels only a box that has Cancel, or closes an OK box.
    if (codigos.contains(respuesta::Cancel))
        caja.setEscapeButton(botones[codigos.indexOf(respuesta::Cancel)]);
    else if (codigos.size() == 1)
        caja.setEscapeButton(botones.first());
    // A short message would make a box narrower than its title, which the window's frame then
    // cuts: the box is kept as wide as its title with the frame's buttons beside it.
    if (auto* grilla = qobject_cast<QGridLayout*>(caja.layout())) {
        const int ancho = caja.fontMetrics().horizontalAdvance(caja.windowTitle()) + 120;
        grilla->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grilla->rowCount(), 0, 1,
                        grilla->columnCount());
    }
    caja.exec();
    const qsizetype i = botones.indexOf(caja.clickedButton());
    if (i >= 0) return codigos[i];
    return codigos.contains(respuesta::Cancel) ? int(respuesta::Cancel) : BotonPorDefecto(estilo);
}

std::optional<QString> DialogosQt::InputBox(const QString& mensaje, const QString& titulo,
                                            const QString& porDefecto) {
    QInputDialog caja(VentanaDuenia());
    caja.setWindowTitle(Titulo(titulo));
    caja.setLabelText(mensaje);
    caja.setTextValue(porDefecto);
    // The message boxes' access keys; with the cursor in the box a letter alone is typed, so
    // they answer to Alt and the letter.
    caja.setOkButtonText(TextoBoton(respuesta::OK));
    caja.setCancelButtonText(TextoBoton(respuesta::Cancel));
    if (caja.exec() != QDialog::Accepted) return std::nullopt;
    return caja.textValue();
}

std::optional<QString> DialogosQt::ElegirArchivo(const QString& titulo, const QString& filtro,
                                                 const QString& carpeta) {
    QFileDialog caja(VentanaDuenia(), Titulo(titulo), carpeta, FiltroQt(filtro));
    caja.setFileMode(QFileDialog::ExistingFile);
    caja.setAcceptMode(QFileDialog::AcceptOpen);
    caja.setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
    caja.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    if (caja.exec() != QDialog::Accepted || caja.selectedFiles().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(caja.selectedFiles().first());
}

std::optional<QString> DialogosQt::ElegirCarpeta(const QString& titulo, const QString& carpeta) {
    QFileDialog caja(VentanaDuenia(), Titulo(titulo), carpeta);
    caja.setFileMode(QFileDialog::Directory);
    caja.setOption(QFileDialog::ShowDirsOnly, true);
    caja.setLabelText(QFileDialog::Accept, QStringLiteral("Elegir"));
    caja.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    if (caja.exec() != QDialog::Accepted || caja.selectedFiles().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(caja.selectedFiles().first());
}

std::optional<QDate> DialogosQt::ElegirFecha(const QDate& inicial) {
    QDialog caja(VentanaDuenia());
    caja.setWindowTitle(QStringLiteral("Fecha"));
    auto* calendario = new QCalendarWidget(&caja);
    calendario->setObjectName(QStringLiteral("calendario"));
    calendario->setSelectedDate(inicial.isValid() ? inicial : QDate::currentDate());
    calendario->setGridVisible(true);
    auto* botones = new QDialogButtonBox(&caja);
    botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    auto* disposicion = new QVBoxLayout(&caja);
    disposicion->addWidget(calendario);
    disposicion->addWidget(botones);
    QObject::connect(botones, &QDialogButtonBox::accepted, &caja, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &caja, &QDialog::reject);
    // Enter or a double click on a day picks it.
    QObject::connect(calendario, &QCalendarWidget::activated, &caja, &QDialog::accept);
    if (caja.exec() != QDialog::Accepted) return std::nullopt;
    return calendario->selectedDate();
}

void DialogosQt::TerminaPrograma(int codigo) {
    // Leaving the event loop is not enough: the code after the call must never run.
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(codigo);
}

}  // namespace kv
