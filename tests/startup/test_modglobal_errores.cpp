// The shell's error dialog and its VQERR.LOG line in the temporary folder.
#include "comun/comun.h"
#include "data/log_errores.h"
#include "platform/basic/archivo_texto.h"
#include "platform/dialogos/dialogos_guion.h"
#include "startup/modglobal_errores.h"

#include <QDir>
#include <QFile>

namespace kv::ModGlobal {

namespace {

// Fixture that removes TMP so the log lands in the fixture folder unless a test sets it. It also
// scripts the dialogs and fixes the log clock, so every log line has a known time stamp.
class MuestraErrorPrueba : public prueba::ConCarpeta {
protected:
    void SetUp() override {
        // The old TMP value is kept so TearDown can put it back for later tests.
        tmpAnterior_ = qgetenv("TMP");
        qunsetenv("TMP");
        guion = std::make_shared<DialogosGuion>();
        EstableceDialogos(guion);
        EstableceRelojLog([] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); });
    }
    void TearDown() override {
        // Dialogs and clock are reset to their empty forms, so later tests get no scripted answers
        // and no fixed time.
        qputenv("TMP", tmpAnterior_);
        EstableceDialogos(nullptr);
        EstableceRelojLog({});
    }
    std::shared_ptr<DialogosGuion> guion;
    // The padded description comes out trimmed in both the message and the log line.
    const ErrorVB error{53, QStringLiteral(" No se encontró el archivo "), QStringLiteral("Fuente")};
    QByteArray tmpAnterior_;
};

}  // namespace

// The answer comes back from the dialog; the routine name appears in the title after the source
// and in the log after "Rutina: -".
TEST_F(MuestraErrorPrueba, RutinaYRespuesta) {
    guion->Responde(respuesta::Ignore);
    EXPECT_EQ(MuestraError(error, std::nullopt, QStringLiteral("MenuExes")), respuesta::Ignore);
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("Ha ocurrido el Siguiente Error (53) No se encontró el archivo"));
    EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Fuente - MenuExes Aviso al operador!!! - 2 "));
    EXPECT_EQ(guion->preguntas()[0].estilo, 18);

    // The second call gives no routine, and its log line ends with an empty answer text; both
    // lines are appended with CRLF in Windows-1252.
    EXPECT_EQ(MuestraError(error, 0), respuesta::OK);
    EXPECT_EQ(guion->preguntas()[1].titulo, QStringLiteral("Fuente Aviso al operador!!! - 2 "));
    EXPECT_EQ(carpeta.Lee(QStringLiteral("VQERR.LOG")),
              AWindows1252(QStringLiteral(
                  "03-07-2026 14:05:09 Rutina: - MenuExes Mensaje Ha ocurrido el Siguiente Error (53) No se encontró "
                  "el archivo Respondió : Ignorar\r\n"
                  "03-07-2026 14:05:09 Rutina:  Mensaje Ha ocurrido el Siguiente Error (53) No se encontró el "
                  "archivo Respondió : \r\n")));
}

// Error number 0 shows nothing and returns 0, yet the log file is still created, empty.
TEST_F(MuestraErrorPrueba, ErrorCeroSoloCreaElArchivo) {
    EXPECT_EQ(MuestraError(ErrorVB(0, QString())), 0);
    EXPECT_TRUE(guion->preguntas().empty());
    EXPECT_TRUE(QFile::exists(carpeta.archivo(QStringLiteral("VQERR.LOG"))));
    EXPECT_TRUE(carpeta.Lee(QStringLiteral("VQERR.LOG")).isEmpty());
}

// With TEMP set the log goes to TMP; the utility library's folder serves when TMP is empty.
TEST_F(MuestraErrorPrueba, CarpetaDelLog) {
    QDir(carpeta.ruta()).mkdir(QStringLiteral("tmp"));
    // The blanks around the path do not stop the log from being written there.
    qputenv("TMP", (QStringLiteral(" ") + carpeta.archivo(QStringLiteral("tmp")) + QStringLiteral(" ")).toUtf8());
    guion->Responde(respuesta::Retry);
    EXPECT_EQ(MuestraError(error), respuesta::Retry);
    // Either byte form of the accented letter is accepted.
    EXPECT_TRUE(carpeta.Lee(QStringLiteral("tmp/VQERR.LOG")).endsWith("Respondió : Reintentar\r\n") ||
                carpeta.Lee(QStringLiteral("tmp/VQERR.LOG")).endsWith("Respondi\xF3 : Reintentar\r\n"));
    // The fixture folder receives nothing when TMP is used.
    EXPECT_FALSE(QFile::exists(carpeta.archivo(QStringLiteral("VQERR.LOG"))));

    // A folder that cannot be written loses the line; the answer still comes back.
    qputenv("TMP", carpeta.archivo(QStringLiteral("no/existe")).toUtf8());
    guion->Responde(respuesta::Abort);
    // The Abort answer comes back even though no log line can be written.
    EXPECT_EQ(MuestraError(error), respuesta::Abort);
}

}  // namespace kv::ModGlobal
