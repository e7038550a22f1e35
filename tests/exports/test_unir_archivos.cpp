// The file merge window: every .TXT of the first folder joined with its namesake of the
// second into the destination, through UNIR.CMD and the command runner.
#include "comun/comun.h"
#include "exports/frmunirarchivos.h"
#include "platform/dialogos/dialogos_guion.h"
#include "platform/shell/comandos.h"

#include <QDir>
#include <QFile>
#include <vector>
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
    // The merge of A and B into D, as the user starts it.
    void UneEnD(frmUnirArchivos& v) {
        v.txtArchivo1->setText(carpeta.archivo(QStringLiteral("A")));
        v.txtArchivo2->setText(carpeta.archivo(QStringLiteral("B")));
        v.txtDestino->setText(carpeta.archivo(QStringLiteral("D")));
        v.cmdUnir_Click();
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
    // Joined as the interpreter's copy joins text: one end-of-file mark at the end.
    EXPECT_EQ(carpeta.Lee(QStringLiteral("Dest/Mes 1/X.TXT")), QByteArray("x1\r\nx2\r\n\x1a"));
    EXPECT_EQ(carpeta.Lee(QStringLiteral("Dest/Mes 1/y b.txt")), QByteArray("y1\r\ny2\r\n\x1a"));
    EXPECT_FALSE(QFile::exists(carpeta.archivo(QStringLiteral("Dest/Mes 1/otro.csv"))));
    EXPECT_EQ(Cajas(), QStringList{QStringLiteral("Finalizado")});
    // The command file of the last merge stays, one line, every path with a blank quoted.
    const QString d = carpeta.archivo(QStringLiteral("Dest/Mes 1/"));
    EXPECT_EQ(carpeta.Lee(QStringLiteral("Dest/Mes 1/UNIR.CMD")),
              QStringLiteral("copy \"%1\" + \"%2\" \"%3\"\r\n")
                  .arg(carpeta.archivo(QStringLiteral("A/y b.txt")), carpeta.archivo(QStringLiteral("B/y b.txt")), d + QStringLiteral("y b.txt"))
                  .toUtf8());
}

// A name missing in the second folder gives no merged file: a file an earlier merge left under
// that name is removed rather than taken for this merge's result, and the user is told.
TEST_F(Unir, FaltaElSegundoArchivo) {
    struct Caso {
        const char* nombre;
        bool previo;       // a file of an earlier merge in the destination
        bool enElOrigen;   // the destination is the first folder itself
    };
    for (const Caso c : {Caso{"destino vacio", false, false}, Caso{"resto de una union anterior", true, false},
                         Caso{"destino igual al origen", false, true}}) {
        SCOPED_TRACE(c.nombre);
        CarpetaPrueba otra;
        const auto escribe = [&](const QString& nombre, const QByteArray& bytes) {
            QDir().mkpath(QFileInfo(otra.archivo(nombre)).path());
            QFile f(otra.archivo(nombre));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        escribe(QStringLiteral("A/solo.txt"), "1");
        QDir().mkpath(otra.archivo(QStringLiteral("B")));
        if (c.previo) escribe(QStringLiteral("D/solo.txt"), "union de ayer");
        guion->Olvida();
        frmUnirArchivos v;
        v.txtArchivo1->setText(otra.archivo(QStringLiteral("A")));
        v.txtArchivo2->setText(otra.archivo(QStringLiteral("B")));
        v.txtDestino->setText(otra.archivo(c.enElOrigen ? QStringLiteral("A") : QStringLiteral("D")));
        v.cmdUnir_Click();
        // The box names the file and the one missing.
        EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("No se pudo unir solo.txt: falta ") + otra.archivo(QStringLiteral("B")) +
                                            QDir::separator() + QStringLiteral("solo.txt. Comuniquese con el encargado de sistemas"),
                                        QStringLiteral("Finalizado con errores: se unieron 0 de 1 archivos.")}));
        EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Aviso"));
        if (c.enElOrigen) EXPECT_EQ(otra.Lee(QStringLiteral("A/solo.txt")), QByteArray("1"));  // the source is kept
        else EXPECT_FALSE(QFile::exists(otra.archivo(QStringLiteral("D/solo.txt"))));
    }
}

// A merge done again replaces the earlier result; joining into the first folder appends there.
TEST_F(Unir, UnaUnionRepetidaReemplazaLaAnterior) {
    Escribe(QStringLiteral("A/a.txt"), "1\r\n");
    Escribe(QStringLiteral("B/a.txt"), "2\r\n");
    Escribe(QStringLiteral("D/a.txt"), "union de ayer");
    frmUnirArchivos v;
    UneEnD(v);
    EXPECT_EQ(carpeta.Lee(QStringLiteral("D/a.txt")), QByteArray("1\r\n2\r\n\x1a"));
    v.txtDestino->setText(carpeta.archivo(QStringLiteral("A")));
    v.cmdUnir_Click();
    EXPECT_EQ(carpeta.Lee(QStringLiteral("A/a.txt")), QByteArray("1\r\n2\r\n\x1a"));
    EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("Finalizado"), QStringLiteral("Finalizado")}));
}

// The first file's end-of-file mark ends its text, as the interpreter's copy reads it.
TEST_F(Unir, UnaMarcaDeFinEnElPrimeroCortaSuTexto) {
    Escribe(QStringLiteral("A/a.txt"), QByteArray("linea 1\r\n\x1a" "resto viejo\r\n"));
    Escribe(QStringLiteral("B/a.txt"), "linea 2\r\n");
    frmUnirArchivos v;
    UneEnD(v);
    EXPECT_EQ(carpeta.Lee(QStringLiteral("D/a.txt")), QByteArray("linea 1\r\nlinea 2\r\n\x1a"));
}

// A name the command file cannot carry is refused with its reason and nothing is written for
// it (a line break would have ended the copy's command and started another, over an unrelated
// file of the destination); the other files are joined, accented names and folders among them.
TEST_F(Unir, NombresQueLaLineaDeComandosNoLleva) {
    std::vector<const char*> nombres{"r\u00e9sum\u00e9 \u65e5\u672c.txt", "a\u00f1o.txt", "100%.txt"};
#ifndef _WIN32
    // Windows allows neither in a file name.
    nombres.push_back("com\"illas.txt");
    nombres.push_back("nl\nname.txt");
#endif
    for (const char* nombre : nombres) {
        Escribe(QStringLiteral("A/") + QString::fromUtf8(nombre), "1\r\n");
        Escribe(QStringLiteral("B/A\u00f1o uno/") + QString::fromUtf8(nombre), "2\r\n");
    }
    Escribe(QStringLiteral("A/nl"), "no es de la union");
    Escribe(QStringLiteral("D/Mes 1/nl"), "del usuario");
    frmUnirArchivos v;
    v.txtArchivo1->setText(carpeta.archivo(QStringLiteral("A")));
    v.txtArchivo2->setText(carpeta.archivo(QStringLiteral("B/A\u00f1o uno")));
    v.txtDestino->setText(carpeta.archivo(QStringLiteral("D/Mes 1")));
    v.cmdUnir_Click();
    const QStringList cajas = Cajas();
    EXPECT_EQ(carpeta.Lee(QStringLiteral("D/Mes 1/a\u00f1o.txt")), QByteArray("1\r\n2\r\n\x1a"));
    EXPECT_EQ(carpeta.Lee(QStringLiteral("D/Mes 1/nl")), QByteArray("del usuario"));
    EXPECT_EQ(QDir(carpeta.archivo(QStringLiteral("D/Mes 1"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("UNIR.CMD"), QStringLiteral("a\u00f1o.txt"), QStringLiteral("nl")}));
    ASSERT_EQ(cajas.size(), static_cast<qsizetype>(nombres.size()));
    EXPECT_EQ(cajas.last(), QStringLiteral("Finalizado con errores: se unieron 1 de %1 archivos.").arg(nombres.size()));
    const auto motivo = [&](const QString& parte) {
        const QString caja = cajas.filter(parte).value(0);
        EXPECT_TRUE(caja.startsWith(QStringLiteral("No se puede unir \""))) << caja.toStdString();
        return caja.mid(caja.indexOf(QStringLiteral("su nombre ")));
    };
    EXPECT_EQ(motivo(QString::fromUtf8("\u65e5\u672c")),
              QStringLiteral("su nombre lleva caracteres que el intérprete de comandos no puede leer en la página de códigos del sistema."));
    EXPECT_EQ(motivo(QStringLiteral("100%")), QStringLiteral("su nombre lleva el signo %, que el intérprete de comandos toma por una variable."));
#ifndef _WIN32
    EXPECT_EQ(motivo(QStringLiteral("com\"illas")), QStringLiteral("su nombre lleva comillas dobles."));
    EXPECT_EQ(motivo(QStringLiteral("nl\nname")), QStringLiteral("su nombre lleva un salto de línea u otro carácter de control."));
#endif
}

// A destination that cannot be made (a file of that name) merges nothing and says so with its
// reason, the sentence every folder that cannot be made gets; no "Finalizado" follows.
TEST_F(Unir, UnDestinoQueNoEsCarpetaNoUneNadaYLoDice) {
    Escribe(QStringLiteral("A/a.txt"), "1");
    Escribe(QStringLiteral("B/a.txt"), "2");
    Escribe(QStringLiteral("D"), "un archivo");
    frmUnirArchivos v;
    UneEnD(v);
    EXPECT_EQ(Cajas(), QStringList{QStringLiteral("No se pudo crear la carpeta ") + carpeta.archivo(QStringLiteral("D")) + QStringLiteral(": ") +
                                   carpeta.archivo(QStringLiteral("D")) + QStringLiteral(" es un archivo, no una carpeta.")});
    EXPECT_EQ(carpeta.Lee(QStringLiteral("D")), QByteArray("un archivo"));
}

// A field never saved starts with one blank; a path typed after it is still that path. A source
// folder that is not there is named, and nothing is merged.
TEST_F(Unir, LasRutasSeRecortanYUnOrigenQueNoExisteSeAvisa) {
    Escribe(QStringLiteral("A/a.txt"), "1");
    Escribe(QStringLiteral("B/a.txt"), "2");
    frmUnirArchivos v;
    v.txtArchivo1->setText(QStringLiteral(" ") + carpeta.archivo(QStringLiteral("A")));
    v.txtArchivo2->setText(QStringLiteral(" ") + carpeta.archivo(QStringLiteral("B")) + QStringLiteral(" "));
    v.txtDestino->setText(QStringLiteral(" ") + carpeta.archivo(QStringLiteral("D")));
    v.cmdUnir_Click();
    EXPECT_EQ(carpeta.Lee(QStringLiteral("D/a.txt")), QByteArray("12\x1a"));
    EXPECT_EQ(Cajas(), QStringList{QStringLiteral("Finalizado")});
    for (const QString& falta : {QStringLiteral("no existe"), QStringLiteral("A/a.txt")}) {
        guion->Olvida();
        v.txtArchivo2->setText(carpeta.archivo(falta));
        v.cmdUnir_Click();
        EXPECT_EQ(Cajas(), QStringList{QStringLiteral("No existe la carpeta de origen \"") + carpeta.archivo(falta) + QStringLiteral("\"")});
    }
}

TEST_F(Unir, SinDestino) {
    frmUnirArchivos v;
    v.txtDestino->setText(QStringLiteral("  "));
    v.cmdUnir_Click();
    EXPECT_EQ(Cajas(), QStringList{QStringLiteral("Debe seleccionar el destino")});
}

TEST_F(Unir, UnRunnerQueNoAbreElProcesoMuestraSuTexto) {
    Escribe(QStringLiteral("A/a.txt"), "1");
    Escribe(QStringLiteral("B/a.txt"), "2");
    const auto previo = EstableceEjecutorComandos([](const QString&, const std::function<void()>&) { return CorridaComandos{}; });
    frmUnirArchivos v;
    UneEnD(v);
    EstableceEjecutorComandos(previo);
    EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("No se pudo unir a.txt: Error desconocido. Comuniquese con el encargado de sistemas"),
                                    QStringLiteral("Finalizado con errores: se unieron 0 de 1 archivos.")}));
}

// A copy the interpreter refuses is told with the interpreter's own answer, the file named.
TEST_F(Unir, UnaCopiaQueFallaDiceElMotivoDelInterprete) {
    Escribe(QStringLiteral("A/a.txt"), "1");
    Escribe(QStringLiteral("B/a.txt"), "2");
    const auto previo = EstableceEjecutorComandos([](const QString&, const std::function<void()>&) {
        return CorridaComandos{40, 1, QStringLiteral("El proceso no tiene acceso al archivo porque está siendo utilizado por otro proceso.\r\n")};
    });
    frmUnirArchivos v;
    UneEnD(v);
    EstableceEjecutorComandos(previo);
    EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("No se pudo unir a.txt: El proceso no tiene acceso al archivo porque está siendo utilizado "
                                                   "por otro proceso. Comuniquese con el encargado de sistemas"),
                                    QStringLiteral("Finalizado con errores: se unieron 0 de 1 archivos.")}));
}

}  // namespace
}  // namespace kv::prueba
