#pragma once
// Per-workstation presentation read from the suite's INI file kd000vz.ini, which this program
// never writes: the toolbar style of the computer and Windows user, and the skin each Windows
// user chose for each database.
#include <QObject>
#include <QString>

namespace kv {

// The skinning control a window holds under the name "SkinFramework1". A skin here is a Qt
// style sheet named after the skin file (its extension replaced by ".qss"); without that
// file nothing is applied and the window keeps the standard look.
class SkinFramework : public QObject {
    Q_OBJECT
public:
    explicit SkinFramework(QObject* parent = nullptr);
    // Loads the style sheet that stands for `archivoSkin`; `iniSkin` names a variant of a
    // skin folder and plays no part for a style sheet.
    void LoadSkin(const QString& archivoSkin, const QString& iniSkin);
    // Applies the loaded style sheet to the window (its "styleSheet" property, late-bound as
    // the skin reaches every window); nothing when none was loaded.
    void ApplyWindow(QObject* ventana);
    int ApplyOptions = 0;
    // The style sheet file of the last LoadSkin, found or not.
    QString HojaEstilo() const { return hoja_; }

private:
    QString hoja_;
    QString estilo_;
};

namespace ModGlobal {

extern double gFlatToolbars;  // toolbar style of this workstation ("FlatToolbars", default 1)
extern int gSkin;             // skin number of the user on this database ("Styles", default 4)
extern QString gSeccionIni;   // "COMPUTER|USER", at most 50 characters

// The workstation's section of the INI file: computer and Windows user, cut to 50 characters.
QString SeccionIniEquipo();
// Reads the toolbar style of this workstation into gFlatToolbars (and its section into
// gSeccionIni). The start-up calls it on every run.
void LeeEstiloBarras();
// The start-up parameter string made of the connection kept in the INI file for this
// computer and user (user and password stored encoded), for a start-up told to use it.
QString ParametrosIni();
// The skin file (under the program folder) and the variant that a skin number stands for.
QString ArchivoSkin(int skin, QString* iniSkin = nullptr);
// Loads the skin of the Windows user on the current database into the window's
// SkinFramework1 and applies it. Never fails: a window without the control, or a skin
// without its style sheet, keeps its look.
void AplicaSkin(QObject* formulario);

}  // namespace ModGlobal
}  // namespace kv
