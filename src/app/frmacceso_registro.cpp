// Registering a connection in BASES.TXT, the desktop shortcut and the program runner of the
// connection dialog.
#include "app/frmacceso.h"
#include "data/registro_bases.h"
#include "data/db_dll.h"
#include "data/falla_conexion.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos.h"
#include "platform/shell/acceso_directo.h"
#include "platform/shell/comandos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "startup/modglobal_errores.h"
#include "startup/modglobal_script.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace kv {

namespace {

// One argument of a desktop entry's Exec line, between quotes with its special characters escaped, and
// then escaped once more as the entry's string values are.
QString ArgumentoExec(const QString& arg) {
    QString q;
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            q += QLatin1Char('\\');
        q += c;
    }
    q = QLatin1Char('"') + q + QLatin1Char('"');
    return q.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("%"), QStringLiteral("%%"));
}

}  // namespace

bool frmAcceso::ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                                  const QString& Password, const QString& Proveedor) {
    return kv::ExisteBaseDeDatos(Servidor, Dbname, Usuario, Password, Proveedor, gDB().gCnn.CommandTimeout);
}

void frmAcceso::CmdRegistrar_Click() {
    if (!CajasLlenas()) return;
    Registra(false);
}

namespace {

// While the registration opens the company the dialog says so: the wait cursor, a status line
// at its foot (which tells when another program holds the company) and its buttons and list
// off, so that nothing else starts meanwhile. What is typed in the boxes during a wait for a
// lock lands in them: the registration has its texts already. Escape and the close box wait
// for the end. The registration's boxes are asked through it, with the usual cursor.
class EsperaRegistro : public Dialogos {
public:
    EsperaRegistro(frmAcceso& f, QHBoxLayout& pie, const QString& base, bool& esperando)
        : f_(f), esperando_(esperando), estado_(new QLabel(&f)) {
        esperando_ = true;
        estado_->setObjectName(QStringLiteral("lblEstado"));
        // It never widens the dialog: a long text is cut.
        estado_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        estado_->setText(QStringLiteral("Comprobando la empresa ") + base.trimmed() + QStringLiteral("..."));
        pie.insertWidget(1, estado_, 100);  // the room between the name and the address
        for (QWidget* w : Controles()) w->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        estado_->repaint();
        previa_ = ado::EstableceEsperaBloqueo([this, base] {
            if (!enUso_) {
                enUso_ = true;
                estado_->setText(QStringLiteral("Empresa ") + base.trimmed() +
                                 QStringLiteral(" en uso por otro programa: esperando..."));
            }
            QCoreApplication::processEvents();
        });
    }
    ~EsperaRegistro() override {
        ado::EstableceEsperaBloqueo(std::move(previa_));
        QApplication::restoreOverrideCursor();
        for (QWidget* w : Controles()) w->setEnabled(true);
        delete estado_.data();
        esperando_ = false;
    }
    EsperaRegistro(const EsperaRegistro&) = delete;
    EsperaRegistro& operator=(const EsperaRegistro&) = delete;

    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        const CursorNormal normal;
        return Dlg().MsgBox(texto, estilo, titulo);
    }
    std::optional<QString> InputBox(const QString& mensaje, const QString& titulo, const QString& porDefecto) override {
        const CursorNormal normal;
        return Dlg().InputBox(mensaje, titulo, porDefecto);
    }
    std::optional<QString> ElegirArchivo(const QString& titulo, const QString& filtro, const QString& carpeta) override {
        const CursorNormal normal;
        return Dlg().ElegirArchivo(titulo, filtro, carpeta);
    }
    std::optional<QString> ElegirCarpeta(const QString& titulo, const QString& carpeta) override {
        const CursorNormal normal;
        return Dlg().ElegirCarpeta(titulo, carpeta);
    }
    std::optional<QDate> ElegirFecha(const QDate& inicial) override {
        const CursorNormal normal;
        return Dlg().ElegirFecha(inicial);
    }
    [[noreturn]] void TerminaPrograma(int codigo) override {
        Dlg().TerminaPrograma(codigo);
        throw ProgramaTerminado{codigo};  // never reached: the seam ends the program
    }

private:
    struct CursorNormal {
        CursorNormal() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
        ~CursorNormal() { QApplication::restoreOverrideCursor(); }
    };
    std::vector<QWidget*> Controles() const {
        return {f_.bcAceptar, f_.bcCancelar, f_.CmdRegistrar, f_.CmdLineaComando, f_.lstBases};
    }
    frmAcceso& f_;
    bool& esperando_;
    QPointer<QLabel> estado_;
    std::function<void()> previa_;
    bool enUso_ = false;
};

}  // namespace

void frmAcceso::Registra(bool conexionSigue) {
    DatosRegistroBases datos{TxtUserId->text(), TxtUserPassword->text(), TxtDbName->text(), TxtServidor->text(),
                             TxtPuerto->text()};
    EsperaRegistro espera(*this, *pie_, datos.base, esperando_);
    ServiciosRegistroBases servicios{espera, CarpetaPrograma(),
                                     gDB().gCnn.CommandTimeout, [this](const QString& nombre) {
                                         servidorEncontrado_.clear();
                                         DatosBase(nombre);
                                         return servidorEncontrado_;
                                     }};
    servicios.recorta = [this](const DatosRegistroBases& d) {
        TxtServidor->setText(d.servidor);
        TxtUserId->setText(d.usuario);
        TxtUserPassword->setText(d.clave);
        TxtDbName->setText(d.base);
    };
    const ResultadoRegistroBases r = RegistroBases(datos, servicios).Registra(conexionSigue);
    if (r.puerto) puerto_ = r.puerto;
    if (r.cierre) llenarlist();
}

QString ParametrosAccesoDirecto(const QString& servidor, const QString& base) {
    return QStringLiteral("@Server=") + servidor + QStringLiteral("; @DbName=") + base + QStringLiteral(";");
}

QString EntradaEscritorio(const QString& programa, const QString& servidor, const QString& base) {
    const QString parametros = ParametrosAccesoDirecto(servidor, base);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2 %3\n"
                          "Terminal=false\n")
        .arg(QFileInfo(programa).completeBaseName(), ArgumentoExec(programa), ArgumentoExec(parametros));
}

void frmAcceso::CmdLineaComando_Click() {
    QString escritorio, ruta;
    bool creado = false;
    const std::vector<Paso> pasos{
        [&] {
            escritorio = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
            if (escritorio.isEmpty() || !QDir().mkpath(escritorio))
                throw ErrorVB(errores::RutaNoEncontrada, QStringLiteral("No se encontró la ruta de acceso"));
        },
#ifdef Q_OS_WIN
        [&] {
            // The shell's own shortcut: the program, started in its folder on this server and
            // database, with its icon.
            ruta = Ruta(escritorio, ModGlobal::AppEXEName().trimmed() + QStringLiteral(".lnk"));
            const QString programa = QCoreApplication::applicationFilePath();
            const QString error = CreaAccesoDirecto(
                ruta, {programa, ParametrosAccesoDirecto(TxtServidor->text().trimmed(), TxtDbName->text().trimmed()),
                       QCoreApplication::applicationDirPath(), programa});
            if (!error.isEmpty()) throw ErrorVB(errores::ErrorAccesoRuta, error);
            creado = true;
        },
#else
        [&] {
            ruta = Ruta(escritorio, ModGlobal::AppEXEName().trimmed() + QStringLiteral(".desktop"));
            QFile archivo(ruta);
            if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw ErrorVB(errores::ErrorAccesoRuta, QStringLiteral("Error de acceso a la ruta o el archivo"));
            archivo.write(EntradaEscritorio(QCoreApplication::applicationFilePath(), TxtServidor->text().trimmed(),
                                            TxtDbName->text().trimmed())
                              .toUtf8());
            archivo.close();
            // Desktops start only entries that are marked executable.
            archivo.setPermissions(archivo.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
            creado = true;
        },
#endif
        [&] {
            // Where it went: the desktop folder is not always the one on screen.
            if (!creado) return;
            Dlg().MsgBox(QStringLiteral("Se creó el acceso directo ") + QDir::toNativeSeparators(ruta),
                         estilo::Information, QStringLiteral("Crear Acceso Directo"));
        },
    };
    EjecutaPasos(pasos, [](const ErrorVB& e) { return ModGlobal::MuestraError(e, std::nullopt, QStringLiteral("Click")); });
}

bool frmAcceso::EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto) {
    QProcess proceso;
    proceso.startCommand(Archivo);
    if (!proceso.waitForStarted()) {
        ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
        return false;
    }
    EsperaFinProceso(proceso, [] { QCoreApplication::processEvents(); });
    return true;
}

}  // namespace kv
