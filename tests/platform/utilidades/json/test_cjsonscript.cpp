/*
 * Runs JSON scripts through cJSONScript and checks the text they produce, with a DialogosGuion
 * standing in for the dialogs: answers are queued on it beforehand and every box the script opens
 * is recorded in preguntas(). A script is an array or object whose items are evaluated in order
 * and their outputs joined; commands cover variables, comparisons, switches, dialogs, and unknown
 * names written back as placeholders. Reader errors show a parser box and run nothing, while
 * misuse of a command raises ErrorVB. The nesting limit and the variables belong to the evaluator
 * object and outlast each Eval call.
 */
#include "platform/basic/error_vb.h"
#include "platform/dialogos/dialogos_guion.h"
#include "platform/utilidades/json/cjsonscript.h"

#include <gtest/gtest.h>

using kv::DialogosGuion;

namespace {

class Guion : public ::testing::Test {
protected:
    QString Eval(const char* script) { return evaluador.Eval(QString::fromUtf8(script)); }

    DialogosGuion dialogos;
    // Members are built in declaration order, so dialogos exists before evaluador is given it.
    kv::cJSONScript evaluador{dialogos};
};

// A chain of `niveles` nested commands: each level an "if" whose true branch is the next,
// the deepest a "return".
QString Anidado(int niveles) {
    // The innermost level is the return; each round wraps it in one more if.
    QString s = QStringLiteral(R"({"return":"fondo"})");
    for (int i = 1; i < niveles; ++i)
        s = QStringLiteral(R"({"if":{"value1":"a","value2":"A","type":"eq","true":%1}})").arg(s);
    return QLatin1Char('[') + s + QLatin1Char(']');
}

TEST_F(Guion, ComandosYSusSalidas) {
    struct Caso {
        const char* script;
        const char* salida;
    };
    const Caso casos[] = {
        {R"(["a", null, "b"])", "anullb"},
        {R"([true, 5, 1.25, [1, "x"]])", "true51.251x"},
        {R"([{"set":{"name":"x","value":"hola"}}, {"get":{"name":"x"}}])", "hola"},
        {R"([{"set":{"name":"x","value":{"return":"valor"}}}, "<", {"get":{"name":"x"}}, ">"])", "<valor>"},
        // a name never set is created empty, and a later get finds it empty too
        {R"([{"get":{"name":"y","default":"d1"}}, {"get":{"name":"y","default":"d2"}}])", "d1d2"},
        // names are compared as text: a number in set is found by get, also as text
        {R"([{"set":{"name":5,"value":"cinco"}}, {"get":{"name":5}}, {"get":{"name":"5"}}])", "cincocinco"},
        {R"([{"return":"literal"}, {"RETURN":"dos"}])", "literaldos"},
        {R"({"return":"raiz objeto"})", "raiz objeto"},
        {R"([{"switch":{"default":"otro","case":"B","items":[{"case":"a","return":"uno"},)"
         R"({"case":"b","return":"dos"},{"case":"B","return":"tres"}]}}])", "dos"},
        {R"([{"switch":{"default":{"return":"ninguno"},"case":"z","items":[{"case":"a","return":"uno"}]}}])",
         "ninguno"},
        {R"([{"switch":{"case":1,"items":[{"case":1,"return":{"return":"numero"}}]}}])", "numero"},
        {R"([{"foo":{"a":1.5,"b":"x","c":true}}])", "<%FOO(1.5,x,True)%>"},
        {R"([{"Bar":"zz"}])", "<%BAR(zz)%>"},
        // each unknown command shows only its own arguments
        {R"([{"foo":{"a":1},"bar":"zz"}])", "<%FOO(1)%><%BAR(zz)%>"},
        {R"([{"set":{"name":"n","value":"1"},"get":{"name":"n"},"return":"!"}])", "1!"},
    };
    // One evaluator runs all the cases, so a variable set in an earlier case is still there in a
    // later one.
    for (const Caso& c : casos) EXPECT_EQ(Eval(c.script), QString::fromUtf8(c.salida)) << c.script;
    // No case opens a dialog, so nothing was recorded.
    EXPECT_TRUE(dialogos.preguntas().empty());
}

TEST_F(Guion, IfComparaTextos) {
    struct Caso {
        const char* v1;
        const char* v2;
        const char* tipo;
        bool cumple;
    };
    // Values compare as text, not numbers: "10" gt "9" fails because '1' sorts before '9'; both
    // the values and the type name ignore case.
    const Caso casos[] = {
        {"10", "9", "gt", false},  {"10", "9", "lt", true},   {"abc", "ABC", "eq", true},
        {"abc", "ABC", "EQ", true}, {"abc", "ABC", "gte", true}, {"ABC", "abc", "gte", false},
        {"b", "b", "lte", true},   {"b", "a", "lte", false},  {"a", "a", "ne", false},
    };
    for (const Caso& c : casos) {
        const QString script =
            QStringLiteral(R"([{"if":{"value1":"%1","value2":"%2","type":"%3","true":"T","false":"F"}}])")
                .arg(QString::fromUtf8(c.v1), QString::fromUtf8(c.v2), QString::fromUtf8(c.tipo));
        EXPECT_EQ(evaluador.Eval(script), c.cumple ? QStringLiteral("T") : QStringLiteral("F")) << script.toStdString();
    }
}

TEST_F(Guion, PreguntasPorElDialogo) {
    // Answers are taken in order by the two input boxes; the nullopt answer makes the second input
    // write nothing, giving the empty text between the slashes.
    dialogos.RespondeTexto(QStringLiteral("Juan"));
    dialogos.RespondeTexto(std::nullopt);
    EXPECT_EQ(Eval(R"(["Hola ", {"input":{"prompt":"Nombre","title":"Alta","default":{"get":{"name":"v"}}}},
                       {"alert":{"message":["Aviso ", 1],"title":"T"}},
                       "/", {"input":{"prompt":"Otra"}}, "/"])"),
              QStringLiteral("Hola Juan//"));
    const auto& p = dialogos.preguntas();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].clase, DialogosGuion::Clase::InputBox);
    EXPECT_EQ(p[0].texto, QStringLiteral("Nombre"));
    EXPECT_EQ(p[0].titulo, QStringLiteral("Alta"));
    // The default came from a get of v, which was never set, so it is empty.
    EXPECT_EQ(p[0].porDefecto, QString());
    EXPECT_EQ(p[1].clase, DialogosGuion::Clase::MsgBox);
    // The message array is joined like any output, so 1 becomes "1".
    EXPECT_EQ(p[1].texto, QStringLiteral("Aviso 1"));
    EXPECT_EQ(p[1].titulo, QStringLiteral("T"));
    EXPECT_EQ(p[1].estilo, kv::estilo::Information);
    EXPECT_EQ(p[2].texto, QStringLiteral("Otra"));
}

TEST_F(Guion, ErrorDeLecturaNoEjecutaNada) {
    // An unclosed array is refused by the reader, so the input box never opens and only the parser
    // box is recorded.
    EXPECT_EQ(Eval(R"([{"input":{"prompt":"x"}})"), QString());
    EXPECT_EQ(Eval("sin guion"), QString());
    const auto& p = dialogos.preguntas();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].clase, DialogosGuion::Clase::MsgBox);
    EXPECT_EQ(p[0].texto, QStringLiteral("Missing ']': put\":{\"prompt\":\"x\"}}\r\n"));
    EXPECT_EQ(p[0].titulo, QStringLiteral("Parser Error"));
    EXPECT_EQ(p[0].estilo, kv::estilo::Exclamation);
    EXPECT_EQ(p[1].texto, QStringLiteral("Invalid JSON"));
}

TEST_F(Guion, AnidamientoHasta41Niveles) {
    // Up to 41 levels runs; one more returns the error as text instead of raising.
    EXPECT_EQ(evaluador.Eval(Anidado(41)), QStringLiteral("fondo"));
    EXPECT_EQ(evaluador.Eval(Anidado(42)), QStringLiteral("ERROR: Nesting level exceeded."));
    // nested arrays count as levels too: the text inside 41 arrays is the 42nd
    const QString listas40 = QString(40, u'[') + QStringLiteral("\"x\"") + QString(40, u']');
    const QString listas41 = QString(41, u'[') + QStringLiteral("\"x\"") + QString(41, u']');
    EXPECT_EQ(evaluador.Eval(QLatin1Char('[') + listas40 + QLatin1Char(']')), QStringLiteral("x"));
    EXPECT_EQ(evaluador.Eval(QLatin1Char('[') + listas41 + QLatin1Char(']')),
              QStringLiteral("ERROR: Nesting level exceeded."));
}

// A script nested past what the reader takes is refused before anything runs, with the
// reader's error in the parser box.
TEST_F(Guion, GuionDemasiadoAnidadoNoSeLee) {
    // This depth is refused while reading, against the reader's 128-level limit, so the result is
    // empty and the box holds the reader's error.
    EXPECT_EQ(evaluador.Eval(QString(10000, u'[') + QString(10000, u']')), QString());
    const auto& p = dialogos.preguntas();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0].titulo, QStringLiteral("Parser Error"));
    EXPECT_TRUE(p[0].texto.startsWith(QStringLiteral("Nesting deeper than 128 levels")));
}

TEST_F(Guion, ComandoSinObjetoEsError424YNoGastaNiveles) {
    // an error deep inside a script leaves the nesting limit as it was
    QString fallido = QStringLiteral(R"({"set":5})");
    // The bad set sits under ten ifs, so the error is raised ten levels down.
    for (int i = 0; i < 10; ++i) fallido = QStringLiteral(R"({"if":{"value1":%1}})").arg(fallido);
    for (int vez = 0; vez < 3; ++vez) {
        try {
            evaluador.Eval(QLatin1Char('[') + fallido + QLatin1Char(']'));
            ADD_FAILURE() << "no error";
        } catch (const kv::ErrorVB& e) {
            EXPECT_EQ(e.Number, 424);
        }
    }
    // After three failed runs the full 41 levels still work, so levels taken before an error are
    // given back.
    EXPECT_EQ(evaluador.Eval(Anidado(41)), QStringLiteral("fondo"));
    EXPECT_THROW(Eval(R"([{"return":true}])"), kv::ErrorVB);
    EXPECT_THROW(Eval(R"([{"alert":null}])"), kv::ErrorVB);
    // The failing alert raised before opening any box.
    EXPECT_TRUE(dialogos.preguntas().empty());
}

TEST_F(Guion, LasVariablesDuranLoQueElObjeto) {
    Eval(R"([{"set":{"name":"x","value":"1"}}])");
    Eval(R"([{"set":{"name":"x","value":"2"}}])");
    EXPECT_EQ(Eval(R"([{"get":{"name":"x"}}])"), QStringLiteral("2"));
    // A second evaluator sharing the same dialogs does not see x, so the default is returned.
    kv::cJSONScript otro(dialogos);
    EXPECT_EQ(otro.Eval(QStringLiteral(R"([{"get":{"name":"x","default":"nada"}}])")), QStringLiteral("nada"));
}

}  // namespace
