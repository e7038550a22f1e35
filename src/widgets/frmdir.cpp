#include "widgets/frmdir.h"

#include "platform/basic/error_vb.h"
#include "platform/utilidades/utilidades.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace kv {

namespace {

constexpr int kRolRuta = Qt::UserRole;        // the folder, "/" separators
constexpr int kRolLeido = Qt::UserRole + 1;   // its subfolders are in the tree

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kCaso = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kCaso = Qt::CaseSensitive;
#endif

// A folder in "/" form: a root keeps its "/" ("/", "C:/"), any other folder has none.
QString Normaliza(const QString& carpeta) {
    QString r = QDir::cleanPath(QDir::fromNativeSeparators(carpeta));
    if (r.size() == 2 && r[1] == QLatin1Char(':')) r += QLatin1Char('/');
    return r;
}

// True when `carpeta` is `raiz` or lies under it (both normalised; raiz ends in "/").
bool Bajo(const QString& carpeta, const QString& raiz) {
    if (raiz.isEmpty()) return false;
    const QString conBarra = carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/');
    return conBarra.startsWith(raiz, kCaso);
}

// The drive of `unidades` whose root holds `carpeta` most closely; the first when none does.
int UnidadQueContiene(const QStringList& unidades, const QString& carpeta) {
    const QString buscada = Normaliza(carpeta);
    int mejor = unidades.isEmpty() ? -1 : 0;
    qsizetype largo = -1;
    for (int i = 0; i < unidades.size(); ++i) {
        const QString raiz = Normaliza(FrmDir::RaizUnidad(unidades[i]));
        const QString conBarra = raiz.endsWith(QLatin1Char('/')) ? raiz : raiz + QLatin1Char('/');
        if (Bajo(buscada, conBarra) && conBarra.size() > largo) {
            mejor = i;
            largo = conBarra.size();
        }
    }
    return mejor;
}

SelectorCarpeta& SelectorInstalado() {
    static SelectorCarpeta s;
    return s;
}

// The file system's root of a folder: "/" or the drive "X:/".
QString RaizSistema(const QString& carpeta) {
    if (carpeta.size() >= 2 && carpeta[1] == QLatin1Char(':')) return carpeta.left(2) + QLatin1Char('/');
    return QStringLiteral("/");
}

// Shows a folder in the tree; one that is gone (a drive without its disk, a folder removed
// meanwhile) leaves the tree as it was, as the drive list offers drives whatever they hold.
void MuestraSiExiste(ArbolCarpetas* arbol, const QString& carpeta) {
    try {
        arbol->setPath(carpeta);
    } catch (const ErrorVB&) {
    }
}

}  // namespace

// ---- folder tree -------------------------------------------------------------------------

ArbolCarpetas::ArbolCarpetas(QWidget* padre) : QTreeWidget(padre) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { Carga(item); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* actual) {
        if (actual) emit Change();
    });
}

QString ArbolCarpetas::Path() const {
    const QTreeWidgetItem* item = currentItem();
    return item ? QDir::toNativeSeparators(item->data(0, kRolRuta).toString()) : QString();
}

QTreeWidgetItem* ArbolCarpetas::NuevoItem(const QString& ruta, const QString& texto) {
    auto* item = new QTreeWidgetItem(QStringList{texto});
    item->setData(0, kRolRuta, ruta);
    item->setData(0, kRolLeido, false);
    item->setToolTip(0, QDir::toNativeSeparators(ruta));
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void ArbolCarpetas::Carga(QTreeWidgetItem* item) {
    if (!item || item->data(0, kRolLeido).toBool()) return;
    item->setData(0, kRolLeido, true);
    const QDir carpeta(item->data(0, kRolRuta).toString());
    const QFileInfoList hijos =
        carpeta.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& hijo : hijos) item->addChild(NuevoItem(Normaliza(hijo.absoluteFilePath()), hijo.fileName()));
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* ArbolCarpetas::Hijo(QTreeWidgetItem* padre, const QString& ruta) {
    Carga(padre);
    for (int i = 0; i < padre->childCount(); ++i)
        if (padre->child(i)->data(0, kRolRuta).toString().compare(ruta, kCaso) == 0) return padre->child(i);
    // A folder the listing leaves out (a hidden one) is shown when it is asked for.
    QTreeWidgetItem* item = NuevoItem(ruta, QFileInfo(ruta).fileName());
    padre->addChild(item);
    return item;
}

void ArbolCarpetas::setPath(const QString& carpeta) {
    const QFileInfo info(carpeta);
    if (carpeta.trimmed().isEmpty() || !info.isDir())
        throw ErrorVB(errores::RutaNoEncontrada, QStringLiteral("No se ha encontrado la ruta de acceso: ") + carpeta);
    const QString ruta = Normaliza(info.absoluteFilePath());
    // A folder given as a root ("d:\", a mount point with its separator) is shown as the top
    // of the tree; any other folder inside the tree shown, or else under its file system's root.
    const bool comoRaiz = carpeta.endsWith(QLatin1Char('/')) || carpeta.endsWith(QLatin1Char('\\'));
    if (comoRaiz || !Bajo(ruta, raiz_)) {
        raiz_ = comoRaiz ? (ruta.endsWith(QLatin1Char('/')) ? ruta : ruta + QLatin1Char('/')) : RaizSistema(ruta);
        clear();
        const QString rutaRaiz = Normaliza(raiz_);
        addTopLevelItem(NuevoItem(rutaRaiz, QDir::toNativeSeparators(raiz_)));
    }
    QTreeWidgetItem* item = topLevelItem(0);
    const QString rutaRaiz = item->data(0, kRolRuta).toString();
    if (ruta.compare(rutaRaiz, kCaso) != 0) {
        const QString resto = ruta.mid(rutaRaiz.endsWith(QLatin1Char('/')) ? rutaRaiz.size() : rutaRaiz.size() + 1);
        QString camino = rutaRaiz;
        for (const QString& parte : resto.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            camino = Normaliza(camino + QLatin1Char('/') + parte);
            item->setExpanded(true);
            item = Hijo(item, camino);
        }
    }
    item->setExpanded(true);
    setCurrentItem(item);
    scrollToItem(item);
}

// ---- the window --------------------------------------------------------------------------

FrmDir::FrmDir(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Seleccione un directorio"));
    setObjectName(QStringLiteral("FrmDir"));
    auto* capa = new QVBoxLayout(this);
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new ArbolCarpetas(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    LblDir = new QLabel(QStringLiteral("c:\\"), this);
    LblDir->setObjectName(QStringLiteral("LblDir"));
    LblDir->setTextInteractionFlags(Qt::TextSelectableByMouse);
    capa->addWidget(LblDir);
    capa->addWidget(Dir1, 1);
    capa->addWidget(Drive1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setDefault(true);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    capa->addLayout(botones);
    resize(360, 420);

    const QStringList unidades = Unidades();
    Drive1->addItems(unidades);
    Drive1->setCurrentIndex(UnidadActual(unidades));

    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(Dir1, &ArbolCarpetas::Change, this, [this] { Dir1_Change(); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    Form_Load();
}

void FrmDir::Form_Load() { MuestraSiExiste(Dir1, RaizUnidad(Drive1->currentText())); }

void FrmDir::Drive1_Change() { MuestraSiExiste(Dir1, RaizUnidad(Drive1->currentText())); }

void FrmDir::Dir1_Change() { LblDir->setText(Dir1->Path()); }

void FrmDir::CmdAceptar_Click() {
    SelPath = Dir1->Path();
    hide();
}

void FrmDir::CmdCancelar_Click() {
    SelPath.clear();
    hide();
}

void FrmDir::reject() { CmdCancelar_Click(); }

QString FrmDir::RaizUnidad(const QString& textoUnidad) {
    const QString texto = textoUnidad.trimmed();
    if (texto.size() >= 2 && texto[0].isLetter() && texto[1] == QLatin1Char(':'))
        return Util().AgregaBarra(texto.left(2));  // the volume label after it is dropped
    QString raiz = texto;
    if (const qsizetype etiqueta = raiz.lastIndexOf(QLatin1String(" [")); etiqueta > 0 && raiz.endsWith(QLatin1Char(']')))
        raiz.truncate(etiqueta);
    return Util().AgregaBarra(raiz.trimmed());
}

QStringList FrmDir::Unidades() {
    QStringList unidades;
#ifdef Q_OS_WIN
    for (const QFileInfo& unidad : QDir::drives()) {
        const QString raiz = unidad.absoluteFilePath();
        QString texto = raiz.left(2).toLower();
        const QStorageInfo info(raiz);
        if (info.isValid() && !info.name().isEmpty()) texto += QStringLiteral(" [") + info.name() + QLatin1Char(']');
        unidades << texto;
    }
#else
    // The file system's root first, then every other mounted disk (not the system's own
    // pseudo file systems nor loop images).
    unidades << QStringLiteral("/");
    QStringList otras;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        const QString dispositivo = QString::fromLocal8Bit(info.device());
        if (!info.isValid() || !info.isReady() || info.isRoot()) continue;
        if (!dispositivo.startsWith(QLatin1String("/dev/")) || dispositivo.startsWith(QLatin1String("/dev/loop"))) continue;
        QString texto = info.rootPath();
        if (!info.name().isEmpty()) texto += QStringLiteral(" [") + info.name() + QLatin1Char(']');
        if (!otras.contains(texto)) otras << texto;
    }
    otras.sort(Qt::CaseInsensitive);
    unidades << otras;
#endif
    return unidades;
}

int FrmDir::UnidadActual(const QStringList& unidades) { return UnidadQueContiene(unidades, QDir::currentPath()); }

void FrmDir::AbreEn(const QString& carpeta) {
    QString ruta = carpeta.trimmed();
    if (ruta.isEmpty() || !QFileInfo(ruta).isDir()) return;
    // Given as a root, a folder would become the top of the tree and hide the folders above it.
    const QString normal = Normaliza(QFileInfo(ruta).absoluteFilePath());
    if (normal != RaizSistema(normal)) ruta = normal;
    QStringList unidades;
    for (int i = 0; i < Drive1->count(); ++i) unidades << Drive1->itemText(i);
    const int unidad = UnidadQueContiene(unidades, normal);
    if (unidad >= 0 && unidad != Drive1->currentIndex()) Drive1->setCurrentIndex(unidad);
    MuestraSiExiste(Dir1, ruta);
}

QString ElegirDirectorio(QWidget* padre, const QString& inicial) {
    FrmDir ventana(padre);
    ventana.AbreEn(inicial);
    ventana.exec();
    return ventana.SelPath;
}

SelectorCarpeta EstableceSelectorCarpeta(SelectorCarpeta selector) {
    std::swap(SelectorInstalado(), selector);
    return selector;
}

QString EligeCarpeta(QWidget* padre, const QString& inicial) {
    const SelectorCarpeta& s = SelectorInstalado();
    return s ? s(padre, inicial) : ElegirDirectorio(padre, inicial);
}

}  // namespace kv
