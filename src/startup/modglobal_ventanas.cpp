#include "startup/modglobal_ventanas.h"

#include "data/db_dll.h"
#include "data/sesion.h"
#include "platform/basic/conversiones.h"
#include "platform/utilidades/util_windows.h"
#include "platform/utilidades/utilidades.h"
#include "startup/barra_estado.h"
#include "startup/modglobal.h"
#include "startup/skin.h"

#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QWidget>

namespace kv::ModGlobal {

namespace {

// Shares of the bar's width of the panels by position.
const std::vector<int> kProporciones{5, 15, 15, 15, 10, 10, 30};

QString DescripcionCaja(const QString& tabla) {
    return Util().NzTexto(gDB().DatosTabla(tabla, gCaja, QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), 8,
                                           QString(), true, true));
}

// Sets a panel's text (and its tooltip) when the bar has that panel.
void Texto(BarraEstado* barra, const char* clave, const QString& texto, bool conAyuda) {
    if (QLabel* p = barra->Panel(QString::fromLatin1(clave))) {
        p->setText(texto);
        if (conAyuda) p->setToolTip(texto);
    }
}

}  // namespace

void ConfiguraFormulario(QWidget* formulario) {
    if (!formulario) return;
    // The suite's icon resource; this program carries none, so the window keeps its own.
    if (QFile::exists(QStringLiteral(":/ICONVELQUOR"))) formulario->setWindowIcon(QIcon(QStringLiteral(":/ICONVELQUOR")));
    if (formulario->windowIcon().isNull() && QFile::exists(QStringLiteral("velquor.ico")))
        formulario->setWindowIcon(QIcon(QStringLiteral("velquor.ico")));
    const QString tipo = QString::fromLatin1(formulario->metaObject()->className()).section(QStringLiteral("::"), -1);
    if (tipo.compare(QStringLiteral("FRMMDI"), Qt::CaseInsensitive) == 0) return;
    UtilWin().AjustaMDI(formulario);
    for (const char* nombre : {"UtilKet1", "TBarRep1", "Util0011"})
        if (QObject* barra = formulario->findChild<QObject*>(QString::fromLatin1(nombre)))
            barra->setProperty("StyleBar", gFlatToolbars);
    QCoreApplication::processEvents();
}

QString TextoVersion() {
    const QStringList partes = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    const auto parte = [&](int i) { return i < partes.size() ? QString::number(Val(partes[i])) : QStringLiteral("0"); };
    return QStringLiteral("V.") + parte(0) + QLatin1Char('.') + parte(1) + QLatin1Char('.') + parte(2);
}

void ConfiguraBarraEstado(BarraEstado* barra, const QString& mensaje) {
    if (!barra) return;
    Texto(barra, "MENSAJE", mensaje, false);
    const QLabel* servidor = barra->Panel(QStringLiteral("SERVER"));
    if (servidor && !servidor->text().isEmpty()) return;
    barra->Proporciones(kProporciones);
    Texto(barra, "SERVER", QStringLiteral("Srv: ") + gDB().gServidor, true);
    const QString usuario = SesionGlobal().gUsuarioLogeado;
    Texto(barra, "USUARIO", QStringLiteral("Uid: ") + (usuario.isEmpty() ? gDB().gUsuario : usuario), true);
    Texto(barra, "BASEDEDATOS", QStringLiteral("Db: ") + gDB().gDBName, true);
    if (gCaja.isEmpty()) gCaja = QStringLiteral("1");
    if (DescripcionCaja(QStringLiteral("@Admin_V_TA_Cajas")).trimmed().isEmpty()) {
        gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('") +
                                 Util().TextoSQL(gCaja.trimmed(), Utilidades::FormatoCodigo) +
                                 QStringLiteral("','CAJA ") +
                                 Util().TextoSQL(gCaja, Utilidades::FormatoCodigo) + QStringLiteral("')"));
    }
    Texto(barra, "CAJA", gCaja + QStringLiteral(" ") + DescripcionCaja(QStringLiteral("V_TA_Cajas")), true);
    Texto(barra, "VERSION", TextoVersion(), false);
}

}  // namespace kv::ModGlobal
