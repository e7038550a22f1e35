#include "app/frmacceso.h"
#include "comun/base_demo.h"
#include "comun/espera_caja.h"
#include "comun/fixture_db_dll.h"
#include "comun/variable_entorno.h"
#include "platform/basic/carpetas.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal_script.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#endif

namespace kv {
namespace {


class FrmAccesoPrueba : public prueba::ConBaseDemo {
protected:
    void SetUp() override {
        ConBaseDemo::SetUp();
        ConectaGlobal();
        ASSERT_TRUE(gDB().gOpenFlag);
    }
    // A registered line written straight into the file.
    void Registrada(const QString& nombre, const QString& base, const QString& servidor) {
        LBM_Common::RegistraConexion(nombre, base, base, base, servidor);
    }
    // Fills the boxes as a person would before pressing a button.
    static void Tipea(frmAcceso& f, const QString& usuario, const QString& clave, const QString& base,
                      const QString& servidor) {
        f.TxtUserId->setText(usuario);
        f.TxtUserPassword->setText(clave);
        f.TxtDbName->setText(base);
        f.TxtServidor->setText(servidor);
    }
    QByteArray LineaDe(const char* nombre, const char* base, const char* servidor) {
        return QByteArray(nombre) + "," + base + "," + base + "," + Util().Encripta(QString::fromUtf8(base)).toLatin1() +
               "," + servidor + "\r\n";
    }
    // The session's connection is the demo database, open and usable, as it was.
    void SesionIntacta() {
        EXPECT_TRUE(gDB().gOpenFlag);
        EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
        EXPECT_EQ(gDB().gServidor, "SQLITE");
        EXPECT_EQ(gDB().gDBName, "DEMO");
        EXPECT_EQ(gDB().gUsuario, "DEMO");
        EXPECT_EQ(gDB().gUserPassWord, "DEMO");
        EXPECT_NO_THROW(gDB().gCnn.Execute(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION")));
    }
};

TEST_F(FrmAccesoPrueba, TextosControlesYOrdenDeTabulacion) {
    frmAcceso f;
    EXPECT_EQ(f.windowTitle(), "Control de Acceso");
    EXPECT_EQ(f.bcAceptar->text(), "Conectar");
    EXPECT_EQ(f.bcCancelar->text(), "Cancelar");
    EXPECT_EQ(f.CmdRegistrar->text(), "Registrar");
    EXPECT_EQ(f.CmdLineaComando->text(), "Crear Acceso Directo");
    EXPECT_EQ(f.Label7->text(), "ZAVO KET");
    EXPECT_EQ(f.TxtUserId->toolTip(), "Ingrese el nombre de usuario");
    EXPECT_EQ(f.TxtUserPassword->toolTip(), "Ingrese la contraseña");
    EXPECT_EQ(f.TxtDbName->toolTip(), "ingrese el nombre de la base de datos");
    EXPECT_EQ(f.TxtServidor->toolTip(), "ingrese el nombre del servidor e instancia");
    EXPECT_EQ(f.TxtPuerto->toolTip(), "Ingrese el Puerto ");
    EXPECT_EQ(f.TxtPuerto->text(), "1433");
    EXPECT_EQ(f.TxtUserPassword->echoMode(), QLineEdit::Password);
    ASSERT_EQ(f.CboPlataformaDB->count(), 2);
    EXPECT_EQ(f.CboPlataformaDB->itemText(0), "SQL Server");
    EXPECT_EQ(f.CboPlataformaDB->itemText(1), "ORACLE");
    for (const char* texto : {"Usuario", "Contraseña", "Base de datos", "Servidor", "Plataforma",
                              "Conexiones registradas", "AUTENTICACION"}) {
        bool hallada = false;
        for (const QLabel* l : f.findChildren<QLabel*>()) hallada = hallada || l->text() == QString::fromUtf8(texto);
        EXPECT_TRUE(hallada) << texto;
    }
    EXPECT_EQ(f.TxtUserId->nextInFocusChain(), f.TxtUserPassword);
    EXPECT_EQ(f.TxtUserPassword->nextInFocusChain(), f.TxtDbName);
    EXPECT_EQ(f.TxtDbName->nextInFocusChain(), f.TxtServidor);
}

// The hints are shown in empty boxes and are never what the dialog hands on.
TEST_F(FrmAccesoPrueba, LasAyudasNoSonValores) {
    frmAcceso f;
    EXPECT_EQ(f.TxtUserId->placeholderText(), "Ingrese el usuario");
    EXPECT_EQ(f.TxtDbName->placeholderText(), "ingrese el nombre de la base de datos");
    EXPECT_EQ(f.TxtServidor->placeholderText(), "ingrese el nombre del servidor e instancia");
    EXPECT_EQ(f.TxtUserPassword->placeholderText(), "");
    // Shown, each hint is read whole (the box's text area is wider than the hint).
    f.show();
    for (QLineEdit* c : {f.TxtUserId, f.TxtDbName, f.TxtServidor})
        EXPECT_LT(c->fontMetrics().horizontalAdvance(c->placeholderText()), c->contentsRect().width() - 8)
            << c->objectName().toStdString();
    f.hide();
    Registrada("DEMO / SQLITE", "DEMO", "SQLITE");
    f.TxtDbName->setText("DEMO");
    f.TxtServidor->setText("SQLITE");
    f.bcAceptar_Click();
    EXPECT_EQ(SesionGlobal().gUsuarioLogeado, "");
}

// Conectar or Registrar with the database or the server empty names that box, which takes the
// cursor (Registrar used to blame the user and password); the dialog stays, nothing is accepted
// and nothing registered.
TEST_F(FrmAccesoPrueba, ConectarORegistrarConUnaCajaVaciaLaNombra) {
    const struct {
        const char *base, *servidor, *texto;
    } casos[] = {
        {"", "SQLITE", "El campo \"Base de datos\" está vacío: ingrese el nombre de la base de datos."},
        {"DEMO", "  ", "El campo \"Servidor\" está vacío: ingrese el nombre del servidor e instancia."},
    };
    for (const auto boton : {&frmAcceso::bcAceptar_Click, &frmAcceso::CmdRegistrar_Click})
        for (const auto& c : casos) {
            guion->Olvida();
            frmAcceso f;
            f.show();
            Tipea(f, "pepe", "x", c.base, c.servidor);
            (f.*boton)();
            ASSERT_EQ(guion->preguntas().size(), 1u);
            EXPECT_EQ(guion->preguntas()[0].texto, QString::fromUtf8(c.texto));
            EXPECT_EQ(f.focusWidget(), QString::fromUtf8(c.base).isEmpty() ? f.TxtDbName : f.TxtServidor);
            EXPECT_FALSE(f.Aceptar());
            EXPECT_TRUE(f.isVisible());
            EXPECT_FALSE(QFile::exists(carpeta.archivo("BASES.TXT")));
        }
}

TEST_F(FrmAccesoPrueba, EnterPasaAlCampoSiguienteYNuncaConecta) {
    Registrada("DEMO / SQLITE", "DEMO", "SQLITE");
    frmAcceso f;
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const std::vector<std::pair<QWidget*, QWidget*>> pasos{{f.TxtUserId, f.TxtUserPassword},
                                                           {f.TxtUserPassword, f.TxtDbName},
                                                           {f.TxtDbName, f.TxtServidor},
                                                           {f.TxtServidor, f.bcAceptar}};
    for (const auto& [desde, hasta] : pasos) {
        desde->setFocus();
        QTest::keyClick(desde, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), hasta) << desde->objectName().toStdString();
    }
    EXPECT_FALSE(f.Aceptar());
    EXPECT_TRUE(f.isVisible());
    f.TxtPuerto->setFocus();
    QTest::keyClick(f.TxtPuerto, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    // On the button itself Enter presses it.
    f.bcAceptar->setFocus();
    QTest::keyClick(f.bcAceptar, Qt::Key_Return);
    EXPECT_TRUE(f.Aceptar());
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FrmAccesoPrueba, ConectarConArchivoNoRegistraYPasaLoTipeadoTalCual) {
    Registrada("DEMO / SQLITE", "DEMO", "SQLITE");
    const QByteArray antes = carpeta.Lee("BASES.TXT");
    frmAcceso f;
    f.show();
    Tipea(f, " pepe ", "clave ", "OTRA", "SRV");
    f.bcAceptar_Click();
    EXPECT_TRUE(f.Aceptar());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(SesionGlobal().gUsuarioLogeado, " pepe ");
    EXPECT_EQ(SesionGlobal().gClaveUsuario, "clave ");
    EXPECT_EQ(carpeta.Lee("BASES.TXT"), antes);
    f.show();
    f.bcCancelar_Click();
    EXPECT_FALSE(f.Aceptar());
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(guion->preguntas().empty());
}

// Without BASES.TXT, Conectar registers the typed connection; the test runs on a connection
// of its own and the session's stays as it was.
TEST_F(FrmAccesoPrueba, ConectarSinArchivoRegistraSinTocarLaConexionDeLaSesion) {
    prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("OTRA"));
    frmAcceso f;
    EXPECT_EQ(f.lstBases->count(), 0);
    Tipea(f, "pepe", "x", " otra ", " sqlite ");
    f.bcAceptar_Click();
    EXPECT_TRUE(f.Aceptar());
    EXPECT_EQ(carpeta.Lee("BASES.TXT"), LineaDe("OTRA / SQLITE", "otra", "sqlite"));
    ASSERT_EQ(f.lstBases->count(), 1);
    EXPECT_EQ(f.lstBases->item(0)->text(), "OTRA / SQLITE");
    // The list was refilled and its first entry picked: a server without a port as stored.
    EXPECT_EQ(f.TxtServidor->text(), "sqlite");
    EXPECT_EQ(f.TxtDbName->text(), "otra");
    EXPECT_EQ(f.TxtUserId->text(), "");
    EXPECT_TRUE(guion->preguntas().empty());
    SesionIntacta();
}

TEST_F(FrmAccesoPrueba, UnaConexionYaRegistradaSoloSeAvisa) {
    Registrada("DB / SRV01", "db", "srv01:1500");
    const QByteArray antes = carpeta.Lee("BASES.TXT");
    frmAcceso f;
    Tipea(f, "", "", "db", "srv01:1433");
    f.CmdRegistrar_Click();
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, "La conexion que intenta registrar ya existe ");
    EXPECT_EQ(guion->preguntas()[0].titulo, "Atencion");
    EXPECT_EQ(guion->preguntas()[0].estilo, estilo::Information);
    EXPECT_EQ(carpeta.Lee("BASES.TXT"), antes);
    EXPECT_EQ(f.TxtServidor->text(), "srv01:1433");
}

TEST_F(FrmAccesoPrueba, UnServidorQueNoRespondeDaElAvisoYNoEscribeNada) {
    prueba::VariableEntorno driver("KV_ODBC_DRIVER", QStringLiteral("ControladorQueNoExiste"));
    frmAcceso f;
    Tipea(f, "pepe", "x", "DEMO", " NOSERVER ");
    f.CmdRegistrar_Click();
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto,
              "NO SE PUDO CONECTAR AL SERVIDOR NOSERVER VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO");
    EXPECT_EQ(guion->preguntas()[0].titulo, "AVISO AL OPERADOR");
    EXPECT_FALSE(QFile::exists(carpeta.archivo("BASES.TXT")));
    SesionIntacta();
}

// A failure while the new connection is checked is told once, nothing is registered, and the
// closing steps still run: the list is read again from the file.
TEST_F(FrmAccesoPrueba, UnaFallaAlComprobarSeAvisaYLaListaSeVuelveALeer) {
    Registrada("DB / SRV01", "db", "srv01");
    const QByteArray antes = carpeta.Lee("BASES.TXT");
    frmAcceso f;
    Tipea(f, "pepe", "x", "otra", "sqlite");
    f.TxtPuerto->setText(QStringLiteral("99999999999999999999999"));
    f.lstBases->clear();
    f.CmdRegistrar_Click();
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith("SQL Server start failed.  \rSQL-DMO error:   6 "))
        << guion->preguntas()[0].texto.toStdString();
    EXPECT_EQ(carpeta.Lee("BASES.TXT"), antes);
    ASSERT_EQ(f.lstBases->count(), 1);
    EXPECT_EQ(f.lstBases->item(0)->text(), "DB / SRV01");
    SesionIntacta();
}

// A company the server does not have is no matter of the user and password. Registrar alone
// says so in the words the start-up uses, and registers nothing; under Conectar the registration
// leaves it to the connection that follows, so the user is told once.
TEST_F(FrmAccesoPrueba, UnaEmpresaQueNoExisteSeDiceSinPedirRevisarElUsuario) {
    frmAcceso f;
    Tipea(f, "pepe", "x", "NOEXISTE", "SQLITE");
    f.CmdRegistrar_Click();
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto,
              QStringLiteral("La empresa NOEXISTE no existe en el servidor SQLITE (o su usuario no tiene permiso para "
                             "abrirla). Verifique el nombre de la base de datos.\r\nLa conexión no se registró."));
    EXPECT_EQ(guion->preguntas()[0].titulo, "AVISO AL OPERADOR");
    EXPECT_FALSE(QFile::exists(carpeta.archivo("BASES.TXT")));
    SesionIntacta();

    guion->Olvida();
    f.show();
    f.bcAceptar_Click();
    EXPECT_TRUE(guion->preguntas().empty()) << guion->preguntas()[0].texto.toStdString();
    EXPECT_TRUE(f.Aceptar());
    EXPECT_FALSE(QFile::exists(carpeta.archivo("BASES.TXT")));
}

// Registrar with a company another program holds: the dialog shows it is waiting (the wait
// cursor, a status line at its foot that names the company in use, its buttons off, Escape
// refused), waits once, and what is typed meanwhile stays in the boxes. Afterwards the status
// line is gone and the dialog is as it was.
TEST_F(FrmAccesoPrueba, RegistrarConLaEmpresaTomadaMuestraLaEsperaYGuardaLoTipeado) {
    frmAcceso f;
    f.show();
    const int hijos = f.findChildren<QWidget*>().size();
    Tipea(f, " pepe ", "x", "DEMO", "SQLITE");
    gDB().gCnn.CommandTimeout = 1;
    // As at the start-up: no connection of the program holds the company open.
    gDB().gCnn.Close();
    prueba::EmpresaTomada otra(carpeta.archivo(QStringLiteral("DEMO.sqlite")));
    struct Visto {
        QString estado;
        bool cursorEspera = false, botones = true, visible = false;
    } visto;
    QTimer::singleShot(400, &f, [&] {
        const auto* estado = f.findChild<QLabel*>(QStringLiteral("lblEstado"));
        visto.estado = estado ? estado->text() : QString();
        visto.cursorEspera = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        visto.botones = f.CmdRegistrar->isEnabled() || f.bcAceptar->isEnabled() || f.lstBases->isEnabled();
        QTest::keyClick(&f, Qt::Key_Escape);
        visto.visible = f.isVisible();
        f.TxtUserId->setFocus();
        QTest::keyClicks(f.TxtUserId, QStringLiteral("ito"));
    });
    QElapsedTimer reloj;
    reloj.start();
    f.CmdRegistrar_Click();
    EXPECT_LT(reloj.elapsed(), 1900);  // one wait of a second
    EXPECT_EQ(visto.estado, "Empresa DEMO en uso por otro programa: esperando...");
    EXPECT_TRUE(visto.cursorEspera);
    EXPECT_FALSE(visto.botones);
    EXPECT_TRUE(visto.visible);
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].texto.startsWith("La empresa DEMO está en uso por otro programa"));
    EXPECT_TRUE(guion->preguntas()[0].texto.endsWith("La conexión no se registró."));
    // The boxes trimmed before the wait, and what was typed during it, after them.
    EXPECT_EQ(f.TxtUserId->text(), "pepeito");
    EXPECT_FALSE(f.findChild<QLabel*>(QStringLiteral("lblEstado")));
    EXPECT_EQ(f.findChildren<QWidget*>().size(), hijos);
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_TRUE(f.CmdRegistrar->isEnabled() && f.bcAceptar->isEnabled() && f.lstBases->isEnabled());
    EXPECT_FALSE(QFile::exists(carpeta.archivo("BASES.TXT")));
    gDB().gCnn.CommandTimeout = 30;
}

TEST_F(FrmAccesoPrueba, ElegirUnaConexionCargaServidorPuertoYBase) {
    Registrada("DB / SRV01", "db", "srv01:1500");
    Registrada("EMP / SRV02", "emp", "srv02");
    frmAcceso f;
    // Loading picked the first entry.
    EXPECT_EQ(f.TxtServidor->text(), "SRV01");
    EXPECT_EQ(f.TxtPuerto->text(), "1500");
    EXPECT_EQ(f.TxtDbName->text(), "db");
    f.TxtUserId->setText("pepe");
    f.TxtUserPassword->setText("x");
    // A server without a port keeps the port value of the last pick.
    f.lstBases->setCurrentRow(1);
    EXPECT_EQ(f.TxtServidor->text(), "srv02");
    EXPECT_EQ(f.TxtPuerto->text(), "1500");
    EXPECT_EQ(f.TxtDbName->text(), "emp");
    EXPECT_EQ(f.TxtUserId->text(), "");
    EXPECT_EQ(f.TxtUserPassword->text(), "");
}

TEST_F(FrmAccesoPrueba, SinPuertoElegidoElPuertoQuedaVacioYUnaListaVaciaVaciaLasCajas) {
    Registrada("EMP / SRV02", "emp", "srv02");
    {
        frmAcceso f;
        EXPECT_EQ(f.TxtServidor->text(), "srv02");
        EXPECT_EQ(f.TxtPuerto->text(), "");
    }
    QFile::remove(carpeta.archivo("BASES.TXT"));
    frmAcceso f;
    Tipea(f, "pepe", "x", "DEMO", "SQLITE");
    QTest::keyClick(f.lstBases, Qt::Key_Down);
    EXPECT_EQ(f.TxtServidor->text(), "");
    EXPECT_EQ(f.TxtDbName->text(), "");
    EXPECT_EQ(f.TxtUserId->text(), "");
    EXPECT_EQ(f.TxtUserPassword->text(), "");
}

TEST_F(FrmAccesoPrueba, DobleClicEligeYConecta) {
    Registrada("DEMO / SQLITE", "DEMO", "SQLITE");
    frmAcceso f;
    f.show();
    f.lstBases_DblClick();
    EXPECT_TRUE(f.Aceptar());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.TxtDbName->text(), "DEMO");
}

TEST_F(FrmAccesoPrueba, OdbcExeSeIniciaConElServidorYLaBaseRegistrados) {
#ifdef _WIN32
    GTEST_SKIP() << "the stand-in for ODBC.exe is a shell script";
#endif
    prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("OTRA"));
    const QString programa = carpeta.archivo("ODBC.exe");
    {
        QFile f(programa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/odbc.args\"\n");
    }
    QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ExeOwner);
    EstableceCarpetaPrograma(carpeta.ruta());  // the suite's programs sit beside this one
    frmAcceso f;
    Tipea(f, "", "", "Otra", "sqlite");
    f.CmdRegistrar_Click();
    QElapsedTimer reloj;
    reloj.start();
    while (!QFile::exists(carpeta.archivo("odbc.args")) && reloj.elapsed() < 5000) QTest::qWait(20);
    QTest::qWait(50);
    EXPECT_EQ(carpeta.Lee("odbc.args"), "Server=sqlite;DB=Otra;|");
    EstableceCarpetaPrograma({});
    SesionIntacta();
}

#ifdef _WIN32
// What a .lnk holds, read back through the shell's link object.
struct LeidoDelAcceso {
    QString programa, argumentos, carpeta;
};
LeidoDelAcceso LeeAccesoDirecto(const QString& ruta) {
    LeidoDelAcceso leido;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* enlace = nullptr;
    IPersistFile* archivo = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, reinterpret_cast<void**>(&enlace))) &&
        SUCCEEDED(enlace->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&archivo))) &&
        SUCCEEDED(archivo->Load(reinterpret_cast<const wchar_t*>(ruta.utf16()), STGM_READ))) {
        wchar_t texto[MAX_PATH * 4] = {};
        if (SUCCEEDED(enlace->GetPath(texto, MAX_PATH, nullptr, 0))) leido.programa = QString::fromWCharArray(texto);
        if (SUCCEEDED(enlace->GetArguments(texto, MAX_PATH * 4))) leido.argumentos = QString::fromWCharArray(texto);
        if (SUCCEEDED(enlace->GetWorkingDirectory(texto, MAX_PATH))) leido.carpeta = QString::fromWCharArray(texto);
    }
    if (archivo) archivo->Release();
    if (enlace) enlace->Release();
    if (SUCCEEDED(com)) CoUninitialize();
    return leido;
}
#endif

// The shortcut on the user's desktop starts the program on the typed server and database: on
// Windows the shell's own .lnk, in the program's folder; elsewhere a desktop entry.
TEST_F(FrmAccesoPrueba, AccesoDirectoEnElEscritorio) {
#ifdef _WIN32
    const QString ruta = QDir::toNativeSeparators(
        Ruta(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), ModGlobal::AppEXEName() + ".lnk"));
    QFile::remove(ruta);
    frmAcceso f;
    Tipea(f, "", "", "DEMO", "SRV01\\SQLEXPRESS");
    guion->Responde(respuesta::OK);
    f.CmdLineaComando_Click();
    ASSERT_TRUE(QFile::exists(ruta)) << ruta.toStdString();
    const LeidoDelAcceso leido = LeeAccesoDirecto(ruta);
    QFile::remove(ruta);
    EXPECT_EQ(leido.programa.toLower(), QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toLower());
    EXPECT_EQ(leido.argumentos, "@Server=SRV01\\SQLEXPRESS; @DbName=DEMO;");
    EXPECT_EQ(leido.carpeta.toLower(), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toLower());
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, "Se creó el acceso directo " + ruta);
#else
    prueba::VariableEntorno home("HOME", carpeta.ruta());
    prueba::VariableEntorno xdg("XDG_CONFIG_HOME", carpeta.archivo("config"));
    frmAcceso f;
    Tipea(f, "", "", "DEMO", "SRV01\\SQLEXPRESS");
    guion->Responde(respuesta::OK);
    f.CmdLineaComando_Click();
    const QString programa = QCoreApplication::applicationFilePath();
    const QString ruta = carpeta.archivo("Desktop/" + ModGlobal::AppEXEName() + ".desktop");
    EXPECT_EQ(QString::fromUtf8(carpeta.Lee("Desktop/" + ModGlobal::AppEXEName() + ".desktop")),
              EntradaEscritorio(programa, "SRV01\\SQLEXPRESS", "DEMO"));
    // The user is told where the shortcut went.
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, "Se creó el acceso directo " + QDir::toNativeSeparators(ruta));
    EXPECT_EQ(EntradaEscritorio("/opt/kv 1/kv_Tervaloquindrex", "SRV01\\SQL$X", "D%B"),
              "[Desktop Entry]\nType=Application\nName=kv_Tervaloquindrex\n"
              "Exec=\"/opt/kv 1/kv_Tervaloquindrex\" \"@Server=SRV01\\\\\\\\SQL\\\\$X; @DbName=D%%B;\"\n"
              "Terminal=false\n");
#endif
}

// The data layer asks for the connection through the installed dialog: the window is shown
// modal with the current values and what is typed there opens the connection.
TEST_F(FrmAccesoPrueba, ElDialogoInstaladoPideLaConexionAlAbrir) {
    prueba::CreaBaseVacia(carpeta.ruta(), QStringLiteral("OTRA"));
    InstalaDialogoAcceso();
    SesionGlobal().gUsuarioLogeado = "pepe";
    QString vistos;
    prueba::AlAbrirse([&](QWidget* caja) {
        auto* f = qobject_cast<frmAcceso*>(caja);
        ASSERT_NE(f, nullptr);
        vistos = f->TxtUserId->text() + "|" + f->TxtDbName->text() + "|" + f->TxtServidor->text();
        f->TxtDbName->setText("OTRA");
        f->TxtUserId->setText("juan");
        QTest::mouseClick(f->bcAceptar, Qt::LeftButton);
    });
    DB_Dll db;
    db.gServidor = "SQLITE";
    db.gDBName = "DEMO";
    db.OpenServerADODB(true, ado::adUseClient, QString(), false, true);
    EXPECT_EQ(vistos, "pepe|DEMO|SQLITE");
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gDBName, "OTRA");
    EXPECT_EQ(db.gCnn.State(), ado::adStateOpen);
    EXPECT_EQ(SesionGlobal().gUsuarioLogeado, "juan");
    EXPECT_TRUE(QFile::exists(carpeta.archivo("BASES.TXT")));
}

// Asked for a connection with nothing named yet, the dialog shows the registered connection
// its list has chosen in the boxes, not empty boxes under a chosen entry; what the data layer
// names is kept.
TEST_F(FrmAccesoPrueba, ElDialogoSinConexionMuestraLaRegistradaElegida) {
    Registrada("DEMO / SQLITE", "DEMO", "SQLITE");
    InstalaDialogoAcceso();
    const struct {
        const char *base, *servidor, *visto;
    } casos[] = {{"", "", "pepe|DEMO|SQLITE"}, {"OTRA", "SRV", "pepe|OTRA|SRV"}};
    for (const auto& c : casos) {
        QString vistos;
        prueba::AlAbrirse([&](QWidget* caja) {
            auto* f = qobject_cast<frmAcceso*>(caja);
            ASSERT_NE(f, nullptr);
            vistos = f->TxtUserId->text() + "|" + f->TxtDbName->text() + "|" + f->TxtServidor->text();
            f->bcCancelar_Click();
        });
        DialogoConexion* d = DialogoConexionActual();
        d->TxtDbName = c.base;
        d->TxtServidor = c.servidor;
        d->TxtUserId = "pepe";
        d->Mostrar();
        EXPECT_EQ(vistos, c.visto);
    }
}

}  // namespace
}  // namespace kv
