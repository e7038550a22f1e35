/*
 * Reads per-workstation presentation from the suite's INI file and applies skins. SkinFramework
 * turns a skin file path into a ".qss" style sheet and sets it on a window. The ModGlobal
 * functions read the toolbar style and skin number into globals, build a start-up string from the
 * stored connection values and map skin numbers to files. AplicaSkin reads gSkin first and only
 * then loads and applies the sheet through the window's SkinFramework1 child.
 */
#include "startup/skin.h"

#include "data/db_dll.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/conversiones.h"
#include "platform/utilidades/archivo_ini.h"
#include "platform/utilidades/util_windows.h"
#include "platform/utilidades/utilidades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv {

namespace {

// The password that stands in when the INI file keeps none for the connection.
constexpr const char* kClaveIniPorDefecto = "VELQUOR";

// Every read of the file goes through here; a missing key gives `porDefecto`.
QString Leida(const QString& seccion, const QString& clave, const QString& porDefecto) {
    return Ini().LeeIni(QStringLiteral("KD000vz.INI"), seccion, clave, porDefecto);
}

}  // namespace

SkinFramework::SkinFramework(QObject* parent) : QObject(parent) {
    // AplicaSkin finds the control among a window's children by this name.
    setObjectName(QStringLiteral("SkinFramework1"));
}

void SkinFramework::LoadSkin(const QString& archivoSkin, const QString&) {
    QString ruta = QString(archivoSkin).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(ruta);
    // "C:\Datos\Styles\Vista.cjstyles" loses its extension and becomes the Vista.qss sheet beside
    // it; "Styles\iTunes" has no extension, so ".qss" is simply added.
    if (!info.suffix().isEmpty() && !info.isDir()) ruta.chop(info.suffix().size() + 1);
    hoja_ = QDir::toNativeSeparators(ruta + QStringLiteral(".qss"));  // the form the user reads
    // Cleared first, so a missing file leaves nothing of an earlier load.
    estilo_.clear();
    QFile f(hoja_);
    if (f.open(QIODevice::ReadOnly)) estilo_ = QString::fromUtf8(f.readAll());
}

void SkinFramework::ApplyWindow(QObject* ventana) {
    if (ventana && !estilo_.isEmpty()) ventana->setProperty("styleSheet", estilo_);
}

namespace ModGlobal {

double gFlatToolbars = 1;
int gSkin = 4;
QString gSeccionIni;

QString SeccionIniEquipo() {
    const QString seccion = UtilWin().NombreEquipo().toUpper() + QLatin1Char('|') + UtilWin().UsuarioWindows().toUpper();
    // Only when the trimmed text exceeds 50 characters is it cut to the first 50; otherwise it is
    // returned untrimmed.
    return seccion.trimmed().size() > 50 ? seccion.trimmed().left(50) : seccion;
}

void LeeEstiloBarras() {
    gSeccionIni = SeccionIniEquipo();
    // A missing key gives "1", read through Val.
    gFlatToolbars = Val(Leida(gSeccionIni, QStringLiteral("FlatToolbars"), QStringLiteral("1")));
}

QString ParametrosIni() {
    // Unlike SeccionIniEquipo, this section adds "BaseDeDatos" and is never cut to 50 characters.
    const QString seccion = UtilWin().NombreEquipo().toUpper() + QLatin1Char('|') +
                            UtilWin().UsuarioWindows().toUpper() + QStringLiteral("BaseDeDatos");
    const auto valor = [&](const char* clave, const QString& porDefecto) {
        return Util().QuitaCaracter(Leida(seccion, QString::fromLatin1(clave), porDefecto), QStringLiteral("|"));
    };
    const QString servidor = valor("Servidor", QString());
    const QString base = valor("DbName", QString());
    // The default is passed encoded, like the stored values, because the whole read is decoded
    // afterwards.
    const QString usuario = Util().QuitaCaracter(
        Util().Desencripta(Leida(seccion, QStringLiteral("Usuario"), Util().Encripta(QStringLiteral("Velquor")))),
        QStringLiteral("|"));
    const QString clave = Util().QuitaCaracter(
        Util().Desencripta(Leida(seccion, QStringLiteral("UserPassWord"),
                                 Util().Encripta(QString::fromLatin1(kClaveIniPorDefecto)))),
        QStringLiteral("|"));
    // The blanks after "=" are trimmed by the reader. No @UsuarioLogeado is written, so Lee fills
    // it from @Usuario.
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname= ") + base +
           QStringLiteral("; @usuario= ") + usuario + QStringLiteral("; @Password= ") + clave +
           QStringLiteral("; @ParametroAdicional=; @Caja=1;zavo@");
}

// iniSkin is cleared first, so only skin 4 leaves a name; any number outside 1 to 4 gives the
// Office2007 file.
QString ArchivoSkin(int skin, QString* iniSkin) {
    if (iniSkin) iniSkin->clear();
    switch (skin) {
    case 1: return QStringLiteral("Styles\\Vista.cjstyles");
    case 2: return QStringLiteral("Styles\\WinXP.Luna.cjstyles");
    case 3: return QStringLiteral("Styles\\WinXP.Royale.cjstyles");
    case 4:
        if (iniSkin) *iniSkin = QStringLiteral("Normalitunes.ini");
        return QStringLiteral("Styles\\iTunes");
    default: return QStringLiteral("Styles\\Office2007.cjstyles");
    }
}

void AplicaSkin(QObject* formulario) {
    // The skin is chosen per Windows user and database: section "USER_DBNAMEStyles", upper-cased.
    const QString seccion = UtilWin().UsuarioWindows().toUpper() + QLatin1Char('_') + gDB().gDBName.toUpper() +
                            QStringLiteral("Styles");
    try {
        gSkin = CInt(Val(Ini().LeeIni(QStringLiteral("kd000vz.ini"), seccion, QStringLiteral("Styles"),
                                      QStringLiteral("4"))));
    } catch (const ErrorVB&) {
        // A number beyond an integer leaves the skin as it was.
    }
    auto* skin = formulario ? formulario->findChild<SkinFramework*>(QStringLiteral("SkinFramework1")) : nullptr;
    if (!skin) return;
    QString iniSkin;
    const QString archivo = ArchivoSkin(gSkin, &iniSkin);
    // The skin path lies under CarpetaDatos, with a separator added between them.
    skin->LoadSkin(Util().AgregaBarra(CarpetaDatos()) + archivo, iniSkin);
    skin->ApplyWindow(formulario);
    skin->ApplyOptions |= 1;
}

}  // namespace ModGlobal
}  // namespace kv
