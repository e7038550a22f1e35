// kv_Tervaloquindrex: the main window's load connects, configures and checks the user; the
// window is shown only once that is done.
#include "app/frmacceso.h"
#include "app/frmcontrol.h"
#include "platform/dialogos/dialogos.h"
#include "startup/modglobal_inicio.h"
#include "widgets/aplicacion.h"
#include "widgets/avisos_ventanas.h"
#include "widgets/dialogos_qt.h"
#include "widgets/ventanas_utilidades.h"
#include "widgets/visor_libro.h"

#include <QApplication>
#include <QScreen>
#include <QStringList>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kv::PreparaAplicacion();
    // The suite starts its programs with one line of text; here it comes split in arguments.
    kv::ModGlobal::gComando = app.arguments().mid(1).join(QLatin1Char(' '));
    kv::InstalaDialogoAcceso();
    kv::InstalaAvisos();
    kv::InstalaDialogos();
    kv::InstalaVentanasUtilidades();
    kv::excel::InstalaVisor();
    kv::FrmControl principal;
    try {
        principal.Form_Load();
    } catch (const kv::ProgramaTerminado& fin) {
        return fin.codigo;
    }
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        principal.move(pantalla->availableGeometry().center() - principal.rect().center());
    principal.show();
    return app.exec();
}
