// The file merge window: every .TXT of the first folder joined with its namesake of the
// second into the destination, through UNIR.CMD and the command runner.
#include "comun/comun.h"
#include "exports/frmunirarchivos.h"
#include "platform/dialogos/dialogos_guion.h"
#include "platform/shell/comandos.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace kv::prueba {
namespace {

class Unir : public ConCarpeta {
protected:
    void SetUp() override {
        guion = std::make_shared<DialogosGuion>();
        EstableceDialogos(guion);
    }
    void TearDown() override { EstableceDialogos(nullptr); }
    void Escribe(const QString& nombre, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(carpeta.archivo(nombre)).path());
        QFile f(carpeta.archivo(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList Cajas() const {
        QStringList r;
        for (const auto& p : guion->preguntas()) r << p.texto;
        return r;
    }
    std::shared_ptr<DialogosGuion> guion;
};

TEST_F(Unir, UneLosArchivosDelMismoNombreEnElDestinoNuevo) {
    Escribe(QStringLiteral("A/X.TXT"), "x1\r\n");
    Escribe(QStringLiteral("A/y b.txt"), "y1\r\n");
    Escribe(QStringLiteral("A/otro.csv"), "no");
    Escribe(QStringLiteral("B/X.TXT"), "x2\r\n");
    Escribe(QStringLiteral("B/y b.txt"), "y2\r\n");
    frmUnirArchivos v;
    v.txtArchivo1->setText(carpeta.archivo(QStringLiteral("A")));
    v.txtArchivo2->setText(carpeta.archivo(QStringLiteral("B")));
    v.txtDestino->setText(carpeta.archivo(QStringLiteral("Dest/Mes 1")));
    v.cmdUnir->click();
    EXPECT_EQ(carpeta.Lee(QStringLiteral("Dest/Mes 1/X.TXT")), QByteArray("x1\r\nx2\r\n"));
    EXPECT_EQ(carpeta.Lee(QStringLiteral("Dest/Mes 1/y b.txt")), QByteArray("y1\r\ny2\r\n"));
    EXPECT_FALSE(QFile::exists(carpeta.archivo(QStringLiteral("Dest/Mes 1/otro.csv"))));
    EXPECT_EQ(Cajas(), QStringList{QStringLiteral("Finalizado")});
    // The command file of the last merge stays, one line, every path with a blank quoted.
    const QString d = carpeta.archivo(QStringLiteral("Dest/Mes 1/"));
    EXPECT_EQ(carpeta.Lee(QStringLiteral("Dest/Mes 1/UNIR.CMD")),
              QStringLiteral("copy \"%1\" + \"%2\" \"%3\"\r\n")
                  .arg(carpeta.archivo(QStringLiteral("A/y b.txt")), carpeta.archivo(QStringLiteral("B/y b.txt")), d + QStringLiteral("y b.txt"))
                  .toUtf8());
}

TEST_F(Unir, FaltaElSegundoArchivo) {
    Escribe(QStringLiteral("A/solo.txt"), "1");
    QDir().mkpath(carpeta.archivo(QStringLiteral("B")));
    frmUnirArchivos v;
    v.txtArchivo1->setText(carpeta.archivo(QStringLiteral("A")));
    v.txtArchivo2->setText(carpeta.archivo(QStringLiteral("B")));
    v.txtDestino->setText(carpeta.archivo(QStringLiteral("D")));
    v.cmdUnir_Click();
    EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("No se pudo unir. Comuniquese con el encargado de sistemas"), QStringLiteral("Finalizado")}));
    EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Aviso"));
}

TEST_F(Unir, SinDestinoOSinArchivos) {
    frmUnirArchivos v;
    v.txtDestino->setText(QStringLiteral("  "));
    v.cmdUnir_Click();
    EXPECT_EQ(Cajas(), QStringList{QStringLiteral("Debe seleccionar el destino")});
    v.txtArchivo1->setText(carpeta.archivo(QStringLiteral("no existe")));
    v.txtDestino->setText(carpeta.archivo(QStringLiteral("D")));
    v.cmdUnir_Click();
    EXPECT_EQ(Cajas().last(), QStringLiteral("Finalizado"));
}

TEST_F(Unir, UnRunnerQueNoAbreElProcesoMuestraSuTexto) {
    Escribe(QStringLiteral("A/a.txt"), "1");
    const auto previo = EstableceEjecutorComandos([](const QString&, const std::function<void()>&) -> qintptr { return 0; });
    frmUnirArchivos v;
    v.txtArchivo1->setText(carpeta.archivo(QStringLiteral("A")));
    v.txtDestino->setText(carpeta.archivo(QStringLiteral("D")));
    v.cmdUnir_Click();
    EstableceEjecutorComandos(previo);
    EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("Error desconocido"), QStringLiteral("Finalizado")}));
}

TEST(CreaCarpetas, UnaUnidadSolaNoSeCrea) {
    CarpetaPrueba c;
    const QString previo = QDir::currentPath();
    QDir::setCurrent(c.ruta());
    frmUnirArchivos::CreaCarpetas(QStringLiteral("C:\\"));
    frmUnirArchivos::CreaCarpetas(QStringLiteral("Dest\\Mes 1\\"));
    QDir::setCurrent(previo);
    EXPECT_FALSE(QDir(c.archivo(QStringLiteral("C:"))).exists());
    EXPECT_TRUE(QDir(c.archivo(QStringLiteral("Dest/Mes 1"))).exists());
}

}  // namespace
}  // namespace kv::prueba
