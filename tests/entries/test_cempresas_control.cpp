// The company comparison run headless on two real company files: the accounts and entries
// DEMO2 lacks, their copies, the copy failures and the fiscal-year check.
#include "entries/base_empresas.h"

#include <QFile>

namespace kv::prueba {
namespace {

// A comma regional setting, handed to the control and to ValidaEstadoPeriodoActual; amounts in the
// entry reports come out as "121,5".
const Regional kComa(QLatin1Char(','));
// Separators of the entry report: each block opens with the 64-dash line, and the 63-dash line
// divides the header from the lines.
const QString kGuiones64 = QString(64, QLatin1Char('-'));
const QString kGuiones63 = QString(63, QLatin1Char('-'));
// Frames each copy failure in the report: this line, then the name of the refused account or
// entry, then this line again.
const QString kBanner = QStringLiteral("********* error *************");

// Base() holds the origin (DEMO) and Base2() the destination (DEMO2). Accounts added only to
// Base() are reported missing from DEMO2, and copies land in Base2().
class ComparacionTest : public ConDosEmpresas {
protected:
    // Builds a new ComparacionEmpresas on every call, so `control` and its Informes() always
    // belong to the last run. DEMO2 is the destination and DEMO the origin. Period "2" and month
    // "0" are the defaults, and "0" puts no month filter on the entries query. The `insertar`
    // lambda answers whether the run may copy what it finds.
    ComparacionEmpresas::Fin Corre(bool asientos, bool insertar, const QString& base = QStringLiteral("DEMO2"),
                                   const QString& periodo = QStringLiteral("2"), const QString& mes = QStringLiteral("0")) {
        // The inputs, in order: driver, destination company, origin company, period, month, the
        // callback asked before copying, and where a copy writes the current period.
        control = std::make_unique<ComparacionEmpresas>(
            EntradasComparacion{QStringLiteral("SQLITE"), base, QStringLiteral("DEMO"), periodo, mes,
                                [insertar] { return insertar; }, &periodoActual},
            ServiciosControl{gDB(), kComa, *guion, avance, carpeta.ruta(), [this](const ErrorVB& e) {
                                     // Keeps each fiscal-year error's description for the case to
                                     // inspect, and gives the control the same answer, 3, every
                                     // time.
                                     erroresEjercicio << e.Description;
                                     return 3;
                                 }});
        // `asientos` picks the entries comparison, otherwise the accounts one; either returns how
        // the run ended.
        return asientos ? control->ComparaAsientos() : control->ComparaCuentas();
    }
    QStringList Lineas(const QString& nombre) const { return LineasInforme(nombre); }
    qint16 periodoActual = 0;  // the caller's current fiscal year
    // Joins title and text with "|" for each recorded question, so one list comparison checks
    // both.
    QStringList Preguntas() const {
        QStringList r;
        for (const auto& p : guion->preguntas()) r << p.titulo + "|" + p.texto;
        return r;
    }
    // Both companies get 1101. Only the origin gets 4101 and 4102, so DEMO2 lacks two accounts,
    // and only 4101 has an extra-data row. The apostrophe in the second name puts quoting through
    // the report and the copy.
    void DosCuentasFaltantes() {
        for (const QString& base : {Base(), Base2()}) Cuenta(base, "1101", "Caja");
        Cuenta(Base(), "4101", "Ventas");
        Cuenta(Base(), "4102", "Ventas O'Higgins");
        Adicional(Base(), "4101");
    }

    // Records every status message in order, the closing empty one included.
    AvanceGrabado avance;
    QStringList erroresEjercicio;
    // Kept past Corre so a case can ask the finished run for its reports.
    std::unique_ptr<ComparacionEmpresas> control;
};

using Fin = ComparacionEmpresas::Fin;

// The statement builders: the origin table is aliased ORIGEN and the destination is reached
// through a four-part [server].[db].dbo name. A month of "0", empty or not a number adds no
// MES_OPERATIVO filter, and an empty period becomes 0.
TEST(SentenciasComparacion, ElOrigenLlevaAliasYElMesRestringe) {
    // Compared literally, double blanks included: any change in the builder's spacing shows up
    // here.
    EXPECT_EQ(ComparacionEmpresas::SentenciaCuentas("SRV", "DB2"),
              "SELECT  * FROM MA_CUENTAS ORIGEN  WHERE not exists(Select * from [SRV].[DB2].dbo.MA_CUENTAS  where "
              "CODIGO = ORIGEN.CODIGO )");
    // The NOT EXISTS tail every case shares: an entry counts as present in the destination when
    // type, period, month and entry number all match.
    const QString cola = " and not exists(Select * from [SRV].[DB2].dbo.vt_asientos_saldo  where Tipo_Reg = "
                         "ORIGEN.Tipo_Reg and Periodo = ORIGEN.periodo and  Mes_Operativo = ORIGEN.Mes_Operativo and "
                         "[numero asiento] = ORIGEN.[numero asiento]) ";
    const QString origen = "FROM VT_ASIENTOS_SALDO ORIGEN WHERE ";
    // For example {"2", "3"} must yield "(MES_OPERATIVO = 3) AND PERIODO =  2", while {"", "11"}
    // keeps the month and turns the period into 0.
    struct Caso { QString periodo, mes, donde; } casos[] = {
        {"2", "0", origen + "PERIODO =  2" + cola},     {"2", "", origen + "PERIODO =  2" + cola},
        {"2", "x", origen + "PERIODO =  2" + cola},     {"2", "3", origen + "(MES_OPERATIVO = 3) AND PERIODO =  2" + cola},
        {"", "11", origen + "(MES_OPERATIVO = 11) AND PERIODO =  0" + cola},
    };
    // Only the FROM/WHERE part is checked, through contains(); the select list is left free.
    for (const Caso& c : casos)
        EXPECT_TRUE(ComparacionEmpresas::SentenciaFaltantes("SRV", "DB2", c.periodo, c.mes).contains(c.donde))
            << c.mes.toStdString();
}

// Typed names go in between brackets; one that could close them, or hold anything but
// letters, digits, blanks and the signs of a name, is refused.
TEST(SentenciasComparacion, NombresDeDestino) {
    EXPECT_EQ(ComparacionEmpresas::Identificador("MI EMPRESA"), "[MI EMPRESA]");
    // A closing bracket inside the name is doubled, so "A]B" becomes "[A]]B]" and cannot end the
    // identifier.
    EXPECT_EQ(ComparacionEmpresas::Identificador("A]B"), "[A]]B]");
    // With `servidor` set, a backslash and dots are accepted (an instance or an address); without
    // it "SRV01\\SQL" and "A.B" are refused. Empty and blank-only names fail either way. A quote,
    // a semicolon or a bracket is refused even though Identificador could escape the bracket.
    struct Caso { const char* nombre; bool servidor, valido; } casos[] = {
        {"DEMO2", false, true},         {"MI EMPRESA", false, true},   {"EMPRESA-2024", false, true},
        {"Compañía_1$#@", false, true}, {"SRV01\\SQLEXPRESS", true, true}, {"192.168.0.10", true, true},
        {"SRV01\\SQL", false, false}, {"A.B", false, false},          {"", false, false},
        {"   ", true, false},           {"A]B", false, false},          {"X'Y", false, false},
        {"X;Y", true, false},           {"X.dbo.MA_CUENTAS WHERE 1=0); DELETE FROM MA_CUENTAS; --", false, false},
    };
    // Names go in as UTF-8, so "ñ" reaches the check as a letter.
    for (const Caso& c : casos)
        EXPECT_EQ(ComparacionEmpresas::NombreValido(QString::fromUtf8(c.nombre), c.servidor), c.valido) << c.nombre;
}

// Without insertion nothing is asked and DEMO2 keeps its single account. The report is the title
// plus one "code-description" line per missing account.
TEST_F(ComparacionTest, CuentasFaltantesSeListanSinCopiar) {
    DosCuentasFaltantes();
    EXPECT_EQ(Corre(false, false), Fin::Terminada);
    EXPECT_EQ(Lee(ComparacionEmpresas::NombreInforme),
              "Los REGISTROS mostrados a continuacion, no existen en la base SQLITE/DEMO2\r\n4101-Ventas\r\n"
              "4102-Ventas O'Higgins\r\n");
    // An accounts run gives only the main report, not the summary.
    EXPECT_EQ(control->Informes(), QStringList{carpeta.archivo(ComparacionEmpresas::NombreInforme)});
    EXPECT_TRUE(guion->preguntas().empty());
    EXPECT_EQ(Cuantos(Base2(), "SELECT COUNT(*) FROM MA_CUENTAS"), 1);
    // The opening message comes first, then "Procesando... i de n" before each account, counting
    // from 0. The empty message at the end clears the status.
    EXPECT_EQ(avance.mensajes, (QStringList{"Procesando Datos... Por Favor Espere...", "Procesando... 0 de 2",
                                            "Procesando... 1 de 2", ""}));
}

// Yes to the confirmation copies both accounts and carries 4101's extra-data row into
// MA_CUENTASADIC.
TEST_F(ComparacionTest, CuentasSeCopianConSusDatosAdicionales) {
    DosCuentasFaltantes();
    guion->Responde(respuesta::Yes);
    EXPECT_EQ(Corre(false, true), Fin::Terminada);
    // The confirmation is the only question, and it names the origin DEMO and the destination
    // DEMO2.
    EXPECT_EQ(Preguntas(), QStringList{"Atención|Esta seguro que desea insertar los datos nuevos, desde la base DEMO "
                                       "en la base de datos DEMO2"});
    EXPECT_EQ(ConsultaEnBase(Base2(), "SELECT CODIGO || '=' || DESCRIPCION FROM MA_CUENTAS ORDER BY 1"),
              (QStringList{"1101=Caja", "4101=Ventas", "4102=Ventas O'Higgins"}));
    EXPECT_EQ(ConsultaEnBase(Base2(), "SELECT CODIGO FROM MA_CUENTASADIC"), QStringList{"4101"});
    // A second run finds nothing missing: only the title.
    EXPECT_EQ(Corre(false, false), Fin::Terminada);
    EXPECT_EQ(Lineas(ComparacionEmpresas::NombreInforme).size(), 1);
}

// No to the confirmation ends the run as Desistida. The earlier report must be left unchanged, so
// the file is not opened for writing before the answer.
TEST_F(ComparacionTest, ResponderNoNoTocaElInformeAnterior) {
    DosCuentasFaltantes();
    // A report from an earlier run, whose content the refused run must leave as it is.
    QFile f(carpeta.archivo(ComparacionEmpresas::NombreInforme));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("anterior");
    f.close();
    guion->Responde(respuesta::No);
    EXPECT_EQ(Corre(false, true), Fin::Desistida);
    EXPECT_EQ(Lee(ComparacionEmpresas::NombreInforme), "anterior");
    EXPECT_EQ(Cuantos(Base2(), "SELECT COUNT(*) FROM MA_CUENTAS"), 1);
}

// A copy refused by DESTINO: the error block, then No goes on with the next account and Yes
// ends the run at once with what was written kept.
TEST_F(ComparacionTest, CopiaFallidaPreguntaSiCancelar) {
    DosCuentasFaltantes();
    // DEMO2 refuses account 4101 only, so 4102 shows whether the run goes on after the failure.
    EjecutaEnBase(Base2(), "CREATE TRIGGER rechaza BEFORE INSERT ON MA_CUENTAS WHEN NEW.CODIGO = '4101' "
                           "BEGIN SELECT RAISE(ABORT, 'cuenta rechazada'); END;");
    // Each pass answers the error box differently: No to go on, Yes to cancel.
    for (int respuestaError : {respuesta::No, respuesta::Yes}) {
        SCOPED_TRACE(respuestaError);
        guion->Olvida();
        avance.mensajes.clear();
        // Both passes start with DEMO2 holding only 1101; the trigger stays.
        EjecutaEnBase(Base2(), "DELETE FROM MA_CUENTAS WHERE CODIGO <> '1101'");
        // Answers are queued in order: first the copy confirmation, then the error box.
        guion->Responde(respuesta::Yes);
        guion->Responde(respuestaError);
        const bool sigue = respuestaError == respuesta::No;
        EXPECT_EQ(Corre(false, true), sigue ? Fin::Terminada : Fin::Cancelada);
        ASSERT_EQ(guion->preguntas().size(), 2u);
        EXPECT_EQ(guion->preguntas()[1].titulo, QStringLiteral("Error Detectado"));
        EXPECT_TRUE(guion->preguntas()[1].texto.startsWith("Se ha detectado un error:"));
        EXPECT_TRUE(guion->preguntas()[1].texto.contains("cuenta rechazada"));
        EXPECT_TRUE(guion->preguntas()[1].texto.endsWith("\r\nCancelar proceso?"));
        // The refused account is still listed, followed by its banner block. 4102 appears only
        // when the run went on.
        QStringList esperadas{"Los REGISTROS mostrados a continuacion, no existen en la base SQLITE/DEMO2",
                              "4101-Ventas", kBanner, " Cuenta: 4101-Ventas", kBanner};
        if (sigue) esperadas << "4102-Ventas O'Higgins";
        EXPECT_EQ(Lineas(ComparacionEmpresas::NombreInforme), esperadas);
        // 1101 plus 4102 when going on (2), otherwise 1101 alone.
        EXPECT_EQ(Cuantos(Base2(), "SELECT COUNT(*) FROM MA_CUENTAS"), sigue ? 2 : 1);
        // No extra data arrives: 4101's insert failed and 4102 has no extra-data row.
        EXPECT_EQ(Cuantos(Base2(), "SELECT COUNT(*) FROM MA_CUENTASADIC"), 0);
        // A cancelled run keeps its last status text.
        EXPECT_EQ(avance.mensajes.last(), sigue ? QString() : QStringLiteral("Procesando... 0 de 2"));
    }
}

TEST_F(ComparacionTest, DestinoInexistenteTerminaSinInformeEngañoso) {
    DosCuentasFaltantes();
    guion->Responde(respuesta::Abort);  // the data layer's dialog
    // A destination that does not exist ends as SinComparacion. The single question is the data
    // layer's, naming the company, and the status line is cleared.
    EXPECT_EQ(Corre(false, false, QStringLiteral("NOEXISTE")), Fin::SinComparacion);
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_TRUE(guion->preguntas()[0].texto.contains("NOEXISTE"));
    EXPECT_EQ(avance.mensajes.last(), QString());
}

// A comparison that could not be read gives back the reports of the last one that was, both.
TEST_F(ComparacionTest, SinComparacionVuelvenLosInformesAnteriores) {
    // A first run that succeeds writes both the report and the summary; their lines are kept to
    // compare after the failed run.
    DosCuentasFaltantes();
    ASSERT_EQ(Corre(true, false), Fin::Terminada);
    const QStringList informe = Lineas(ComparacionEmpresas::NombreInforme),
                      resumen = Lineas(ComparacionEmpresas::NombreResumen);
    ASSERT_FALSE(informe.isEmpty());
    guion->Responde(respuesta::Abort);
    // The failing run must leave both files with exactly the lines of the successful one.
    EXPECT_EQ(Corre(true, false, QStringLiteral("NOEXISTE")), Fin::SinComparacion);
    EXPECT_EQ(Lineas(ComparacionEmpresas::NombreInforme), informe);
    EXPECT_EQ(Lineas(ComparacionEmpresas::NombreResumen), resumen);
}

// A name that would end the four-part name and go on as SQL never reaches a statement: the run
// stops before any question, report or write, and says why.
TEST_F(ComparacionTest, NombreQueInyectaSqlSeRechaza) {
    // Each name is refused before the queued Yes is used, so exactly one question is asked. The
    // origin's account count is unchanged and no report file appears.
    DosCuentasFaltantes();
    // The origin's count before the runs, to prove no statement such as the embedded DELETE ran.
    const int cuentas = Cuantos(Base(), "SELECT COUNT(*) FROM MA_CUENTAS");
    const char* nombres[] = {"X.dbo.MA_CUENTAS WHERE 1=0); DELETE FROM MA_CUENTAS; --",
                             "DEMO2.dbo.MA_CUENTAS WHERE 1=0); DELETE FROM MA_CUENTAS; --"};
    for (const char* nombre : nombres) {
        // Both comparisons validate the name; neither may get as far as building SQL.
        for (bool asientos : {false, true}) {
            SCOPED_TRACE(nombre);
            guion->Olvida();
            guion->Responde(respuesta::Yes);
            EXPECT_EQ(Corre(asientos, true, QString::fromLatin1(nombre)), Fin::NombreInvalido);
            EXPECT_EQ(Cuantos(Base(), "SELECT COUNT(*) FROM MA_CUENTAS"), cuentas);
            ASSERT_EQ(guion->preguntas().size(), 1u);
            EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Aviso al usuario"));
            // Only the start is fixed: the quoted name and a CRLF; the explanation after it is
            // free.
            EXPECT_TRUE(guion->preguntas()[0].texto.startsWith(
                QStringLiteral("El nombre de la base de datos de destino no es válido: \"") + nombre + "\"\r\n"));
            // This relies on no earlier run in this case having written the report.
            EXPECT_FALSE(QFile::exists(carpeta.archivo(ComparacionEmpresas::NombreInforme)));
        }
    }
}

// A company whose name has a blank or a hyphen is reached, compared and copied into.
TEST_F(ComparacionTest, NombresConBlancoOGuion) {
    // Each destination is a fresh empty company created in the folder with only 1101, so the copy
    // must add 4101 and 4102 and 4101's extra data.
    DosCuentasFaltantes();
    for (const QString& nombre : {QStringLiteral("MI EMPRESA"), QStringLiteral("EMPRESA-2")}) {
        SCOPED_TRACE(nombre.toStdString());
        const QString base = CreaBaseVacia(carpeta.ruta(), nombre);
        Cuenta(base, "1101", "Caja");
        guion->Olvida();
        guion->Responde(respuesta::Yes);
        EXPECT_EQ(Corre(false, true, nombre), Fin::Terminada);
        EXPECT_EQ(ConsultaEnBase(base, "SELECT CODIGO FROM MA_CUENTAS ORDER BY 1"),
                  (QStringList{"1101", "4101", "4102"}));
        EXPECT_EQ(ConsultaEnBase(base, "SELECT CODIGO FROM MA_CUENTASADIC"), QStringList{"4101"});
        EXPECT_EQ(Lineas(ComparacionEmpresas::NombreInforme).value(0),
                  "Los REGISTROS mostrados a continuacion, no existen en la base SQLITE/" + nombre);
        // Only the copy confirmation: reaching a destination whose name has a blank or a hyphen
        // raises no error box.
        EXPECT_EQ(guion->preguntas().size(), 1u);
    }
}

// DESTINO's tables hold the same columns in another order: each value lands in its own column.
TEST_F(ComparacionTest, CopiaPorNombreDeColumna) {
    // DESTINO's two tables are recreated with the same columns in another order, so a copy that
    // matched values by position would put them in the wrong columns.
    DosCuentasFaltantes();
    EjecutaEnBase(Base2(), "DROP TABLE MA_CUENTAS; CREATE TABLE MA_CUENTAS (CONFIDENCIAL BIT NOT NULL DEFAULT 0, "
                           "MONEDA VARCHAR(2), DESCRIPCION VARCHAR(60) COLLATE NOCASE NOT NULL, MEDIODEPAGO VARCHAR(2), "
                           "IMPUTABLE BIT NOT NULL DEFAULT 1, NIVEL SMALLINT NOT NULL DEFAULT 1, "
                           "CODIGO VARCHAR(15) COLLATE NOCASE NOT NULL PRIMARY KEY, PROPIA VARCHAR(5)); "
                           "DROP TABLE MA_CUENTASADIC; CREATE TABLE MA_CUENTASADIC (RUBROBALANCE VARCHAR(10), "
                           "CODIGO VARCHAR(15) NOT NULL PRIMARY KEY, CCOSTO BIT NOT NULL DEFAULT 0)");
    Cuenta(Base2(), "1101", "Caja");
    // Distinctive values on 4101 show each one arriving in its own column.
    EjecutaEnBase(Base(), "UPDATE MA_CUENTAS SET NIVEL = 3, MONEDA = '1', MEDIODEPAGO = 'EF' WHERE CODIGO = '4101'");
    guion->Responde(respuesta::Yes);
    EXPECT_EQ(Corre(false, true), Fin::Terminada);
    EXPECT_EQ(guion->preguntas().size(), 1u);
    // PROPIA comes back null, shown as "-" through IFNULL.
    EXPECT_EQ(ConsultaEnBase(Base2(), "SELECT CODIGO || '|' || DESCRIPCION || '|' || NIVEL || '|' || MONEDA || '|' || "
                                      "MEDIODEPAGO || '|' || IFNULL(PROPIA, '-') FROM MA_CUENTAS WHERE CODIGO = '4101'"),
              QStringList{"4101|Ventas|3|1|EF|-"});
    // The extra-data row arrives with RUBROBALANCE "R", though that column now comes first in
    // DESTINO's table.
    EXPECT_EQ(ConsultaEnBase(Base2(), "SELECT CODIGO || '|' || RUBROBALANCE FROM MA_CUENTASADIC"),
              QStringList{"4101|R"});
}

// ---------------------------------------------------------------- entries

class AsientosTest : public ComparacionTest {
protected:
    // Both companies get 1101, 4101 and the two date settings set to "x" and "y". Those
    // placeholders show whether a copy rewrote the settings.
    void SetUp() override {
        ComparacionTest::SetUp();
        for (const QString& base : {Base(), Base2()}) {
            Cuenta(base, "1101", "Caja");
            Cuenta(base, "4101", "Ventas");
            EjecutaEnBase(base, "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('FECHAOPERDESDE', 'x'), "
                                "('FECHAOPERHASTA', 'y')");
        }
        // The origin has four entries: V 3-1, V 3-2, C 4-1 and V 3-3. The last has one line on
        // account 9999, which has no row in either chart.
        Asiento(Base(), "V", 3, 1, "00000001");
        Asiento(Base(), "V", 3, 2, "00000002");
        Asiento(Base(), "C", 4, 1, "00000003");
        Asiento(Base(), "V", 3, 3, "00000004", "9999");  // one line on an account not in the chart
        // Only the first line of each entry gets the concept and the recording time, and the
        // report header shows them.
        EjecutaEnBase(Base(), "UPDATE MV_ASIENTOS SET CONCEPTO = 'Venta de prueba', "
                              "FECHAHORA_GRABACION = '2024-03-15 10:20:30' WHERE SECUENCIA = 1");
        // DEMO2's entry 3-1 has the same key but other lines, and it is not listed: the comparison
        // matches on the key alone.
        Asiento(Base2(), "V", 3, 1, "00000099");  // same key, other lines: not listed
    }
    // The expected report block of one entry: header, concept, recording time in parentheses and a
    // comma, then the debit and credit lines with amounts in comma format, each followed by a
    // blank line.
    static QString Bloque(const QString& mes, const QString& nro, const QString& cpte) {
        return kGuiones64 + "\r\n Asiento: " + mes + "-" + nro + " TC: FC ,0001 " + cpte +
               " A Fecha: 15/03/2024\r\nVenta de prueba\r\n(15/03/2024 10:20:30),\r\n" + kGuiones63 +
               "\r\n1101  Caja  121,5 D\r\n\r\n4101  Ventas  121,5 H\r\n\r\n";
    }
    const QString titulo = "Los asientos mostrados a continuacion, no existen en la base SQLITE/DEMO2\r\n";
};

// Listing only: no question, DEMO2 keeps its two lines, and periodoActual stays 0.
TEST_F(AsientosTest, ListaLosAsientosQueFaltanConSusLineas) {
    EXPECT_EQ(Corre(true, false), Fin::Terminada);
    EXPECT_TRUE(guion->preguntas().empty());
    // The entry on an unknown account keeps its other line.
    const QString cuatro = kGuiones64 + "\r\n Asiento: 3-3 TC: FC ,0001 00000004 A Fecha: 15/03/2024\r\n\r\n(),\r\n" +
                           kGuiones63 + "\r\n4101  Ventas  121,5 H\r\n\r\n";
    // Entries come out in the order 3-2, 4-1, 3-3. Entry 3-3's first line, the 9999 one that held
    // the concept and time, is gone, so its header shows an empty concept and "()".
    QString esperado = titulo + Bloque("3", "2", "00000002") + Bloque("4", "1", "00000003") + cuatro;
    EXPECT_EQ(QString::fromLatin1(Lee(ComparacionEmpresas::NombreInforme)), esperado);
    // The summary has one CSV row per entry: key, voucher, date and destination.
    EXPECT_EQ(Lee(ComparacionEmpresas::NombreResumen),
              "3-2,FC ,0001 00000002 A,15/03/2024,SQLITE/DEMO2\r\n4-1,FC ,0001 00000003 A,15/03/2024,SQLITE/DEMO2\r\n"
              "3-3,FC ,0001 00000004 A,15/03/2024,SQLITE/DEMO2\r\n");
    EXPECT_EQ(control->Informes(), (QStringList{carpeta.archivo(ComparacionEmpresas::NombreInforme),
                                                carpeta.archivo(ComparacionEmpresas::NombreResumen)}));
    EXPECT_EQ(Cuantos(Base2(), "SELECT COUNT(*) FROM MV_ASIENTOS"), 2);
    EXPECT_EQ(periodoActual, 0);  // only a copy sets the current period
    // mid(1, 3) skips the opening message; the counts run from 0 of 3.
    EXPECT_EQ(avance.mensajes.mid(1, 3),
              (QStringList{"Procesando... 0 de 3", "Procesando... 1 de 3", "Procesando... 2 de 3"}));

    // Month 4 leaves only C 4-1. Period 1 has no entries, so the report is the title alone and the
    // summary is an empty file.
    EXPECT_EQ(Corre(true, false, "DEMO2", "2", "4"), Fin::Terminada);
    EXPECT_EQ(QString::fromLatin1(Lee(ComparacionEmpresas::NombreInforme)), titulo + Bloque("4", "1", "00000003"));
    EXPECT_EQ(Corre(true, false, "DEMO2", "1", "0"), Fin::Terminada);
    EXPECT_EQ(QString::fromLatin1(Lee(ComparacionEmpresas::NombreInforme)), titulo);
    EXPECT_EQ(Lee(ComparacionEmpresas::NombreResumen), QByteArray());
}

TEST_F(AsientosTest, SinLineasNoHayBloquePeroSeCopia) {
    // Account 4101 goes from the origin's chart and only V entry 2 is left. Its 4101 line drops
    // out of the listing, but the copy still takes both lines from MV_ASIENTOS.
    EjecutaEnBase(Base(), "DELETE FROM MA_CUENTAS WHERE CODIGO = '4101'; DELETE FROM MV_ASIENTOS WHERE TIPO_REG = 'V' "
                          "AND [NUMERO ASIENTO] <> 2");
    // Ejercicio takes company, period, year, closed and cancelled: period 2 is 2024 and open.
    Ejercicio(Base(), 2, 2024, 0, 0);
    guion->Responde(respuesta::Yes);
    EXPECT_EQ(Corre(true, true, "DEMO2", "2", "3"), Fin::Terminada);
    // 3-2 lost only its credit line to the join; C-4-1 is in another month.
    EXPECT_EQ(Lineas(ComparacionEmpresas::NombreResumen).size(), 1);
    EXPECT_EQ(Cuantos(Base2(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 2"), 2);
}

// Period 1 closed and cancelled, period 2 open: the copy goes ahead without a warning.
TEST_F(AsientosTest, CopiaFijaElPeriodoYLasFechasDelEjercicio) {
    Ejercicio(Base(), 1, 2023, 1, 1);
    Ejercicio(Base(), 2, 2024, 0, 0);
    guion->Responde(respuesta::Yes);
    EXPECT_EQ(Corre(true, true), Fin::Terminada);
    // The copy writes period 2 through the pointer it was given, and leaves ModGlobal::gPeriodo
    // alone.
    EXPECT_EQ(periodoActual, 2);
    EXPECT_EQ(ModGlobal::gPeriodo, 0);  // the program's is set only when its window hands it
    // DESTINO's two settings become the fiscal year's first and last day instead of "x" and "y".
    EXPECT_EQ(ConsultaEnBase(Base2(), "SELECT VALOR FROM TA_CONFIGURACION ORDER BY CLAVE"),
              (QStringList{"01/01/2024", "31/12/2024"}));
    // DEMO2's 2 lines plus the 6 lines of the three missing entries; the origin still has its own
    // 8.
    EXPECT_EQ(Cuantos(Base2(), "SELECT COUNT(*) FROM MV_ASIENTOS"), 8);
    EXPECT_EQ(ConsultaEnBase(Base(), "SELECT COUNT(*) FROM MV_ASIENTOS"), QStringList{"8"});
}

// Period 1 was not closed, so a warning follows the copy confirmation. No to it must leave
// DESTINO's lines, settings and summary as they were.
TEST_F(AsientosTest, AvisoDelEjercicioPermiteSeguirODesistir) {
    Ejercicio(Base(), 1, 2023, 0, 0);
    Ejercicio(Base(), 2, 2024, 0, 0);
    const QString aviso = "Atención|El Periodo anterior (1) no tiene realizado el cierre\r\n-Desea continuar...?";
    guion->Responde(respuesta::Yes);
    guion->Responde(respuesta::No);
    EXPECT_EQ(Corre(true, true), Fin::Desistida);
    EXPECT_EQ(Preguntas().value(1), aviso);
    EXPECT_FALSE(QFile::exists(carpeta.archivo(ComparacionEmpresas::NombreResumen)));
    EXPECT_EQ(Cuantos(Base2(), "SELECT COUNT(*) FROM MV_ASIENTOS"), 2);
    EXPECT_EQ(ConsultaEnBase(Base2(), "SELECT VALOR FROM TA_CONFIGURACION ORDER BY CLAVE"), (QStringList{"x", "y"}));

    // The second pass answers Yes to both questions and the six lines are copied.
    guion->Olvida();
    guion->Responde(respuesta::Yes);
    guion->Responde(respuesta::Yes);
    EXPECT_EQ(Corre(true, true), Fin::Terminada);
    EXPECT_EQ(Cuantos(Base2(), "SELECT COUNT(*) FROM MV_ASIENTOS"), 8);
}

TEST_F(AsientosTest, CopiaFallidaCanceladaConservaLoEscrito) {
    // DEMO2 refuses every line, so the first entry copied fails.
    EjecutaEnBase(Base2(), "CREATE TRIGGER rechaza BEFORE INSERT ON MV_ASIENTOS "
                           "BEGIN SELECT RAISE(ABORT, 'asiento rechazado'); END;");
    for (int i = 0; i < 3; ++i) guion->Responde(respuesta::Yes);  // copy, no fiscal years, cancel
    // With month 3 only 3-2 and 3-3 are listed; cancelling at the first failure ends the run
    // before 3-3.
    EXPECT_EQ(Corre(true, true, "DEMO2", "2", "3"), Fin::Cancelada);
    // The report stops after 3-2's block and its banner block; the summary keeps the one row
    // written before the failure.
    EXPECT_EQ(QString::fromLatin1(Lee(ComparacionEmpresas::NombreInforme)),
              titulo + Bloque("3", "2", "00000002") + kBanner + "\r\n Asiento: 3-2\r\n" + kBanner + "\r\n");
    EXPECT_EQ(Lineas(ComparacionEmpresas::NombreResumen).size(), 1);
    // With no fiscal years the warning starts with a bare CR, not CRLF.
    EXPECT_TRUE(Preguntas().value(1).startsWith("Atención|No se han creado Ejercicios!!!\r"));
    // Without fiscal years the check has no dates: DESTINO's settings stay.
    EXPECT_EQ(ConsultaEnBase(Base2(), "SELECT VALOR FROM TA_CONFIGURACION ORDER BY CLAVE"), (QStringList{"x", "y"}));
}

// An entry whose lines carry two dates has a comparison row for each: it is listed once in
// each report and copied once, with all its lines, without a failure.
TEST_F(AsientosTest, AsientoConDosFechasUnaSolaVez) {
    // The second line of entry 00000002 gets another date, so the grouped view gives that entry a
    // row per date.
    EjecutaEnBase(Base(), "UPDATE MV_ASIENTOS SET FECHA = '2024-03-16 00:00:00' WHERE NUMERO = '00000002' AND "
                          "SECUENCIA = 2");
    Ejercicio(Base(), 2, 2024, 0, 0);
    guion->Responde(respuesta::Yes);
    // Month 3, so 3-1 (already in DEMO2) is out. Only the confirmation is asked: the second row
    // must not trigger a duplicate-key failure.
    EXPECT_EQ(Corre(true, true, "DEMO2", "2", "3"), Fin::Terminada);
    EXPECT_EQ(Preguntas().size(), 1);
    const QStringList resumen = Lineas(ComparacionEmpresas::NombreResumen);
    EXPECT_EQ(resumen, (QStringList{"3-2,FC ,0001 00000002 A,15/03/2024,SQLITE/DEMO2",
                                    "3-3,FC ,0001 00000004 A,15/03/2024,SQLITE/DEMO2"}));
    // The header of 3-2 appears exactly once in the report.
    EXPECT_EQ(Lineas(ComparacionEmpresas::NombreInforme).count(" Asiento: 3-2 TC: FC ,0001 00000002 A Fecha: 15/03/2024"), 1);
    // Both lines of 3-2 are copied, each with its own date.
    EXPECT_EQ(ConsultaEnBase(Base2(), "SELECT [NUMERO ASIENTO] || '-' || SECUENCIA || ' ' || FECHA FROM MV_ASIENTOS "
                                      "WHERE [NUMERO ASIENTO] = 2 ORDER BY SECUENCIA"),
              (QStringList{"2-1 2024-03-15 00:00:00", "2-2 2024-03-16 00:00:00"}));
    // DEMO2's 2 lines plus two for 3-2 and two for 3-3.
    EXPECT_EQ(Cuantos(Base2(), "SELECT COUNT(*) FROM MV_ASIENTOS"), 6);
}

// DESTINO's lines table has its columns in another order, and one entry is refused half-way:
// the others land column by column, the refused one leaves no line behind.
TEST_F(AsientosTest, CopiaPorColumnaYCadaAsientoEnteroONada) {
    // MV_ASIENTOS' columns in reverse order, each paired with its type, to rebuild the table with
    // the same columns reversed.
    const QStringList columnas = ConsultaEnBase(Base2(), "SELECT name FROM pragma_table_info('MV_ASIENTOS') ORDER BY cid DESC");
    QStringList definiciones;
    for (const QString& c : columnas)
        definiciones << "[" + c + "] " + ConsultaEnBase(Base2(), "SELECT type FROM pragma_table_info('MV_ASIENTOS') WHERE name = '" + c + "'").value(0);
    // The view depends on the table, so it is dropped first. The table gets back its five-part
    // key.
    EjecutaEnBase(Base2(), "DROP VIEW VT_ASIENTOS_SALDO; DROP TABLE MV_ASIENTOS; CREATE TABLE MV_ASIENTOS (" +
                               definiciones.join(", ") + ", PRIMARY KEY (PERIODO, TIPO_REG, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA))");
    // The view the comparison reads, rebuilt over the new table: it groups by voucher and date,
    // and its amounts are zero.
    EjecutaEnBase(Base2(), "CREATE VIEW VT_ASIENTOS_SALDO AS SELECT FECHA, TC, SUCURSAL, NUMERO, LETRA, MAX(PERIODO) AS "
                           "PERIODO, MAX(TIPO_REG) AS TIPO_REG, MAX(MES_OPERATIVO) AS MES_OPERATIVO, MAX([NUMERO ASIENTO]) "
                           "AS [NUMERO ASIENTO], 0 AS DEBE, 0 AS HABER, 0 AS SALDO FROM MV_ASIENTOS GROUP BY FECHA, TC, "
                           "SUCURSAL, NUMERO, LETRA");
    // Only the second line of 00000003 is refused, so that entry's first line would stay behind if
    // entries were not copied whole.
    EjecutaEnBase(Base2(), "CREATE TRIGGER rechaza BEFORE INSERT ON MV_ASIENTOS WHEN NEW.NUMERO = '00000003' AND "
                           "NEW.SECUENCIA = 2 BEGIN SELECT RAISE(ABORT, 'linea rechazada'); END;");
    Ejercicio(Base(), 2, 2024, 0, 0);
    for (int r : {respuesta::Yes, respuesta::No}) guion->Responde(r);  // copy; go on after the failure
    EXPECT_EQ(Corre(true, true), Fin::Terminada);
    // The copy confirmation, then the error box for the refused line.
    ASSERT_EQ(Preguntas().size(), 2);
    EXPECT_TRUE(Preguntas()[1].contains("linea rechazada"));
    // Entry 00000003 leaves no line, not even the first one that was accepted.
    EXPECT_EQ(Cuantos(Base2(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO = '00000003'"), 0);
    // DESTINO lost its own entry with the table, so 3-1 is missing there too.
    EXPECT_EQ(ConsultaEnBase(Base2(), "SELECT NUMERO || '|' || SECUENCIA || '|' || CUENTA || '|' || IMPORTE || '|' || "
                                      "[DEBE-HABER] || '|' || IFNULL(CONCEPTO, '-') || '|' || FECHA FROM MV_ASIENTOS "
                                      "ORDER BY NUMERO, SECUENCIA")
                  .join('\n'),
              QStringList({"00000001|1|1101|121.5|D|Venta de prueba|2024-03-15 00:00:00",
                           "00000001|2|4101|121.5|H|-|2024-03-15 00:00:00",
                           "00000002|1|1101|121.5|D|Venta de prueba|2024-03-15 00:00:00",
                           "00000002|2|4101|121.5|H|-|2024-03-15 00:00:00",
                           "00000004|1|9999|121.5|D|Venta de prueba|2024-03-15 00:00:00",
                           "00000004|2|4101|121.5|H|-|2024-03-15 00:00:00"})
                  .join('\n'));
}

// A key value that a number column let in as text ("1 OR 1=1") names its own entry in the
// copy and nothing else: the entry of another month, which the run does not list, stays out of
// DESTINO, and no listed entry finds itself copied already and is refused as a duplicate.
TEST_F(AsientosTest, ValorGuardadoEnLaClaveNoSeLeeComoSql) {
    // DEMO2 starts empty. The origin gets an extra entry in month 4, and 00000001's entry number
    // becomes the text "1 OR 1=1".
    EjecutaEnBase(Base2(), "DELETE FROM MV_ASIENTOS");
    Asiento(Base(), "V", 4, 7, "00000005");
    EjecutaEnBase(Base(), "UPDATE MV_ASIENTOS SET [NUMERO ASIENTO] = '1 OR 1=1' WHERE NUMERO = '00000001'");
    Ejercicio(Base(), 2, 2024, 0, 0);
    // Copy; and should the planted entry itself be refused, go on.
    for (int r : {respuesta::Yes, respuesta::No}) guion->Responde(r);
    // Month 3, so the month-4 entry 00000005 is not listed and must not be copied.
    EXPECT_EQ(Corre(true, true, "DEMO2", "2", "3"), Fin::Terminada);
    EXPECT_EQ(Lineas(ComparacionEmpresas::NombreResumen).value(0),
              "3-1 OR 1=1,FC ,0001 00000001 A,15/03/2024,SQLITE/DEMO2");
    // Two questions at most: the confirmation, and an error box should the planted entry itself be
    // refused.
    EXPECT_LE(Preguntas().size(), 2);
    // Only 2 and 4 appear besides 00000001: the planted key picked no other entry, and none was
    // copied twice.
    EXPECT_EQ(ConsultaEnBase(Base2(), "SELECT NUMERO || '|' || SECUENCIA FROM MV_ASIENTOS WHERE NUMERO <> '00000001' "
                                      "ORDER BY NUMERO, SECUENCIA"),
              (QStringList{"00000002|1", "00000002|2", "00000004|1", "00000004|2"}));
}

// The entries are read as they are listed: a read that breaks off half-way (here the
// connection closes after the first entry) is told, and the run does not end as complete.
TEST_F(AsientosTest, LecturaInterrumpidaNoTerminaComoCompleta) {
    // Closes the shared connection when the second entry's progress message arrives, that is,
    // after the first entry was read.
    struct Corta : AvanceGrabado {
        void Mensaje(const QString& t) override {
            AvanceGrabado::Mensaje(t);
            if (t == QLatin1String("Procesando... 1 de 3")) gDB().gCnn.Close();
        }
    } corta;
    // No pointer for the current period and an empty error handler; nothing is inserted.
    ComparacionEmpresas control(EntradasComparacion{"SQLITE", "DEMO2", "DEMO", "2", "0", [] { return false; }},
                                ServiciosControl{gDB(), kComa, *guion, corta, carpeta.ruta(), {}});
    EXPECT_EQ(control.ComparaAsientos(), Fin::SinComparacion);
    // The single question carries the driver's own message about the closed connection.
    EXPECT_EQ(Preguntas(), QStringList{"Atención|Se interrumpió la lectura de los datos: Connection is closed."});
    // The entries listed before the break stay, marked as an unfinished report.
    EXPECT_EQ(QString::fromLatin1(Lee(ComparacionEmpresas::NombreInforme)),
              titulo + Bloque("3", "2", "00000002") + LineaInformeIncompleto + "\r\n");
}

// The entries are still being read while they are copied: each copy is in DESTINO for anyone
// else to read as soon as it is made, so a run cut short keeps the copies it reported.
TEST_F(AsientosTest, CadaCopiaQuedaHechaMientrasSeLee) {
    // Period 2 open, so the copy proceeds after one Yes.
    Ejercicio(Base(), 2, 2024, 0, 0);
    guion->Responde(respuesta::Yes);
    QStringList vistas;
    // Runs `al` on every progress message but the first count, i.e. after each entry has been
    // copied.
    struct Mira : AvanceGrabado {
        std::function<void()> al;
        void Mensaje(const QString& t) override {
            AvanceGrabado::Mensaje(t);
            if (t.startsWith(QLatin1String("Procesando... ")) && t != QLatin1String("Procesando... 0 de 3")) al();
        }
    } mira;
    // Counts DEMO2's lines through a separate query, so it only sees copies already committed.
    mira.al = [&] { vistas << ConsultaEnBase(Base2(), "SELECT COUNT(*) FROM MV_ASIENTOS").value(0); };
    ComparacionEmpresas control(EntradasComparacion{"SQLITE", "DEMO2", "DEMO", "2", "0", [] { return true; }},
                                ServiciosControl{gDB(), kComa, *guion, mira, carpeta.ruta(), {}});
    EXPECT_EQ(control.ComparaAsientos(), Fin::Terminada);
    // 2 + 2 after the first entry and 2 + 4 after the second; the third copy has no later count
    // message.
    EXPECT_EQ(vistas, (QStringList{"4", "6"}));
    EXPECT_EQ(Cuantos(Base2(), "SELECT COUNT(*) FROM MV_ASIENTOS"), 8);
}

// The years cannot be read and the error is answered by leaving: nothing is written to DESTINO.
TEST_F(AsientosTest, EjercicioQueNoSePuedeComprobarNoCopia) {
    // Without the origin's fiscal-year table the state cannot be read.
    EjecutaEnBase(Base(), "DROP TABLE MV_EJERCICIOS");
    for (int r : {respuesta::Yes, respuesta::Abort}) guion->Responde(r);  // copy; the data layer's dialog
    // After the Abort the run ends as SinEjercicio. DESTINO's lines and settings stay as they were
    // and no summary is written.
    EXPECT_EQ(Corre(true, true), Fin::SinEjercicio);
    EXPECT_EQ(Preguntas().last(),
              QStringLiteral("Atención|No se pudo comprobar el estado del Ejercicio: no se insertó ningún asiento."));
    EXPECT_EQ(Cuantos(Base2(), "SELECT COUNT(*) FROM MV_ASIENTOS"), 2);
    EXPECT_EQ(ConsultaEnBase(Base2(), "SELECT VALOR FROM TA_CONFIGURACION ORDER BY CLAVE"), (QStringList{"x", "y"}));
    EXPECT_FALSE(QFile::exists(carpeta.archivo(ComparacionEmpresas::NombreResumen)));
}

// ---------------------------------------------------------------- fiscal year

TEST_F(ComparacionTest, EstadoDelEjercicio) {
    // One fiscal-year row: period, closed flag, cancelled flag.
    struct Fila { int periodo, cerrado, cancelacion; };
    // The period asked about, the expected result and message, and whether the year's dates are
    // filled in.
    struct Caso {
        const char* nombre;
        std::vector<Fila> filas;
        qint16 periodo;
        bool resultado;
        QString mensaje;
        bool conFechas;
    } casos[] = {
        {"sin ejercicios", {}, 2, false,
         QStringLiteral("No se han creado Ejercicios!!!\rPara crear un Ejercicio debe hacerlo desde la configuración "
                        "del sistema"), false},
        {"periodo sin fila", {{1, 1, 1}}, 2, true, "previo", false},
        {"primero abierto", {{2, 0, 0}}, 2, true, "previo", true},
        {"cerrado y cancelado", {{2, 1, 1}}, 2, false,
         "El Periodo tiene realizado el Cierre y la Cancelacion de saldos de cuentas de resultados", true},
        {"cerrado", {{2, 1, 0}}, 2, false, "El Periodo tiene realizado el Cierre de libros contables ", true},
        {"cancelado", {{2, 0, 1}}, 2, false,
         "El Periodo tiene realizada la Cancelacion de saldos de cuentas de resultados", true},
        {"anterior abierto", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 2, false,
         "El Periodo anterior (1) no tiene realizado el cierre", true},
        {"solo cuenta el anterior", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 2, true, "previo", true},
    };
    // For example, "anterior abierto" finds period 1 open before period 2 and fails. "solo cuenta
    // el anterior" passes, because period 0 being open does not matter.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts with no fiscal years at all.
        EjecutaEnBase(Base(), "DELETE FROM MV_EJERCICIOS");
        // The year is 2022 plus the period, so period 2 is 2024 and its dates are 01/01/2024 to
        // 31/12/2024.
        for (const Fila& f : c.filas) Ejercicio(Base(), f.periodo, 2022 + f.periodo, f.cerrado, f.cancelacion);
        // The message starts as "previo" to show which cases leave it untouched, as when the asked
        // period has no row.
        QString mensaje = "previo", desde, hasta;
        // Called with no error handler.
        EXPECT_EQ(ValidaEstadoPeriodoActual(gDB(), c.periodo, kComa, {}, mensaje, desde, hasta), c.resultado);
        EXPECT_EQ(mensaje, c.mensaje);
        EXPECT_EQ(desde, c.conFechas ? QStringLiteral("01/01/2024") : QString());
        EXPECT_EQ(hasta, c.conFechas ? QStringLiteral("31/12/2024") : QString());
    }
}

}  // namespace
}  // namespace kv::prueba
