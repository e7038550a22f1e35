// The file merge: every .TXT of the first folder joined with its namesake of the second into
// the destination, through UNIR.CMD and the command runner; run as the window runs it, and on
// its own (UnionArchivos) with the folders and services it is handed.
#include "comun/comun.h"
#include "comun/disco_lleno.h"
#include "exports/frmunirarchivos.h"
#include "exports/union_archivos.h"
#include "platform/basic/error_vb.h"
#include "platform/dialogos/dialogos_guion.h"
#include "platform/shell/comandos.h"
#include "widgets/servicios_programa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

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
    // The merge on its own, handed the three folders, the test's dialogs and the program's runner.
    ResultadoUnion Une(const QString& a, const QString& b, const QString& d) {
        return UnionArchivos({a, b, d}, {*guion, &CorreArchivoComandos, RespuestaError(*guion, estilo::AbortRetryIgnore, QStringLiteral("Unir"))})
            .Une();
    }
    // The merge of A and B into D of the test's folder.
    ResultadoUnion UneEnD() {
        return Une(carpeta.archivo(QStringLiteral("A")), carpeta.archivo(QStringLiteral("B")), carpeta.archivo(QStringLiteral("D")));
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

// A name missing in the second folder gives no merged file, and the user is told. A file an
// earlier merge left under that name is not taken for this merge's result: it stays, and the box
// says it is an earlier merge's.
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
        const ResultadoUnion r = Une(otra.archivo(QStringLiteral("A")), otra.archivo(QStringLiteral("B")),
                                     otra.archivo(c.enElOrigen ? QStringLiteral("A") : QStringLiteral("D")));
        EXPECT_EQ(r.unidos, 0);
        EXPECT_EQ(r.intentados, 1);
        // The box names the file and the one missing.
        EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("No se pudo unir solo.txt: falta ") + otra.archivo(QStringLiteral("B")) +
                                            QDir::separator() + QStringLiteral("solo.txt") +
                                            (c.previo ? QStringLiteral("; queda en el destino el solo.txt de una unión anterior") : QString()) +
                                            QStringLiteral(". Comuniquese con el encargado de sistemas"),
                                        QStringLiteral("Finalizado con errores: se unieron 0 de 1 archivos.")}));
        EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Aviso"));
        if (c.enElOrigen) EXPECT_EQ(otra.Lee(QStringLiteral("A/solo.txt")), QByteArray("1"));  // the source is kept
        else if (c.previo) EXPECT_EQ(otra.Lee(QStringLiteral("D/solo.txt")), QByteArray("union de ayer"));
        else EXPECT_FALSE(QFile::exists(otra.archivo(QStringLiteral("D/solo.txt"))));
    }
}

// A merge done again replaces the earlier result; joining into the first folder appends there.
TEST_F(Unir, UnaUnionRepetidaReemplazaLaAnterior) {
    Escribe(QStringLiteral("A/a.txt"), "1\r\n");
    Escribe(QStringLiteral("B/a.txt"), "2\r\n");
    Escribe(QStringLiteral("D/a.txt"), "union de ayer");
    UneEnD();
    EXPECT_EQ(carpeta.Lee(QStringLiteral("D/a.txt")), QByteArray("1\r\n2\r\n\x1a"));
    Une(carpeta.archivo(QStringLiteral("A")), carpeta.archivo(QStringLiteral("B")), carpeta.archivo(QStringLiteral("A")));
    EXPECT_EQ(carpeta.Lee(QStringLiteral("A/a.txt")), QByteArray("1\r\n2\r\n\x1a"));
    EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("Finalizado"), QStringLiteral("Finalizado")}));
}

// The first file's end-of-file mark ends its text, as the interpreter's copy reads it.
TEST_F(Unir, UnaMarcaDeFinEnElPrimeroCortaSuTexto) {
    Escribe(QStringLiteral("A/a.txt"), QByteArray("linea 1\r\n\x1a" "resto viejo\r\n"));
    Escribe(QStringLiteral("B/a.txt"), "linea 2\r\n");
    UneEnD();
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
    Une(carpeta.archivo(QStringLiteral("A")), carpeta.archivo(QStringLiteral("B/A\u00f1o uno")), carpeta.archivo(QStringLiteral("D/Mes 1")));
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

// A destination that cannot be made (a file of that name, a link to nothing) merges nothing and
// says so with its reason, naming the path, the sentence every folder that cannot be made gets;
// no "Finalizado" follows.
TEST_F(Unir, UnDestinoQueNoEsCarpetaNoUneNadaYLoDice) {
    Escribe(QStringLiteral("A/a.txt"), "1");
    Escribe(QStringLiteral("B/a.txt"), "2");
    const QString d = carpeta.archivo(QStringLiteral("D")), nada = carpeta.archivo(QStringLiteral("nada"));
    const struct {
        const char* nombre;
        bool enlace;
        QString motivo;
    } casos[] = {{"un archivo", false, d + QStringLiteral(" es un archivo, no una carpeta.")},
#ifndef _WIN32
                 {"un enlace roto", true, d + QStringLiteral(" es un enlace a ") + nada + QStringLiteral(", que no existe.")},
#endif
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        guion->Olvida();
        QFile::remove(d);
        if (c.enlace) ASSERT_TRUE(QFile::link(nada, d));
        else Escribe(QStringLiteral("D"), "un archivo");
        EXPECT_EQ(UneEnD().intentados, 0);
        EXPECT_EQ(Cajas(), QStringList{QStringLiteral("No se pudo crear la carpeta ") + d + QStringLiteral(": ") + c.motivo});
        if (!c.enlace) {
            EXPECT_EQ(carpeta.Lee(QStringLiteral("D")), QByteArray("un archivo"));
        }
        EXPECT_FALSE(QFileInfo::exists(nada));
    }
}

// Every .TXT file of the two folders counts as tried: one of the second folder without its
// namesake in the first is told as a missing partner, and a name the system cannot give as
// text (a Latin-1 name on a UTF-8 system, which the folder listing leaves out) is told once,
// named as it reads in Windows-1252.
TEST_F(Unir, CadaArchivoDeLosOrigenesSeUneOSeDicePorQueNo) {
    Escribe(QStringLiteral("A/ok.TXT"), "1");
    Escribe(QStringLiteral("B/ok.TXT"), "2");
    Escribe(QStringLiteral("B/solo en b.TXT"), "3");
    int esperados = 2;
#ifndef _WIN32
    for (const char* lado : {"A", "B"}) {
        const QByteArray ruta = QFile::encodeName(carpeta.archivo(QLatin1String(lado))) + "/Ventas_Jos\xE9.TXT";
        const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "x\r\n", 3), 3);
        ::close(fd);
    }
    ++esperados;
#endif
    const ResultadoUnion r = UneEnD();
    EXPECT_EQ(r.unidos, 1);
    EXPECT_EQ(r.intentados, esperados);
    EXPECT_EQ(carpeta.Lee(QStringLiteral("D/ok.TXT")), QByteArray("12\x1a"));
    QStringList esperadas{QStringLiteral("No se pudo unir solo en b.TXT: falta ") + carpeta.archivo(QStringLiteral("A")) + QDir::separator() +
                          QStringLiteral("solo en b.TXT. Comuniquese con el encargado de sistemas")};
#ifndef _WIN32
    esperadas << QStringLiteral("No se puede unir \"Ventas_José.TXT\" (en %1): su nombre no está escrito en la codificación de este "
                                "sistema. Cámbiele el nombre para unirlo.")
                     .arg(carpeta.archivo(QStringLiteral("A")));
#endif
    esperadas << QStringLiteral("Finalizado con errores: se unieron 1 de %1 archivos.").arg(esperados);
    EXPECT_EQ(Cajas(), esperadas);
}

// A merge whose new file cannot be made (a disk that fills during the copy, a copy the
// interpreter refuses, an error that ends the run) leaves the earlier merge's file as it was, and
// says so: it is set aside while the new one is made, and goes only once the new one is in place.
// Nothing written aside is left.
TEST_F(Unir, UnaUnionQueNoSeHaceDejaElArchivoDeLaAnterior) {
    const QByteArray grande(100 * 1024, 'x');
    const struct {
        const char* nombre;
        bool discoChico;
        EjecutorComandos ejecutor;
        int respuesta;  // to the error box, when there is one
        bool dichoEnSuCaja;
    } casos[] = {
        {"disco que se llena", true, {}, 0, true},
        {"copia rechazada", false,
         [](const QString&, const std::function<void()>&) { return CorridaComandos{40, 1, QStringLiteral("No hay espacio en el disco.")}; }, 0, true},
        {"error que corta la corrida", false,
         [](const QString&, const std::function<void()>&) -> CorridaComandos { throw ErrorVB(errores::ErrorES, QStringLiteral("Error de E/S")); },
         respuestas::Anular, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        CarpetaPrueba otra;
        for (const char* lado : {"A/a.txt", "B/a.txt"}) {
            QDir().mkpath(QFileInfo(otra.archivo(QLatin1String(lado))).path());
            otra.Escribe(QLatin1String(lado), grande);
        }
        const auto anterior = [&](const QString& d) {
            QFile f(d + QStringLiteral("/a.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("union de ayer");
        };
        const QString d = otra.archivo(QStringLiteral("D"));
        std::optional<DiscoLleno> disco;
        if (c.discoChico) {
            disco.emplace(d, 64, false, anterior);
            if (!disco->Hecho()) continue;  // no small disk of its own here (Windows): the other cases still run
        } else {
            QDir().mkpath(d);
            anterior(d);
        }
        const auto previo = c.ejecutor ? EstableceEjecutorComandos(c.ejecutor) : EjecutorComandos{};
        guion->Olvida();
        if (c.respuesta) guion->Responde(c.respuesta);
        const ResultadoUnion r = Une(otra.archivo(QStringLiteral("A")), otra.archivo(QStringLiteral("B")), d);
        if (c.ejecutor) EstableceEjecutorComandos(previo);
        EXPECT_EQ(r.unidos, 0);
        EXPECT_EQ(otra.Lee(QStringLiteral("D/a.txt")), QByteArray("union de ayer"));
        EXPECT_EQ(ArchivosAparte(d), QStringList());
        const QStringList cajas = Cajas();
        ASSERT_FALSE(cajas.isEmpty());
        if (c.dichoEnSuCaja) {
            EXPECT_TRUE(cajas[0].startsWith(QStringLiteral("No se pudo unir a.txt: ")) &&
                        cajas[0].endsWith(QStringLiteral("; queda en el destino el a.txt de una unión anterior. Comuniquese con el encargado de sistemas")))
                << cajas[0].toStdString();
        }
    }
}

// Anyone who can write the destination may plant links there: under the name the copy used to
// write aside with, or under the merged file's own name. The merge never writes through them (the
// file they point to stays as it was) and leaves its result as a file of its own. A name as long
// as the system allows is merged, not refused for a longer name of its own aside.
TEST_F(Unir, UnEnlacePlantadoNoSeSigueYUnNombreLargoSeUne) {
#ifdef _WIN32
    GTEST_SKIP() << "links in a folder are planted by administrators on Windows";
#endif
    for (const EnlacePlantado& c : CasosEnlacePlantado()) {
        SCOPED_TRACE(c.nombre);
        CarpetaPrueba otra;
        for (const QString& lado : {QStringLiteral("A/"), QStringLiteral("B/")}) {
            QDir().mkpath(otra.archivo(lado));
            otra.Escribe(lado + c.archivo, lado.toLatin1());
        }
        if (!PlantaEnlace(otra, c)) continue;
        guion->Olvida();
        const ResultadoUnion r = Une(otra.archivo(QStringLiteral("A")), otra.archivo(QStringLiteral("B")), otra.archivo(QStringLiteral("D")));
        EXPECT_EQ(Cajas(), QStringList{QStringLiteral("Finalizado")});
        EXPECT_EQ(r.unidos, 1);
        SinEscribirPorElEnlace(otra, c, QByteArray("A/B/\x1a"));
    }
}

// A field never saved starts with one blank; a path typed after it is still that path. A source
// folder that is not there is named, and nothing is merged.
TEST_F(Unir, LasRutasSeRecortanYUnOrigenQueNoExisteSeAvisa) {
    Escribe(QStringLiteral("A/a.txt"), "1");
    Escribe(QStringLiteral("B/a.txt"), "2");
    const QString a = QStringLiteral(" ") + carpeta.archivo(QStringLiteral("A")), d = QStringLiteral(" ") + carpeta.archivo(QStringLiteral("D"));
    Une(a, QStringLiteral(" ") + carpeta.archivo(QStringLiteral("B")) + QStringLiteral(" "), d);
    EXPECT_EQ(carpeta.Lee(QStringLiteral("D/a.txt")), QByteArray("12\x1a"));
    EXPECT_EQ(Cajas(), QStringList{QStringLiteral("Finalizado")});
    for (const QString& falta : {QStringLiteral("no existe"), QStringLiteral("A/a.txt")}) {
        guion->Olvida();
        Une(a, carpeta.archivo(falta), d);
        EXPECT_EQ(Cajas(), QStringList{QStringLiteral("No existe la carpeta de origen \"") + carpeta.archivo(falta) + QStringLiteral("\"")});
    }
}

TEST_F(Unir, SinDestino) {
    Une(carpeta.archivo(QStringLiteral("A")), carpeta.archivo(QStringLiteral("B")), QStringLiteral("  "));
    EXPECT_EQ(Cajas(), QStringList{QStringLiteral("Debe seleccionar el destino")});
}

TEST_F(Unir, UnRunnerQueNoAbreElProcesoMuestraSuTexto) {
    Escribe(QStringLiteral("A/a.txt"), "1");
    Escribe(QStringLiteral("B/a.txt"), "2");
    const auto previo = EstableceEjecutorComandos([](const QString&, const std::function<void()>&) { return CorridaComandos{}; });
    UneEnD();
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
    UneEnD();
    EstableceEjecutorComandos(previo);
    EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("No se pudo unir a.txt: El proceso no tiene acceso al archivo porque está siendo utilizado "
                                                   "por otro proceso. Comuniquese con el encargado de sistemas"),
                                    QStringLiteral("Finalizado con errores: se unieron 0 de 1 archivos.")}));
}

}  // namespace
}  // namespace kv::prueba
