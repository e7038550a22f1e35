// File existence, the server's clock and opening a document.
#include "fixture_modglobal.h"
#include "platform/utilidades/util_windows.h"

#include <QDir>
#include <QFile>

namespace kv {

namespace {

using namespace ModGlobal;
using prueba::ConCarpeta;
using prueba::ConModGlobal;

using Servicios = ConCarpeta;

// A path with a blank is found with or without surrounding quotes; a folder, a missing file, an
// empty string and a bare pair of quotes all give false.
TEST_F(Servicios, ExisteArchivo) {
    const QString conBlanco = carpeta.archivo("Mis Informes/Huecos.xls");
    QDir(carpeta.ruta()).mkdir("Mis Informes");
    QFile f(conBlanco);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Caso {
        QString ruta;
        bool existe;
    };
    const Caso casos[] = {
        {conBlanco, true},
        {QLatin1Char('"') + conBlanco + QLatin1Char('"'), true},
        {carpeta.archivo("Mis Informes"), false},
        {carpeta.archivo("Mis Informes/NoEsta.xls"), false},
        {QString(), false},
        {QStringLiteral("\"\""), false},
    };
    for (const Caso& c : casos) EXPECT_EQ(ExisteArchivo(c.ruta), c.existe) << c.ruta.toStdString();
}

// A path with a blank and no quotes is wrapped in quotes; the two cases that already contain
// quotes come back unchanged.
TEST(AbreDocumento, RutaConBlancoVaEntreComillas) {
    struct Caso {
        const char* documento;
        const char* alShell;
    };
    const Caso casos[] = {
        {"Taskschd.msc", "Taskschd.msc"},
        {"C:\\Mis Informes\\Huecos.xls", "\"C:\\Mis Informes\\Huecos.xls\""},
        {"\"C:\\Mis Informes\\Huecos.xls\"", "\"C:\\Mis Informes\\Huecos.xls\""},
        {"notepad \"C:\\a.txt\"", "notepad \"C:\\a.txt\""},
    };
    for (const Caso& c : casos) EXPECT_EQ(DocumentoParaShell(c.documento), QString::fromUtf8(c.alShell)) << c.documento;

    QStringList abiertos;
    // The opener is swapped for one that records file and verb; the previous opener is returned so
    // it can be put back.
    const auto anterior = UtilWin().EstableceAbridor([&](const QString& archivo, const QString& verbo) {
        abiertos << archivo + QStringLiteral("|") + verbo;
        return true;
    });
    // Both the true and the false call reach the opener with an empty verb, and the path reaches
    // it without quotes.
    AbreDocumento(QStringLiteral("/tmp/Mis Informes/Huecos.xls"), true);
    AbreDocumento(QStringLiteral("Taskschd.msc"), false);
    // Restored so later tests use the opener that was in place before.
    UtilWin().EstableceAbridor(anterior);
    // The shell takes the quoted path as one document and opens it with its default action.
    EXPECT_EQ(abiertos, QStringList({"/tmp/Mis Informes/Huecos.xls|", "Taskschd.msc|"}));
}

class FechaDelServidor : public ConModGlobal {
protected:
    // Current time cut to whole seconds, so it can bound a server time that carries no
    // milliseconds.
    static QDateTime Ahora() {
        const QDateTime a = QDateTime::currentDateTime();
        return QDateTime(a.date(), QTime(a.time().hour(), a.time().minute(), a.time().second()));
    }
    // The statement cannot run: the data layer reconnects, shows its box and is told to
    // give up.
    void FallaLaSentencia() {
        gDB().gCnn.Close();
        guion->Responde(respuesta::Abort);
    }
};

// The server time lies between two local readings and has no milliseconds; no dialog is raised.
TEST_F(FechaDelServidor, HoraDelServidorAlSegundo) {
    const QDateTime antes = Ahora();
    const QDateTime f = FechaServidor();
    EXPECT_GE(f, antes);
    EXPECT_LE(f, Ahora());
    EXPECT_EQ(f.time().msec(), 0);
    EXPECT_TRUE(guion->preguntas().empty());
}

// When the server cannot answer, the day date is used only if gUsaFechaDia is on and
// FECHAOPERHASTA reads as a day/month/year date, at midnight. Otherwise the workstation clock is
// used.
TEST_F(FechaDelServidor, SinRespuestaDelServidor) {
    struct Caso {
        const char* nombre;
        bool usaFechaDia;
        std::optional<QString> fechaOperHasta;
        QDateTime esperado;  // invalid: the workstation's clock
    };
    const Caso casos[] = {
        {"sin fecha del dia", false, QStringLiteral("15/01/2025"), {}},
        {"fecha del dia configurada", true, QStringLiteral("15/01/2025"), QDateTime(QDate(2025, 1, 15), QTime(0, 0))},
        {"fecha del dia no valida", true, QStringLiteral("quince"), {}},
        {"fecha del dia sin fila", true, std::nullopt, {}},
    };
    for (const Caso& c : casos) {
        // The table is emptied so that FECHAOPERHASTA exists only in the cases that set it.
        Ejecuta(gDB(), "DELETE FROM TA_CONFIGURACION");
        if (c.fechaOperHasta) Pon("FECHAOPERHASTA", c.fechaOperHasta);
        gUsaFechaDia = c.usaFechaDia;
        // Olvida comes first so the count below covers only this case's box.
        guion->Olvida();
        FallaLaSentencia();
        const QDateTime antes = Ahora();
        const QDateTime f = FechaServidor();
        ASSERT_EQ(guion->preguntas().size(), 1u) << c.nombre;
        // Whichever branch is taken, the result is never the date checked here.
        EXPECT_NE(f.date(), QDate(1899, 12, 30)) << c.nombre;
        if (c.esperado.isValid()) {
            EXPECT_EQ(f, c.esperado) << c.nombre;
        } else {
            EXPECT_GE(f, antes) << c.nombre;
            EXPECT_LE(f, Ahora()) << c.nombre;
        }
    }
}

}  // namespace

}  // namespace kv
