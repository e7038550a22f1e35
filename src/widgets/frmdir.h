#pragma once
// The folder picker "Seleccione un directorio": a drive list, the folder tree of the chosen
// drive and a label with the folder. Callers show it modal, read SelPath (the folder after
// "&Aceptar", "" after "&Cancelar" or closing) and release it; ElegirDirectorio does all three.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>

namespace kv {

// The folder tree (the drive's folder list): the folders from the drive's root down, each
// read when it is first opened. Path is the chosen folder with the platform's separators,
// the root with its separator ("C:\", "/"), any other folder without one.
class ArbolCarpetas : public QTreeWidget {
    Q_OBJECT
public:
    explicit ArbolCarpetas(QWidget* padre = nullptr);
    QString Path() const;
    // Opens the tree down to `carpeta` and chooses it. A folder written with a final
    // separator (a drive's root, "c:\" or a mount point) becomes the top of the tree; a folder
    // outside the tree shown is opened from its file system's root. Error 76 when it is not
    // an existing folder.
    void setPath(const QString& carpeta);

signals:
    // The chosen folder changed.
    void Change();

private:
    QTreeWidgetItem* Hijo(QTreeWidgetItem* padre, const QString& ruta);
    void Carga(QTreeWidgetItem* item);
    QTreeWidgetItem* NuevoItem(const QString& ruta, const QString& texto);
    QString raiz_;  // the root shown, ending in "/"
};

class FrmDir : public QDialog {
    Q_OBJECT
public:
    // Building the window is loading it: the tree opens at the root of the current drive.
    explicit FrmDir(QWidget* padre = nullptr);

    QComboBox* Drive1 = nullptr;     // drive list: "c: [label]" on Windows, mount points elsewhere
    ArbolCarpetas* Dir1 = nullptr;   // folder tree of the chosen drive
    QLabel* LblDir = nullptr;        // the tree's folder
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    // The folder chosen; "" after cancelling.
    QString SelPath;

    // Event handlers (each ignores errors).
    void Form_Load();
    void Drive1_Change();
    void Dir1_Change();
    void CmdAceptar_Click();
    void CmdCancelar_Click();

    // Closing the window or Escape is cancelling.
    void reject() override;

    // Chooses the drive holding `carpeta` and opens the tree down to it, when it names an
    // existing folder (blanks around it and a final separator aside); otherwise the window
    // stays at the current drive's root.
    void AbreEn(const QString& carpeta);

    // The root of the drive a drive-list text names: "c: [SYSTEM]" gives "c:\" (the letter and
    // the colon, with the separator ensured); a mount point, possibly followed by " [label]",
    // gives the mount point ending in its separator.
    static QString RaizUnidad(const QString& textoUnidad);
    // The drives of this workstation as the drive list shows them, and the one holding the
    // current folder.
    static QStringList Unidades();
    static int UnidadActual(const QStringList& unidades);
};

// The callers' protocol in one call: shows FrmDir modal (open at `inicial`, see AbreEn),
// reads SelPath, releases the window.
QString ElegirDirectorio(QWidget* padre = nullptr, const QString& inicial = {});

// The folder picker the windows use, opened at the folder their box holds: FrmDir unless a
// test installs its own (an empty function restores it). Gives the previous one.
using SelectorCarpeta = std::function<QString(QWidget* padre, const QString& inicial)>;
SelectorCarpeta EstableceSelectorCarpeta(SelectorCarpeta selector);
QString EligeCarpeta(QWidget* padre, const QString& inicial);

}  // namespace kv
