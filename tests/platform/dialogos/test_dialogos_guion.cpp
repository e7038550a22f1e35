// The scripted and the unattended seams: what tests and the scheduled run rely on.
#include "platform/dialogos/dialogos_desatendido.h"
#include "platform/dialogos/dialogos_guion.h"

#include "comun/comun.h"

#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

namespace kv {
namespace {

using Clase = DialogosGuion::Clase;

// Answers are queued by kind: Responde feeds message boxes, RespondeTexto feeds the input box and
// both pickers in one shared queue, and RespondeFecha feeds the date picker. Each question takes
// the next answer of its kind.
TEST(DialogosGuion, AnswersInOrderAndRecordsEveryQuestion) {
    DialogosGuion d;
    d.Responde(respuesta::Retry);
    d.Responde(respuesta::No);
    d.RespondeTexto(QStringLiteral("0001"));
    // An empty answer stands for a cancelled picker. Here it goes to ElegirCarpeta, the second
    // text question asked.
    d.RespondeTexto(std::nullopt);
    d.RespondeTexto(QStringLiteral("/tmp/x.txt"));
    d.RespondeFecha(QDate(2024, 2, 29));

    // Style 18 is 2 + 16. By the style table below, that shows the Abort, Retry and Ignore
    // buttons, so a scripted Retry is an allowed answer.
    EXPECT_EQ(d.MsgBox("Falló", 18, "Aviso al Operador"), respuesta::Retry);
    EXPECT_EQ(d.MsgBox("¿Sigue?", 4 + 32, {}), respuesta::No);
    EXPECT_EQ(d.InputBox("Sucursal", "Datos", "0000"), QStringLiteral("0001"));
    EXPECT_EQ(d.ElegirCarpeta("Destino", "/home"), std::nullopt);
    EXPECT_EQ(d.ElegirArchivo("Abrir", "Texto|*.txt", "/tmp"), QStringLiteral("/tmp/x.txt"));
    EXPECT_EQ(d.ElegirFecha(QDate(2024, 1, 5)), QDate(2024, 2, 29));
    // An OK-only box needs no scripted answer.
    EXPECT_EQ(d.MsgBox("Proceso Finalizado", 0, {}), respuesta::OK);

    // Every call is recorded in order, including the OK-only box that took no answer, hence seven
    // entries.
    const auto& p = d.preguntas();
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[0].clase, Clase::MsgBox);
    EXPECT_EQ(p[0].texto, QStringLiteral("Falló"));
    EXPECT_EQ(p[0].titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(p[0].estilo, 18);
    // The style is stored as passed: 4 + 32 is kept as 36, not split into its parts.
    EXPECT_EQ(p[1].estilo, 36);
    EXPECT_EQ(p[2].clase, Clase::InputBox);
    EXPECT_EQ(p[2].porDefecto, QStringLiteral("0000"));
    EXPECT_EQ(p[2].titulo, QStringLiteral("Datos"));
    EXPECT_EQ(p[3].clase, Clase::Carpeta);
    EXPECT_EQ(p[3].porDefecto, QStringLiteral("/home"));
    EXPECT_EQ(p[4].clase, Clase::Archivo);
    EXPECT_EQ(p[4].texto, QStringLiteral("Abrir"));
    EXPECT_EQ(p[4].filtro, QStringLiteral("Texto|*.txt"));
    EXPECT_EQ(p[5].clase, Clase::Fecha);
    // A date's default is kept as dd/MM/yyyy text, so 5 January 2024 becomes 05/01/2024.
    EXPECT_EQ(p[5].porDefecto, QStringLiteral("05/01/2024"));
    EXPECT_EQ(p[6].texto, QStringLiteral("Proceso Finalizado"));

    // Olvida empties the record of questions.
    d.Olvida();
    EXPECT_TRUE(d.preguntas().empty());
}

TEST(DialogosGuion, AnUnansweredQuestionFailsLoudly) {
    DialogosGuion d;
    // With no queued answer, any box that offers a choice throws rather than picking one. Only an
    // OK-only box, style 0, answers by itself.
    EXPECT_THROW(d.MsgBox("¿Borra?", estilo::YesNo, {}), std::logic_error);
    EXPECT_THROW(d.MsgBox("Falló", estilo::AbortRetryIgnore | estilo::Critical, {}), std::logic_error);
    EXPECT_THROW(d.InputBox("Clave", {}, {}), std::logic_error);
    EXPECT_THROW(d.ElegirArchivo("Abrir", {}, {}), std::logic_error);
    EXPECT_THROW(d.ElegirFecha({}), std::logic_error);
    // The question is still recorded, so a test can show what was asked.
    EXPECT_EQ(d.preguntas().size(), 5u);
}

// TerminaPrograma does not return: it throws ProgramaTerminado carrying the exit code, and the
// double also keeps that it ended and with which code.
TEST(DialogosGuion, EndingTheProgramUnwindsAndIsRecorded) {
    DialogosGuion d;
    EXPECT_FALSE(d.terminado());
    bool siguio = false;
    try {
        d.TerminaPrograma(3);
        // Reached only if TerminaPrograma returned, which the check below rejects.
        siguio = true;
    } catch (const ProgramaTerminado& t) {
        EXPECT_EQ(t.codigo, 3);
    }
    EXPECT_FALSE(siguio);
    // The ended state outlives the unwinding, so code after the catch can still read it.
    EXPECT_TRUE(d.terminado());
    EXPECT_EQ(d.codigoTerminacion(), 3);
}

// The style's low value picks the buttons, 256 makes the second button the default and 512 the
// third. Adding 16, 32, 48 or 64 leaves the buttons as they are.
TEST(EstiloDeCaja, ButtonsAndDefaultOfEveryStyle) {
    using namespace respuesta;
    struct Caso {
        int estilo;
        QList<int> botones;
        int porDefecto;
    } casos[] = {
        {0, {OK}, OK},
        {1, {OK, Cancel}, OK},
        {1 + 256, {OK, Cancel}, Cancel},
        {2 + 16, {Abort, Retry, Ignore}, Abort},
        {2 + 512, {Abort, Retry, Ignore}, Ignore},
        {3 + 32, {Yes, No, Cancel}, Yes},
        {3 + 512, {Yes, No, Cancel}, Cancel},
        {4 + 16, {Yes, No}, Yes},
        {4 + 256, {Yes, No}, No},
        {4 + 512, {Yes, No}, Yes},  // no third button: the first
        {5 + 48, {Retry, Cancel}, Retry},
        {64, {OK}, OK},
    };
    for (const auto& c : casos) {
        // Names the style under test in any failure report.
        SCOPED_TRACE(c.estilo);
        EXPECT_EQ(BotonesDeEstilo(c.estilo), c.botones);
        EXPECT_EQ(BotonPorDefecto(c.estilo), c.porDefecto);
    }
}

class DialogosDesatendidoTest : public prueba::ConCarpeta {};

TEST_F(DialogosDesatendidoTest, AnswersItsDefaultAndLogsEachQuestion) {
    const QString log = carpeta.archivo("desatendido.log");
    // The unattended double answers Yes wherever a box offers it and appends one line per question
    // to the given log file.
    DialogosDesatendido d(respuesta::Yes, log);
    EXPECT_EQ(d.MsgBox("¿Reemplaza el archivo?", estilo::YesNo, "Exportación"), respuesta::Yes);
    // A box without a Yes button gets its own default button.
    EXPECT_EQ(d.MsgBox("Falló la consulta", 18, {}), respuesta::Abort);
    // Retry and Cancel with the second button as default: there is no Yes, so the answer is
    // Cancel.
    EXPECT_EQ(d.MsgBox("Listo", estilo::RetryCancel + estilo::DefaultButton2, {}), respuesta::Cancel);
    // An input box returns its default text, while the pickers and the date chooser return
    // nothing, as if cancelled.
    EXPECT_EQ(d.InputBox("Sucursal", {}, "0003"), QStringLiteral("0003"));
    EXPECT_EQ(d.ElegirArchivo("Abrir", "Texto|*.txt", {}), std::nullopt);
    EXPECT_EQ(d.ElegirCarpeta("Destino", {}), std::nullopt);
    EXPECT_EQ(d.ElegirFecha(QDate(2024, 3, 1)), std::nullopt);
    // Ending unwinds here too, as in the scripted double.
    EXPECT_THROW(d.TerminaPrograma(1), ProgramaTerminado);

    const QString texto = QString::fromUtf8(carpeta.Lee("desatendido.log"));
    const QStringList lineas = texto.split('\n', Qt::SkipEmptyParts);
    // Eight calls give eight lines: three boxes, the input box, three pickers and the ending.
    ASSERT_EQ(lineas.size(), 8);
    EXPECT_TRUE(lineas[0].contains(QStringLiteral("[Exportación] (4) ¿Reemplaza el archivo? -> 6")));
    // An empty title is logged under a fixed default title; 18 is the style and 3 the Abort
    // answer.
    EXPECT_TRUE(lineas[1].contains(QStringLiteral("[kv_Tervaloquindrex] (18) Falló la consulta -> 3")));
    EXPECT_TRUE(lineas[3].contains(QStringLiteral("Sucursal -> \"0003\"")));
    EXPECT_TRUE(lineas[7].contains(QStringLiteral("TerminaPrograma 1")));
}

}  // namespace
}  // namespace kv
