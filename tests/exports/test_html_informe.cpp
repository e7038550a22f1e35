// The voucher listing as an HTML page, on a real demo database.
#include "comun/fixture_db_dll.h"
#include "exports/informe_html.h"
#include "startup/modglobal_niveles.h"

#include <QFile>

namespace kv::prueba {
namespace {

// TextoFiltro builds the WHERE clause from eleven strings. An empty or "PG" type excludes PG, OPG
// and PGFP, and lowercase "pg" is matched as given, so the "PG" check is case-sensitive. A name
// with "*" becomes a LIKE with "%", and any other name is compared with its quotes doubled.
TEST(InformeHtmlFiltro, CondicionesPorParametro) {
    struct Caso { QStringList p; const char* esperado; };
    // Worked case: point of sale "5" is padded to '0005' and compared with characters 1-4 of
    // IDCOMPROBANTE, number "12" becomes '00000012' at 5-12, and letter "A" is compared at 13.
    const Caso casos[] = {
        {{"", "", "", "", "", "", "", "", "", "", ""},
         " WHERE   V_MV_CPTE.tc<>'PG' AND V_MV_CPTE.tc<>'OPG' AND V_MV_CPTE.tc<>'PGFP'"},
        {{"", "", "", "", "", "PG", "", "", "", "", ""},
         " WHERE   V_MV_CPTE.tc<>'PG' AND V_MV_CPTE.tc<>'OPG' AND V_MV_CPTE.tc<>'PGFP'"},
        {{"", "", "", "", "", "pg", "", "", "", "", ""}, " WHERE   V_MV_CPTE.tc='pg'"},
        {{"", "", "", "", "Per*", "FC", "5", "12", "A", "", ""},
         " WHERE   nombre like 'Per%' AND   V_MV_CPTE.tc='FC' AND   substring(V_MV_CPTE.IDCOMPROBANTE,1,4)='0005'"
         " AND  substring(V_MV_CPTE.IDCOMPROBANTE,5,8)='00000012' AND   substring(V_MV_CPTE.IDCOMPROBANTE,13,1)='A'"},
        {{"", "", "", "", "O'Neil", "FC", "", "", "", "ana", ""},
         " WHERE   nombre = 'O''Neil' AND   V_MV_CPTE.tc='FC' AND   USUARIO = 'ana'"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(clsConsCptesVtas::TextoFiltro(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7],
                                                c.p[8], c.p[9], c.p[10]),
                  QString::fromUtf8(c.esperado));
}

// Demo database with one currency and four vouchers. The first FC's name holds HTML specials, the
// second FC is annulled and the PG should be left out. Article lines exist only for the NC and the
// first FC.
class InformeHtml : public ConBaseDemo {
protected:
    void SetUp() override {
        ConBaseDemo::SetUp();
        ConectaGlobal();
        Ejecuta(gDB(), QStringLiteral("INSERT INTO TA_MONEDAS VALUES ('1','Pesos')"));
        Ejecuta(gDB(), QStringLiteral(
            "INSERT INTO V_MV_CPTE (TC,IDCOMPROBANTE,FECHA,CUENTA,NOMBRE,IDVENDEDOR,MONEDA,IMPORTE,USUARIO,ANULADA)"
            " VALUES ('FC','00010000001A','2024-03-01 00:00:00','1101','Perez & <Hijos>','V1','1',121,'ana',0),"
            " ('NC','00010000002A','2024-03-02 00:00:00','1101','Perez','V1','1',50,'ana',0),"
            " ('FC','00010000003A','2024-03-03 00:00:00','1102','Gomez','V1','1',10,'ana',1),"
            " ('PG','00010000004A','2024-03-04 00:00:00','1102','Gomez','V1','1',10,'ana',0)"));
        // The first FC gets two lines, so the page must give it one row per line, while the
        // annulled FC and the PG get none.
        Ejecuta(gDB(), QStringLiteral(
            "INSERT INTO V_MV_CpteInsumos (TC,IDCOMPROBANTE,SECUENCIA,IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,COSTO,IMPORTE,TOTAL,AlicIva)"
            " VALUES ('NC','00010000002A',1,'ART1','Tornillo','UN',2,10,25,50,21),"
            " ('FC','00010000001A',1,'ART2','Tuerca','UN',1,60,100,121,21),"
            " ('FC','00010000001A',2,'ART3','Arandela','UN',1,10,21,25.41,21)"));
    }
    // Reads the file as Latin-1 and splits on CR LF. Since every line ends with CR LF, the list
    // ends in an empty element, which is why the tests read the last line at size() - 2.
    QStringList Lineas(const QString& ruta) {
        return QString::fromLatin1(carpeta.Lee(QFileInfo(ruta).fileName())).split(QStringLiteral("\r\n"));
    }
};

TEST_F(InformeHtml, PaginaConAnuladasYNotasDeCredito) {
    const QString ruta = carpeta.archivo(QStringLiteral("ventas.html"));
    clsConsCptesVtas informe(gDB(), Dlg(), Regional::Sistema());
    // The title is escaped on the second line of the page.
    informe.writeHTML(ruta, QStringLiteral("Ventas <marzo>"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, true);
    const QStringList l = Lineas(ruta);
    ASSERT_GT(l.size(), 25);
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("<HTML><HEAD>")));
    EXPECT_TRUE(l[0].contains(QStringLiteral("<TITLE> CtrlDiff</TITLE>")));
    EXPECT_TRUE(l[1].contains(QStringLiteral("Ventas &lt;marzo&gt;")));
    const QString pagina = l.join(u'\n');
    // Left out because an empty type filter adds the tc<>'PG' condition seen in the filter test.
    EXPECT_FALSE(pagina.contains(QStringLiteral("00010000004A")));  // payments are left out
    EXPECT_TRUE(pagina.contains(QStringLiteral("Perez &amp; &lt;Hijos&gt;")));
    // The annulled voucher: TableRow2 everywhere and no detail cells.
    const QString anulada = l.filter(QStringLiteral("00010000003A")).value(0);
    EXPECT_FALSE(anulada.contains(QStringLiteral("TableRow3")));
    // Ten cells, the same count as the caption row, since an annulled voucher gets no article
    // cells.
    EXPECT_EQ(anulada.count(QStringLiteral("<TD")), 10);
    // The credit note: negated amounts, its article line in detail cells, the line's own
    // amount beside the voucher's.
    const QString nc = l.filter(QStringLiteral("00010000002A")).value(0);
    // The credit note's voucher amount 50 shows as -50, and its line's quantity 2 and amounts 25
    // and 50 show as -2, -25 and -50.
    EXPECT_TRUE(nc.contains(QStringLiteral("align=right> -50</TD>"))) << nc.toStdString();
    EXPECT_TRUE(nc.contains(QStringLiteral(" <TD CLASS=TableRow2>ART1</TD><TD CLASS=TableRow2>Tornillo</TD>"
                                           "<TD CLASS=TableRow2>UN</TD><TD CLASS=TableRow2>-2</TD>"
                                           "<TD CLASS=TableRow2>-25</TD><TD CLASS=TableRow2>-50</TD>"
                                           "<TD CLASS=TableRow2>21</TD></TR>")))
        << nc.toStdString();
    // A voucher of two lines: one row per line, each with its own amount.
    const QStringList fc = l.filter(QStringLiteral("00010000001A"));
    ASSERT_EQ(fc.size(), 2);
    // Each of the two rows repeats the voucher total 121 beside that line's own amount, 100 for
    // ART2 and 21 for ART3.
    for (const QString& f : fc) EXPECT_TRUE(f.contains(QStringLiteral("align=right> 121</TD>"))) << f.toStdString();
    EXPECT_TRUE(fc.filter(QStringLiteral("ART2</TD>")).value(0).contains(QStringLiteral("<TD CLASS=TableRow2>100</TD>")));
    EXPECT_TRUE(fc.filter(QStringLiteral("ART3</TD>")).value(0).contains(QStringLiteral("<TD CLASS=TableRow2>21</TD><TD CLASS=TableRow2>25")));
    EXPECT_TRUE(nc.contains(QStringLiteral("> Pesos</TD>")));
    // Seventeen cells: the ten voucher cells plus seven for the article line.
    EXPECT_EQ(nc.count(QStringLiteral("<TD")), 17);
    EXPECT_TRUE(l.contains(QStringLiteral("</TABLE>")));
    EXPECT_EQ(l[l.size() - 2], QStringLiteral("<BR>Se resaltan los comprobantes anulado<BR></body></html>"));
}

TEST_F(InformeHtml, SinComprobantesNoCierraLaTablaDeDetalle) {
    const QString ruta = carpeta.archivo(QStringLiteral("vacia.html"));
    // With "Nadie" passed, no voucher row is written: the ten caption cells and the closing line
    // remain, but the detail table is never closed.
    clsConsCptesVtas(gDB(), Dlg(), Regional::Sistema()).writeHTML(ruta, QStringLiteral("T"), {}, {}, {}, {}, {}, QStringLiteral("Nadie"), {}, {}, {},
                                 {}, {});
    const QStringList l = Lineas(ruta);
    EXPECT_FALSE(l.contains(QStringLiteral("</TABLE>")));
    EXPECT_EQ(l.filter(QStringLiteral("<TD CLASS=TableCaption")).size(), 10);
    EXPECT_EQ(l[l.size() - 2], QStringLiteral("<BR>Se resaltan los comprobantes anulado<BR></body></html>"));
}

TEST_F(InformeHtml, HojaDeEstiloYCabecera) {
    clsConsCptesVtas informe(gDB(), Dlg(), Regional::Sistema());
    informe.writeStyleCSS(carpeta.ruta());
    const QStringList l = Lineas(carpeta.archivo(QStringLiteral("Style_CtrlDIFF.css")));
    // Thirty-one elements for thirty lines because of the trailing empty element after the last CR
    // LF.
    EXPECT_EQ(l.size(), 31);  // 30 lines, each ended by CR LF
    EXPECT_EQ(l[0], QStringLiteral("/* Control de Diferencias: style sheet */"));
    EXPECT_EQ(l[29], QStringLiteral(".BotonDisabled {background-color:#CCCCFF; color:#000000;}"));
    // Passing true stops the header at </HEAD>, while the default form adds the stylesheet link
    // and opens BODY.
    EXPECT_TRUE(informe.getCabeceraHTML(QStringLiteral("x"), true).endsWith(QStringLiteral("</HEAD>")));
    EXPECT_TRUE(informe.getCabeceraHTML(QStringLiteral("x")).contains(
        QStringLiteral("<LINK REL =stylesheet TYPE=text/css HREF=Style_CtrlDIFF.css TITLE=Style></HEAD><BODY>")));
}

TEST_F(InformeHtml, NivelesDeCuenta) {
    const char* claves[] = {"Digitos_Capitulo", "Digitos_SubCapitulo", "Digitos_Rubro",
                            "Digitos_SubRubro", "Digitos_Cuenta", "Digitos_SubCuenta"};
    // Each of the six account levels is configured as one digit wide.
    for (const char* c : claves)
        Ejecuta(gDB(), QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('%1','1')").arg(QLatin1String(c)));
    clsConsCptesVtas informe(gDB(), Dlg(), Regional::Sistema());
    EXPECT_EQ(informe.ObtenerColorNivel({}), QStringLiteral("#f9aba9"));
    EXPECT_EQ(informe.ObtenerColorNivel(QStringLiteral("1")), QStringLiteral("#f9aba9"));
    // An empty code and a one-digit code get the first level's color, and a seven-digit code, past
    // the six configured levels, gets another.
    EXPECT_EQ(informe.ObtenerColorNivel(QStringLiteral("1234567")), QStringLiteral("#f0cac0"));
    EXPECT_EQ(informe.ObtenerAnteriorCuenta(QStringLiteral("1")), 0);
    EXPECT_EQ(informe.ObtenerProximaCuenta(QStringLiteral("1")), 2);
    // With one digit per level, "1" is followed by level 2, "123456" by 6, and "123" is preceded
    // by 2.
    EXPECT_EQ(informe.ObtenerProximaCuenta(QStringLiteral("123456")), 6);
    EXPECT_EQ(informe.ObtenerAnteriorCuenta(QStringLiteral("123")), 2);
    // Called after the expectations so the levels built from these configuration rows are reset
    // before other tests.
    ast::ReiniciaNiveles();
}

}  // namespace
}  // namespace kv::prueba
