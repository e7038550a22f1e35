// The field list and the statements built from it, the TOP rewrite, the yes/no reading.
#include "data/db_dll.h"
#include "startup/modglobal_sentencias.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace kv::ModGlobal {

namespace {

// AgregaCampo appends to the global gCampos, so it is cleared after each test, and the data
// objects are reset on both sides.
class Sentencias : public ::testing::Test {
protected:
    void SetUp() override { ReiniciaObjetosDB(); }
    void TearDown() override {
        ReiniciaObjetosDB();
        gCampos.clear();
    }
};

}  // namespace

// The third argument picks the literal: "'" quotes the value and doubles its apostrophes, "@"
// swaps the decimal comma for a point, and "" keeps the text. Any case of null becomes an unquoted
// Null.
TEST_F(Sentencias, AgregaCampoGuardaLiterales) {
    AgregaCampo(QStringLiteral("NOMBRE"), QStringLiteral("O'Brien"), QStringLiteral("'"), true);
    AgregaCampo(QStringLiteral("IMPORTE"), QStringLiteral("12,5"), QStringLiteral("@"), false);
    AgregaCampo(QStringLiteral("FECHA"), QStringLiteral("nUlL"), QStringLiteral("'"), false);
    AgregaCampo(QStringLiteral("N"), QStringLiteral("7"), QStringLiteral(""), false);
    const std::vector<CampoSQL> esperado{{"NOMBRE", "'O''Brien'"}, {"IMPORTE", "12.5"}, {"FECHA", "Null"}, {"N", "7"}};
    EXPECT_EQ(gCampos, esperado);
    // "nuevo" starts the list again.
    AgregaCampo(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("'"), true);
    // True as the last argument starts the list over.
    EXPECT_EQ(gCampos, (std::vector<CampoSQL>{{"A", "'1'"}}));
    // An emptied list starts again instead of failing.
    gCampos.clear();
    // Adding to an emptied list works like starting a new one.
    AgregaCampo(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("'"), false);
    EXPECT_EQ(gCampos, (std::vector<CampoSQL>{{"B", "'2'"}}));
}

// A condition without where gets " WHERE " put in front of it; each statement is appended to lista
// followed by an empty string.
TEST_F(Sentencias, ArmaSentenciaUpdateEInsert) {
    std::vector<CampoSQL> campos{{"A", "'x'"}, {"B", "2"}};
    QStringList lista{QStringLiteral("previa")};
    QString condicion = QStringLiteral("ID = 1");
    ArmaSentencia(campos, lista, QStringLiteral("T"), true, condicion, true);
    EXPECT_EQ(condicion, QStringLiteral(" WHERE ID = 1"));
    EXPECT_EQ(lista, (QStringList{"previa", "UPDATE T SET A = 'x',B = 2  WHERE ID = 1", ""}));
    // With the last argument true the field list survives; with false it becomes one empty pair.
    EXPECT_EQ(campos.size(), 2u);  // kept

    condicion = QStringLiteral("where ID = 2");
    ArmaSentencia(campos, lista, QStringLiteral("T"), true, condicion, false);
    // A condition that already starts with a lowercase where is kept as written, so a single blank
    // comes before it.
    EXPECT_EQ(lista.at(3), QStringLiteral("UPDATE T SET A = 'x',B = 2 where ID = 2"));
    EXPECT_EQ(campos, std::vector<CampoSQL>(1));  // one empty pair

    campos = {{"A", "'x'"}, {"B", "Null"}};
    QString nada;
    // An update flag of false builds an INSERT; the list has grown to previa plus three
    // statement-and-blank pairs, seven entries in all.
    ArmaSentencia(campos, lista, QStringLiteral("Control_Acceso"), false, nada, false);
    EXPECT_EQ(lista.size(), 7);
    EXPECT_EQ(lista.at(5), QStringLiteral("INSERT INTO Control_Acceso (A,B) VALUES ('x',Null)"));
    EXPECT_EQ(lista.at(6), QString());
}

TEST_F(Sentencias, ArmaInsert) {
    std::vector<CampoSQL> campos{{"TC", "'FC'"}, {"N", "1"}};
    QString s = QStringLiteral("INSERT INTO X ");
    // Names and values are added in order after the given prefix; true as the last argument
    // empties the field list.
    ArmaInsert(s, campos, false);
    EXPECT_EQ(s, QStringLiteral("INSERT INTO X (TC,N) VALUES ('FC',1)"));
    EXPECT_EQ(campos.size(), 2u);
    ArmaInsert(s, campos, true);
    EXPECT_TRUE(campos.empty());
}

TEST_F(Sentencias, AdaptaTop) {
    const QString acceso = QStringLiteral("Select TOP 1 * from Control_Acceso  with(nolock) ");
    // Without an Oracle provider in the connection string, the text is returned unchanged.
    EXPECT_EQ(AdaptaTop(acceso), acceso);
    EXPECT_EQ(AdaptaTop(QStringLiteral("len")), QStringLiteral("len"));
    gDB().gCnn.ConnectionString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORA;");
    // With that provider, TOP 1 is removed and a ROWNUM limit is appended at the very end, after
    // the table hint. The whole word len in any case becomes LENGTH, while a TOP other than 1
    // throws ErrorVB.
    EXPECT_EQ(AdaptaTop(acceso), QStringLiteral("Select  *  from Control_Acceso  with(nolock)  WHERE ROWNUM <=  1 "));
    EXPECT_EQ(AdaptaTop(QStringLiteral("len")), QStringLiteral("LENGTH"));
    EXPECT_EQ(AdaptaTop(QStringLiteral("LEN")), QStringLiteral("LENGTH"));
    EXPECT_EQ(AdaptaTop(QStringLiteral("ltrim")), QStringLiteral("ltrim"));
    EXPECT_EQ(AdaptaTop(QStringLiteral("SELECT A FROM B")), QStringLiteral("SELECT A FROM B"));
    EXPECT_THROW(AdaptaTop(QStringLiteral("SELECT TOP 5 A FROM B")), ErrorVB);
}

// Empty text gives false whatever the default and is rewritten to "0". Recognised words decide,
// anything else returns the default, and surrounding blanks make a word unrecognised.
TEST(ConvierteBooleano, Tabla) {
    struct Caso {
        const char* texto;
        bool porDefecto, resultado;
    };
    for (const Caso& c : {Caso{"", true, false}, Caso{"", false, false}, Caso{"s", false, true},
                          Caso{"Verdadero", false, true}, Caso{"-1", false, true}, Caso{"quizas", false, false},
                          Caso{"quizas", true, true}, Caso{"falso", true, false}, Caso{"n", true, false},
                          Caso{" NO", true, true}, Caso{"SI ", false, false}}) {
        QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(ConvierteBooleano(t, c.porDefecto), c.resultado) << c.texto << c.porDefecto;
        if (!*c.texto) {
            EXPECT_EQ(t, QStringLiteral("0"));
        }
    }
}

TEST(Formatos, FechaYHora) {
    const QDateTime t(QDate(2026, 3, 7), QTime(9, 5, 30));
    // Day, month and two-digit year, then hours and minutes; the seconds are dropped.
    EXPECT_EQ(t.toString(FormatoFechaHora()), QStringLiteral("07/03/26 09:05"));
    EXPECT_EQ(t.toString(FormatoFecha()), QStringLiteral("07/03/26"));
    EXPECT_EQ(t.toString(FormatoHora()), QStringLiteral("09:05"));
}

}  // namespace kv::ModGlobal
