// The general helpers: texts, SQL literals, the error dialog and the password encoding.
#include "platform/utilidades/dialogo_archivo.h"
#include "platform/utilidades/utilidades.h"

#include "platform/basic/archivo_texto.h"
#include "platform/basic/pasos.h"
#include "platform/dialogos/dialogos_guion.h"
#include "comun/comun.h"

#include <QDir>
#include <gtest/gtest.h>

namespace kv {
namespace {

// Installs a scripted seam for one test.
class ConGuion : public ::testing::Test {
protected:
    // The scripted seam is installed before each test, so every dialog the utilities open takes
    // the next answer queued with Responde and is recorded in preguntas(). TearDown removes it so
    // that no later test gets answers from a leftover script.
    void SetUp() override { EstableceDialogos(guion); }
    void TearDown() override { EstableceDialogos(nullptr); }
    std::shared_ptr<DialogosGuion> guion = std::make_shared<DialogosGuion>();
};

TEST(Utilidades, TextHelpers) {
    // Util() gives back one shared object, as the address comparison shows, so anything set
    // through it is seen by every later caller.
    Utilidades& u = Util();
    EXPECT_EQ(&u, &Util());
    // Recorta keeps the first n characters. A length past the end keeps the whole text, and a
    // length of zero or below gives an empty text rather than an error.
    EXPECT_EQ(u.Recorta("abcdef", 3), "abc");
    EXPECT_EQ(u.Recorta("abc", 250), "abc");
    EXPECT_EQ(u.Recorta("abc", 0), "");
    EXPECT_EQ(u.Recorta("abc", -1), "");

    struct {
        const char* texto;
        int palabras;
    } cuentas[] = {{"", 0}, {"   ", 0}, {"LEN", 1}, {" LEN ", 1}, {"SUM(a)+b", 1},
                   {"CASE WHEN x", 3}, {"a\tb\r\nc", 3}, {"  a   b  ", 2}};
    // Words are runs of non-blank characters separated by spaces, tabs or line breaks. "SUM(a)+b"
    // has no blank and so counts as one word, "CASE WHEN x" counts as three, and blank-only text
    // counts as zero.
    for (const auto& c : cuentas) EXPECT_EQ(u.CuentaPalabras(c.texto), c.palabras) << c.texto;

    // Every occurrence is removed. An empty character to remove leaves the text as it was.
    EXPECT_EQ(u.QuitaCaracter("01/02/2024", "/"), "01022024");
    EXPECT_EQ(u.QuitaCaracter("=1=2", "="), "12");
    EXPECT_EQ(u.QuitaCaracter("abc", ""), "abc");
    EXPECT_EQ(u.Reemplaza("1,5,2", ",", "."), "1.5.2");
    // Replacement scans left to right without overlapping matches: in "aaa" the first two letters
    // become "b" and the third stays, which gives "ba". An empty search text changes nothing; it
    // does not insert between characters.
    EXPECT_EQ(u.Reemplaza("aaa", "aa", "b"), "ba");
    EXPECT_EQ(u.Reemplaza("abc", "", "x"), "abc");
}

TEST(Utilidades, AmountsAndCanonicalTexts) {
    Utilidades& u = Util();
    // The leading number is read with either a comma or a point as the decimal mark, so "12.5abc"
    // gives 12.5, which is 125000 ten-thousandths. Text with no leading number gives zero.
    EXPECT_EQ(u.TextoAMoneda("12,5").Diezmilesimos(), 125000);
    EXPECT_EQ(u.TextoAMoneda("12.5abc").Diezmilesimos(), 125000);
    EXPECT_EQ(u.TextoAMoneda("abc").Diezmilesimos(), 0);
    // Null and empty both become an empty text. A date is printed day first as dd/MM/yyyy, and a
    // text keeps its blanks.
    EXPECT_EQ(u.NzTexto(Valor::Null()), "");
    EXPECT_EQ(u.NzTexto(Valor()), "");
    EXPECT_EQ(u.NzTexto(Valor(2.5)), "2.5");
    EXPECT_EQ(u.NzTexto(Valor(QDateTime(QDate(2024, 3, 1), QTime(0, 0)))), "01/03/2024");
    EXPECT_EQ(u.NzTexto(Valor(" texto ")), " texto ");
}

TEST(Utilidades, TextoSQL) {
    struct {
        const char* texto;
        int formato;
        const char* sql;
    } casos[] = {
        {"FA", 4, "FA"},
        {"D'Angelo", 4, "D''Angelo"},
        {"''", 4, "''''"},
        {" 01 ", 4, " 01 "},  // callers trim what they want trimmed
        {"1234,5", Utilidades::FormatoNumero, "1234.5"},
        {"1234.50", Utilidades::FormatoNumero, "1234.5"},
        {"-0,00005", Utilidades::FormatoNumero, "0"},
        {"-0,00015", Utilidades::FormatoNumero, "-0.0002"},
        {"abc", Utilidades::FormatoNumero, "0"},
        {"", Utilidades::FormatoNumero, "0"},
    };
    // With format 4 the text only has each single quote doubled: no quotes are added around it and
    // its blanks stay. With FormatoNumero a comma or point decimal is written with a point,
    // trailing zeros are dropped and the value is rounded to four places, half to even: -0.00005
    // gives 0 and -0.00015 gives -0.0002. Unreadable or empty text gives 0.
    for (const auto& c : casos)
        EXPECT_EQ(Util().TextoSQL(QString::fromUtf8(c.texto), c.formato), QString::fromUtf8(c.sql)) << c.texto;
    // Called with no format, a plain digit text comes back unchanged.
    EXPECT_EQ(Util().TextoSQL("7"), "7");
}

TEST(Utilidades, FechaSQLIsADayFirstQuotedLiteral) {
    struct {
        const char* fecha;
        const char* sql;
    } casos[] = {
        {"01/03/2024", "'01/03/2024'"},
        {"1/3/2024", "'01/03/2024'"},
        {" 31-12-99 ", "'31/12/1999'"},
        {"5.6.07", "'05/06/2007'"},
        {"29/02/2024 13:05", "'29/02/2024 13:05:00'"},
        {"29/02/2024 00:00:00", "'29/02/2024'"},
    };
    // The date is read day first, with "/", "-" or "." as the separator and blanks trimmed. Day
    // and month are padded to two digits, a two-digit year is widened (99 to 1999, 07 to 2007),
    // and the result is quoted. A time is kept, with seconds added, only when it is not midnight,
    // so "00:00:00" is dropped.
    for (const auto& c : casos) EXPECT_EQ(Util().FechaSQL(c.fecha), QString::fromUtf8(c.sql)) << c.fecha;
    // An empty text, an impossible day such as 31 February, a word and a lone number each throw
    // ErrorVB with the type-mismatch number instead of giving a literal.
    for (const char* mala : {"", "31/02/2024", "hoy", "12"}) {
        try {
            Util().FechaSQL(mala);
            ADD_FAILURE() << "aceptó " << mala;
        } catch (const ErrorVB& e) {
            EXPECT_EQ(e.Number, errores::TiposNoCoinciden) << mala;
        }
    }
}

TEST(Utilidades, AgregaBarraUsesTheNativeSeparator) {
    const QString s = QDir::separator();
    // A separator is added only when the path ends in neither slash nor backslash. An empty path
    // stays empty.
    EXPECT_EQ(Util().AgregaBarra("/tmp/datos"), "/tmp/datos" + s);
    EXPECT_EQ(Util().AgregaBarra("/tmp/datos/"), "/tmp/datos/");
    EXPECT_EQ(Util().AgregaBarra("C:\\datos\\"), "C:\\datos\\");
    EXPECT_EQ(Util().AgregaBarra(""), "");
}

TEST(Utilidades, EncriptaRoundTripsEveryWindows1252Character) {
    QByteArray todos;
    for (int b = 0; b < 256; ++b) todos.append(static_cast<char>(b));
    // Decoding all 256 byte values as Windows-1252 gives 256 characters, so the round trip covers
    // every character that code page can hold.
    const QString texto = DeWindows1252(todos);
    ASSERT_EQ(texto.size(), 256);

    const QString codificado = Util().Encripta(texto);
    EXPECT_EQ(Util().Desencripta(codificado), texto);
    // Every character alone, and at a position where the shift differs.
    for (QChar c : texto) {
        // Each character is encoded alone and then after two letters and doubled, so the
        // position-dependent shift is tried at more than one offset for every character.
        for (const QString& t : {QString(c), QStringLiteral("ab") + c + c}) {
            const QString e = Util().Encripta(t);
            EXPECT_EQ(Util().Desencripta(e), t) << int(c.unicode());
            // Whatever the input character, the encoded text must have no comma, no leading quote,
            // no blanks at either end, and only ASCII characters.
            EXPECT_FALSE(e.contains(',')) << int(c.unicode());
            EXPECT_FALSE(e.startsWith('"') || e.startsWith('\'')) << int(c.unicode());
            EXPECT_EQ(e, e.trimmed()) << int(c.unicode());
            EXPECT_EQ(AWindows1252(e), e.toLatin1());  // plain ASCII: storable anywhere
        }
    }
    EXPECT_EQ(Util().Encripta(""), "");
    EXPECT_NE(Util().Encripta("clave"), "clave");
    // A repeated character does not show as a repeated code.
    const QString e = Util().Encripta("aaaa");
    EXPECT_NE(e[0], e[1]);
}

TEST_F(ConGuion, DialogoErrorAsksAbortRetryIgnoreAndGivesTheAnswer) {
    const ErrorVB error(3021, QStringLiteral("No hay registro actual"));
    // Three answers are queued, and the three DialogoError calls return them in the same order.
    for (int r : {respuesta::Abort, respuesta::Retry, respuesta::Ignore}) guion->Responde(r);
    EXPECT_EQ(Util().DialogoError(error), respuesta::Abort);
    EXPECT_EQ(Util().DialogoError(error), respuesta::Retry);
    EXPECT_EQ(Util().DialogoError(error, estilo::AbortRetryIgnore, "ValidaTCRegistraciones"),
              respuesta::Ignore);
    const auto& p = guion->preguntas();
    ASSERT_EQ(p.size(), 3u);
    // The message is the fixed prefix, the error number in parentheses and the description. A
    // routine name, when one is passed, goes on a new line after CR LF. Critical is added to the
    // requested buttons, and the title is empty.
    EXPECT_EQ(p[0].texto, QStringLiteral("Ha ocurrido el Siguiente Error (3021) No hay registro actual"));
    EXPECT_EQ(p[0].estilo, estilo::AbortRetryIgnore | estilo::Critical);
    EXPECT_EQ(p[0].titulo, "");
    EXPECT_EQ(p[2].texto, QStringLiteral("Ha ocurrido el Siguiente Error (3021) No hay registro actual"
                                         "\r\nRutina: ValidaTCRegistraciones"));
}

// The step runner with the utility's error dialog, answered by the scripted seam: the way every
// procedure with "On Error" handling runs.
TEST_F(ConGuion, StepsFollowTheErrorDialogsAnswerAndNoLogIsWritten) {
    // The fixture folder is the data and temporary folder, so the last check, that it holds no
    // files, shows that no log was written.
    prueba::CarpetaPrueba carpeta;  // data and temporary folder: where a log would land
    guion->Responde(respuesta::Retry);
    guion->Responde(respuesta::Ignore);
    guion->Responde(respuesta::Abort);
    QStringList hecho;
    int intentos = 0;
    // EjecutaPasos runs the steps in order and passes each ErrorVB to the handler. Retry reruns
    // the same step, Ignore moves to the next one, and Abort stops. Traced through: b throws once
    // and Retry reruns it, so intentos reaches 2; c throws 13 and Ignore skips it; d runs; e
    // throws 6 and Abort stops the run, so f never runs.
    const auto r = EjecutaPasos(
        {[&] { hecho << "a"; },
         [&] {
             if (++intentos == 1) throw ErrorVB(3021, QStringLiteral("No hay registro actual"));
             hecho << "b";
         },
         [&] { throw ErrorVB(13, QStringLiteral("No coinciden los tipos")); },
         [&] { hecho << "d"; },
         [&] { throw ErrorVB(6, QStringLiteral("Desbordamiento")); },
         [&] { hecho << "f"; }},
        [](const ErrorVB& e) { return Util().DialogoError(e, estilo::AbortRetryIgnore, QStringLiteral("Corrige")); });
    // The result converts to false after Abort and carries both the answer and the error that led
    // to it.
    EXPECT_FALSE(r);
    EXPECT_EQ(r.Respuesta, respuesta::Abort);
    ASSERT_TRUE(r.Error.has_value());
    EXPECT_EQ(r.Error->Number, 6);
    EXPECT_EQ(hecho, (QStringList{"a", "b", "d"}));  // b again after Retry, c passed over, f never
    EXPECT_EQ(intentos, 2);
    const auto& p = guion->preguntas();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_TRUE(p[0].texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (3021) ")));
    EXPECT_TRUE(p[1].texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (13) ")));
    EXPECT_TRUE(p[2].texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (6) ")));
    for (const auto& q : p) EXPECT_EQ(q.estilo, estilo::AbortRetryIgnore | estilo::Critical);
    EXPECT_TRUE(QDir(carpeta.ruta()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ConGuion, PideFechaAndTheFileDialogAskThroughTheSeam) {
    guion->RespondeFecha(QDate(2024, 2, 9));
    guion->RespondeFecha(std::nullopt);
    // The chosen date comes back as dd/MM/yyyy; a cancelled choice (nullopt) gives an empty text.
    EXPECT_EQ(Util().PideFecha(), "09/02/2024");
    EXPECT_EQ(Util().PideFecha(), "");

    DialogoArchivo d;
    d.Titulo = "Abrir base";
    d.Filtro = "Bases|*.mdb";
    d.NombreArchivo = "/datos/vieja.mdb";
    guion->RespondeTexto(QStringLiteral("/datos/nueva.mdb"));
    // The file dialog asks through the same seam. A text answer replaces NombreArchivo and clears
    // Cancelado.
    d.MuestraAbrir();
    EXPECT_FALSE(d.Cancelado);
    EXPECT_EQ(d.NombreArchivo, "/datos/nueva.mdb");
    guion->RespondeTexto(std::nullopt);
    // A cancelled answer sets Cancelado and also empties NombreArchivo, so the old name does not
    // survive.
    d.MuestraAbrir();
    EXPECT_TRUE(d.Cancelado);
    EXPECT_EQ(d.NombreArchivo, "");
    const auto& p = guion->preguntas();
    // There are four questions: the two dates and the two file dialogs. The first file question
    // carries the title, the filter, and the folder of the earlier file name (not its full path)
    // as the default.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[2].texto, "Abrir base");
    EXPECT_EQ(p[2].filtro, "Bases|*.mdb");
    EXPECT_EQ(p[2].porDefecto, "/datos");
}

TEST(Impresion, KeepsTheProgramFolder) {
    // The folder set on Impre() is still there on the next call, and DlgArchivo() gives the same
    // instance each time.
    Impre().CarpetaAplicacion = "/opt/kv/";
    EXPECT_EQ(Impre().CarpetaAplicacion, "/opt/kv/");
    EXPECT_EQ(&DlgArchivo(), &DlgArchivo());
}

}  // namespace
}  // namespace kv
