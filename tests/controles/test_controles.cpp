// What every check shares: the literals and date ranges of their statements, the report path,
// the error dialog asked through the dialogs a check was handed, the unit of work, and the
// program's services with the seam tests use.
#include "comun/disco_lleno.h"
#include "comun/fixture_db_dll.h"
#include "controles/informe.h"
#include "controles/literales_sql.h"
#include "controles/servicios_control.h"
#include "controles/transaccion.h"
#include "data/empresa_bloqueada.h"
#include "data/falla_conexion.h"
#include "platform/basic/conversiones.h"
#include "platform/dialogos/dialogos_guion.h"
#include "platform/utilidades/util_windows.h"
#include "widgets/servicios_programa.h"

#include <QDir>
#include <QFile>

namespace kv::prueba {
namespace {

TEST(LiteralesSql, TextoNumeroImporteYFecha) {
    EXPECT_EQ(LiteralTexto(QStringLiteral("O'Higgins")), QStringLiteral("'O''Higgins'"));
    EXPECT_EQ(DentroDeLiteral(QStringLiteral("a''b")), QStringLiteral("a''''b"));
    EXPECT_EQ(LiteralNumero(QStringLiteral("12abc")), QStringLiteral("12"));
    EXPECT_EQ(LiteralNumero(QStringLiteral("x")), QStringLiteral("0"));
    EXPECT_EQ(LiteralImporte(QStringLiteral("1,5")), QStringLiteral("1.5"));
    EXPECT_EQ(LiteralFecha(QStringLiteral("1-3-24")), QStringLiteral("'01/03/2024'"));
    EXPECT_THROW(LiteralFecha(QStringLiteral("no")), ErrorVB);
}

// A value read back from the database: numbers bare with a point whatever the workstation,
// anything else whole between apostrophes, never pasted as SQL.
TEST(LiteralesSql, ValorLeidoDeLaBase) {
    struct Caso { Valor valor; const char* literal; } casos[] = {
        {Valor(qint64{237}), "237"},
        {Valor(-1.25), "-1.25"},
        {Valor(Moneda::DesdeDiezmilesimos(12345)), "1.2345"},
        {Valor(QStringLiteral("237 OR 1=1")), "'237 OR 1=1'"},
        {Valor(QStringLiteral("1' OR '1'='1")), "'1'' OR ''1''=''1'"},
        {Valor::Null(), "NULL"},
        {Valor(), "NULL"},
    };
    for (const Caso& c : casos) EXPECT_EQ(LiteralValor(c.valor), QString::fromLatin1(c.literal)) << c.literal;
}

// The four forms the checks and the exports write, each from the one builder.
TEST(LiteralesSql, RangoDeFechasEnCadaForma) {
    FormaRango where;
    where.primero = QStringLiteral(" WHERE ");
    where.espacio.clear();
    where.omite = FormaRango::Omite::NoFechas;
    FormaRango ambas;
    ambas.primero = QStringLiteral(" WHERE ");
    ambas.siguiente = QStringLiteral(" and ");
    ambas.fin.clear();
    ambas.campo = QStringLiteral("fecha");
    ambas.omite = FormaRango::Omite::Ninguna;
    const struct Caso {
        const char *desde, *hasta;
        FormaRango forma;
        const char* filtro;
    } casos[] = {
        {"01/03/2024", "31/03/2024", {}, " AND FECHA >= '01/03/2024'  AND FECHA <= '31/03/2024' "},
        {"  ", "31/03/2024", {}, " AND FECHA <= '31/03/2024' "},
        {"", "", {}, ""},
        {"xx", "31/03/2024", where, " WHERE FECHA<='31/03/2024' "},
        {"01/03/2024", "31/03/2024", where, " WHERE FECHA>='01/03/2024'  AND FECHA<='31/03/2024' "},
        {"01/03/2024", "31/03/2024", ambas, " WHERE fecha >= '01/03/2024' and fecha <= '31/03/2024'"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FiltroRango(QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta), c.forma), QString::fromUtf8(c.filtro))
            << c.desde << " / " << c.hasta;
    // A bound that is no date stops the statement unless the form leaves such bounds out.
    EXPECT_THROW(FiltroRango(QStringLiteral("32/13/2024"), {}), ErrorVB);
    EXPECT_THROW(FiltroRango({}, {}, ambas), ErrorVB);
    EXPECT_EQ(FiltroFechas(QStringLiteral("01/03/2024"), {}, false), QStringLiteral(" AND FECHA>='01/03/2024' "));
}

TEST(Informe, RutaYLinea) {
    const QString sep = QDir::separator();
    EXPECT_EQ(RutaInforme(QStringLiteral("/tmp/x"), QStringLiteral("a.xls")), QStringLiteral("/tmp/x") + sep + "a.xls");
    EXPECT_EQ(RutaInforme(QStringLiteral("/tmp/x/"), QStringLiteral("a.xls")), QStringLiteral("/tmp/x/a.xls"));
    EXPECT_EQ(LineaInforme({QStringLiteral("a"), {}, QStringLiteral("c")}), QStringLiteral("a\t\tc"));
}

// Opening a report the desktop has no program for is told, with the path, through the dialogs
// handed (never the program's own); one that opens says nothing more.
TEST(Informe, UnInformeQueNoSeAbreSeAvisaConSuRuta) {
    auto global = std::make_shared<DialogosGuion>();
    EstableceDialogos(global);
    DialogosGuion propios;
    DialogosGuion* const guion = &propios;
    QStringList pedidos;
    bool abre = false;
    const auto previo = UtilWin().EstableceAbridor([&](const QString& archivo, const QString& verbo) {
        pedidos << verbo + QLatin1Char(' ') + archivo;
        return abre;
    });
    EXPECT_FALSE(AbreInforme(propios, QStringLiteral("/tmp/x/Huecos.xls"), QStringLiteral("Open"), 0, 1));
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].texto, QStringLiteral("No se pudo abrir el archivo\r\n/tmp/x/Huecos.xls\r\n"
                                                          "No hay en este equipo un programa que lo abra; el archivo "
                                                          "quedó guardado."));
    EXPECT_EQ(guion->preguntas()[0].titulo, QStringLiteral("Aviso al Usuario"));
    abre = true;
    EXPECT_TRUE(AbreInforme(propios, QStringLiteral("/tmp/x/a b.xls"), QStringLiteral("open"), 0, 6));
    EXPECT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(pedidos, (QStringList{QStringLiteral("Open /tmp/x/Huecos.xls"), QStringLiteral("open /tmp/x/a b.xls")}));
    EXPECT_TRUE(global->preguntas().empty());
    UtilWin().EstableceAbridor(previo);
    EstableceDialogos(nullptr);
}

// A run that does not reach its end gives back the report of the previous run; one that does
// keeps its own. With no previous report, a failed run's report stays as written.
TEST(Informe, UnaCorridaFallidaDevuelveElInformeAnterior) {
    CarpetaPrueba c;
    const QString ruta = c.archivo(QStringLiteral("Huecos.xls"));
    const auto escribe = [&](const QByteArray& bytes) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    escribe("informe bueno");
    {
        ResguardoInforme anterior(ruta);
        EXPECT_FALSE(anterior.Aparte().isEmpty());
        escribe("");  // the failed run's start
    }
    EXPECT_EQ(c.Lee(QStringLiteral("Huecos.xls")), QByteArray("informe bueno"));
    {
        ResguardoInforme anterior(ruta);
        escribe("informe nuevo");
        anterior.Confirma();
    }
    EXPECT_EQ(c.Lee(QStringLiteral("Huecos.xls")), QByteArray("informe nuevo"));
    EXPECT_EQ(QDir(c.ruta()).entryList(QDir::Files), QStringList{QStringLiteral("Huecos.xls")});
    QFile::remove(ruta);
    {
        ResguardoInforme anterior(ruta);
        EXPECT_TRUE(anterior.Aparte().isEmpty());
        escribe("parcial");
    }
    EXPECT_EQ(c.Lee(QStringLiteral("Huecos.xls")), QByteArray("parcial"));
}

// A report let go of before its run ended (abandoned, closed half-way, or destroyed) says so in
// its last line; one ended with its run does not.
TEST(Informe, ElInformeAbandonadoDiceQueEstaIncompleto) {
    CarpetaPrueba carpeta;
    const QString ruta = RutaInforme(carpeta.ruta(), QStringLiteral("x.xls"));
    const QStringList fin = {QStringLiteral("TITULO"), QStringLiteral("hallazgo")};
    {
        ArchivoInforme terminado(ruta);
        terminado.Escribe(fin[0]);
        terminado.Escribe(fin[1]);
        terminado.Termina();
        terminado.CierraSinError();  // closing again marks nothing
    }
    EXPECT_EQ(LeeLineasAnsi(ruta), fin);
    EXPECT_EQ(QDir(carpeta.ruta()).entryList(QDir::Files), QStringList{QStringLiteral("x.xls")});
    // Only closed, it is no finished report: the previous one comes back.
    {
        ArchivoInforme cerrado(ruta);
        cerrado.Escribe(QStringLiteral("otro"));
        cerrado.Cierra();
        EXPECT_EQ(LeeLineasAnsi(ruta), (QStringList{QStringLiteral("otro"), LineaInformeIncompleto}));
    }
    EXPECT_EQ(LeeLineasAnsi(ruta), fin);
    // Without a previous report the unfinished one stays, marked.
    QFile::remove(ruta);
    {
        ArchivoInforme abandonado(ruta);
        abandonado.Escribe(fin[0]);
        abandonado.CierraSinError();
    }
    EXPECT_EQ(LeeLineasAnsi(ruta), (QStringList{fin[0], LineaInformeIncompleto}));
    QFile::remove(ruta);
    {
        ArchivoInforme destruido(ruta);
        destruido.Escribe(fin[0]);
    }
    EXPECT_EQ(LeeLineasAnsi(ruta), (QStringList{fin[0], LineaInformeIncompleto}));
}

// On a disk that fills part-way, whatever the mix of buffered lines and whole-line writes, every
// line of a report is on disk whole or not at all; a run stopped there with no previous report
// ends with the mark, its last findings given up for it; with no room even for the mark, no
// report stays to read as a finished run.
TEST(Informe, EnUnDiscoQueSeLlenaCadaLineaEstaEnteraYElInformeCortadoLoDice) {
    const struct {
        const char* nombre;
        int kilobytes;
        int escribePorAsienta;  // buffered lines between two whole-line writes
        bool lleno;             // full from the start
    } casos[] = {{"solo Escribe", 128, 1000000, false},
                 {"tres Escribe por Asienta", 128, 3, false},
                 {"mil Escribe por Asienta", 128, 1000, false},
                 {"sin lugar ni para la marca", 64, 1, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        CarpetaPrueba carpeta;
        DiscoLleno disco(carpeta.ruta() + QStringLiteral("/disco"), c.kilobytes, c.lleno);
        if (!disco.Hecho()) GTEST_SKIP() << disco.Motivo().toStdString();
        const QString ruta = RutaInforme(disco.ruta(), QStringLiteral("x.xls"));
        const auto linea = [](int i) { return QStringLiteral("hallazgo %1\tcon sus columnas de importes").arg(i, 6); };
        int escritas = 0;
        try {
            ArchivoInforme informe(ruta);
            for (; escritas < 100000; ++escritas) {
                if ((escritas + 1) % (c.escribePorAsienta + 1) == 0) informe.Asienta(linea(escritas));
                else informe.Escribe(linea(escritas));
            }
            informe.Termina();
            FAIL() << "el disco no se llenó";
        } catch (const ErrorVB& e) {
            EXPECT_EQ(e.Number, errores::ErrorES);
        }
        if (c.lleno) {
            EXPECT_FALSE(QFile::exists(ruta));
            continue;
        }
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ASSERT_TRUE(bytes.endsWith("\r\n"));
        const QStringList lineas = LeeLineasAnsi(ruta);
        ASSERT_GE(lineas.size(), 2);
        EXPECT_EQ(lineas.last(), LineaInformeIncompleto);
        for (int i = 0; i + 1 < lineas.size(); ++i) ASSERT_EQ(lineas[i], linea(i)) << "línea " << i;
    }
}

// The report of one run: a run that ends gives the previous report up; one that does not gives
// it back, unless its own report lists changes already made to the data, which then stays
// (marked) as their only record. Appending goes on with the run and sets nothing aside.
TEST(Informe, LaCorridaSinTerminarDevuelveElAnteriorSalvoQueListeCambios) {
    CarpetaPrueba carpeta;
    const QString ruta = RutaInforme(carpeta.ruta(), QStringLiteral("x.xls"));
    const auto corrida = [&](const QString& linea, bool termina, bool cambios) {
        ArchivoInforme informe;
        informe.Abre(ruta);
        informe.Escribe(QStringList{QStringLiteral("A"), linea});
        informe.Cierra();
        informe.Abre(ruta, ModoArchivo::Agrega);
        informe.Asienta(linea);
        if (cambios) informe.AnotaCambios();
        if (termina) informe.Termina();
    };
    corrida(QStringLiteral("uno"), true, false);
    EXPECT_EQ(LeeLineasAnsi(ruta), (QStringList{QStringLiteral("A\tuno"), QStringLiteral("uno")}));
    corrida(QStringLiteral("dos"), false, false);
    EXPECT_EQ(LeeLineasAnsi(ruta), (QStringList{QStringLiteral("A\tuno"), QStringLiteral("uno")}));
    corrida(QStringLiteral("tres"), false, true);
    EXPECT_EQ(LeeLineasAnsi(ruta), (QStringList{QStringLiteral("A\ttres"), QStringLiteral("tres"), LineaInformeIncompleto}));
    corrida(QStringLiteral("cuatro"), true, true);
    EXPECT_EQ(LeeLineasAnsi(ruta), (QStringList{QStringLiteral("A\tcuatro"), QStringLiteral("cuatro")}));
    EXPECT_EQ(QDir(carpeta.ruta()).entryList(QDir::Files), QStringList{QStringLiteral("x.xls")});
}

// A check's error dialog is asked through the dialogs it was handed, never the global ones.
TEST(ServiciosControl, LaRespuestaDeErrorUsaLosDialogosRecibidos) {
    auto global = std::make_shared<DialogosGuion>();
    EstableceDialogos(global);
    DialogosGuion propios;
    propios.Responde(5);
    AvanceMudo avance;
    DB_Dll& db = gDB();
    ServiciosControl s{db, Regional::Sistema(), propios, avance, {}, {}};
    CompletaServicios(s);
    EXPECT_EQ(s.respondedor(ErrorVB(13, QStringLiteral("No coinciden los tipos"))), 5);
    ASSERT_EQ(propios.preguntas().size(), 1u);
    EXPECT_EQ(propios.preguntas()[0].texto, QStringLiteral("Ha ocurrido el Siguiente Error (13) No coinciden los tipos"));
    EXPECT_EQ(propios.preguntas()[0].estilo, estilo::AbortRetryIgnore | estilo::Critical);
    EXPECT_TRUE(global->preguntas().empty());
    ASSERT_TRUE(s.reloj);

    propios.Responde(3);
    EXPECT_EQ(RespuestaError(db, propios, estilo::OK, QStringLiteral("Generar"))(ErrorVB(5, QStringLiteral("x"))), 3);
    EXPECT_EQ(propios.preguntas().back().texto, QStringLiteral("Ha ocurrido el Siguiente Error (5) x\r\nRutina: Generar"));
    EXPECT_EQ(propios.preguntas().back().estilo, estilo::OK | estilo::Critical);
    EstableceDialogos(nullptr);
}

// A check that meets a company another program holds: its error dialog says so in the words of
// the start-up, once; after Anular every other error of the same action (here the closed
// recordset that follows) is answered Anular without a box, until the action ends.
TEST(ServiciosControl, UnaEmpresaBloqueadaSeDiceUnaVezYAnularTerminaLaAccion) {
    DialogosGuion propios;
    AvanceMudo avance;
    gDB().gDBName = QStringLiteral("DEMO");
    ServiciosControl s{gDB(), Regional::Sistema(), propios, avance, {}, {}};
    CompletaServicios(s);
    propios.Responde(respuestas::Anular);
    EXPECT_EQ(s.respondedor(ErrorVB(-2147217871, QStringLiteral("Lock request time out period exceeded."))),
              respuestas::Anular);
    EXPECT_EQ(s.respondedor(ErrorVB(3704, QStringLiteral("No se permite realizar la operación si el objeto está cerrado."))),
              respuestas::Anular);
    ASSERT_EQ(propios.preguntas().size(), 1u);
    EXPECT_EQ(propios.preguntas()[0].texto, TextoEmpresaBloqueada(QStringLiteral("DEMO")));
    EXPECT_EQ(propios.preguntas()[0].titulo, QStringLiteral("Empresa en uso"));
    TerminaAccionBloqueo();
    propios.Responde(respuestas::Omitir);
    EXPECT_EQ(s.respondedor(ErrorVB(13, QStringLiteral("No coinciden los tipos"))), respuestas::Omitir);
    EXPECT_EQ(propios.preguntas().size(), 2u);
    ReiniciaObjetosDB();
}

// What the program hands its checks, and what a test sets in its place.
TEST(ServiciosControl, ElProgramaYSuCostura) {
    Regional coma = Regional::Sistema();
    DialogosGuion propios;
    const QDateTime hora(QDate(2026, 3, 5), QTime(9, 30));
    const EntornoControles previo = EstableceEntornoControles({nullptr, &coma, &propios, [hora] { return hora; }});
    AvanceMudo avance;
    ServiciosControl s = ServiciosPrograma(avance, QStringLiteral("/tmp"));
    EXPECT_EQ(&s.db, &gDB());
    EXPECT_EQ(&s.regional, &coma);
    EXPECT_EQ(&s.dialogos, &propios);
    EXPECT_EQ(&s.avance, &avance);
    EXPECT_EQ(s.carpeta, QStringLiteral("/tmp"));
    EXPECT_EQ(s.reloj(), hora);
    propios.Responde(4);
    EXPECT_EQ(s.respondedor(ErrorVB(1, QStringLiteral("y"))), 4);
    EXPECT_EQ(propios.preguntas().size(), 1u);
    EstableceEntornoControles(previo);
    EXPECT_EQ(&RegionalControles(), &Regional::Sistema());
    EXPECT_EQ(&DialogosControles(), &Dlg());
}

class ConBase : public ConBaseDemo {
protected:
    void SetUp() override {
        ConBaseDemo::SetUp();
        ConectaGlobal();
        Ejecuta(gDB(), QStringLiteral("CREATE TABLE T_X (N INT)"));
    }
    int Filas() {
        ado::Recordset rs;
        gDB().AbrirRecordset(QStringLiteral("SELECT COUNT(*) AS C FROM T_X"), rs, nullptr, 0, 1);
        return int(ValorNumerico(rs[QStringLiteral("C")]));
    }
};

// What a unit of work wrote stays only when it is confirmed.
TEST_F(ConBase, LaTransaccionSinConfirmarSeDeshace) {
    {
        Transaccion t(gDB().gCnn);
        Ejecuta(gDB(), QStringLiteral("INSERT INTO T_X VALUES (1)"));
    }
    EXPECT_EQ(Filas(), 0);
    {
        Transaccion t(gDB().gCnn);
        Ejecuta(gDB(), QStringLiteral("INSERT INTO T_X VALUES (2)"));
        t.Confirma();
    }
    EXPECT_EQ(Filas(), 1);
}

}  // namespace
}  // namespace kv::prueba
