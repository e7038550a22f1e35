/*
 * Gives a window, reached only as a QObject, its icon from the suite resource or from a file, then
 * lays out every window except the MDI main window and applies this workstation's toolbar style to
 * its named toolbars. It also builds the version caption from the application version.
 */
#include "startup/modglobal_ventanas.h"

#include "platform/basic/conversiones.h"
#include "platform/utilidades/util_windows.h"
#include "startup/modglobal.h"
#include "startup/skin.h"

#include <QCoreApplication>
#include <QFile>
#include <QIcon>

namespace kv::ModGlobal {

void ConfiguraFormulario(QObject* formulario) {
    if (!formulario) return;
    const auto ponIcono = [formulario](const QString& archivo) {
        formulario->setProperty("windowIcon", QIcon(archivo));
    };
    // The suite's icon resource; this program carries none, so the window keeps its own.
    if (QFile::exists(QStringLiteral(":/ICONVELQUOR"))) ponIcono(QStringLiteral(":/ICONVELQUOR"));
    // The file in the working folder is tried only when the resource left the window without an
    // icon.
    if (formulario->property("windowIcon").value<QIcon>().isNull() && QFile::exists(QStringLiteral("velquor.ico")))
        ponIcono(QStringLiteral("velquor.ico"));
    // The class name is compared without its namespace and without regard to case, so "kv::FrmMdi"
    // counts as the MDI window.
    const QString tipo = QString::fromLatin1(formulario->metaObject()->className()).section(QStringLiteral("::"), -1);
    if (tipo.compare(QStringLiteral("FRMMDI"), Qt::CaseInsensitive) == 0) return;
    UtilWin().AjustaMDI(formulario);
    for (const char* nombre : {"UtilKet1", "TBarRep1", "Util0011"})
        if (QObject* barra = formulario->findChild<QObject*>(QString::fromLatin1(nombre)))
            barra->setProperty("StyleBar", gFlatToolbars);
    // Lets queued events be handled before the caller's load handler goes on.
    QCoreApplication::processEvents();
}

QString TextoVersion() {
    const QStringList partes = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    // Each part goes through Val and a missing part gives "0", so version "3.2" gives "V.3.2.0".
    const auto parte = [&](int i) { return i < partes.size() ? QString::number(Val(partes[i])) : QStringLiteral("0"); };
    return QStringLiteral("V.") + parte(0) + QLatin1Char('.') + parte(1) + QLatin1Char('.') + parte(2);
}

}  // namespace kv::ModGlobal
