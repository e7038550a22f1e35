/*
 * Writes a sales-voucher listing as an HTML page and the style sheet it links to, plus helpers
 * that place an account code among the levels of the chart of accounts. TextoFiltro turns the
 * operator's criteria into a WHERE clause, Sentencia wraps it in the summary query or the
 * per-article query, and writeHTML runs that query and writes one table row per recordset row. The
 * page is written by a list of steps under an Abort/Retry/Ignore dialog. Nivel reads the
 * configured end positions of the levels on each call, and the colour, next-length and
 * previous-length functions index small tables by its result.
 */
#include "exports/informe_html.h"

#include "controles/literales_sql.h"
#include "data/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/pasos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal_niveles.h"

#include <QCoreApplication>
#include <QDate>

namespace kv {

namespace {

// Each entry becomes one line of Style_CtrlDIFF.css, written by writeStyleCSS in this order.
const char* const kHojaEstilo[] = {
    "/* Control de Diferencias: style sheet */",
    "/* Define colores, fuentes y atributos de estilo  */",
    "/* Background de p\u00e1gina */",
    "body { background-color: #FFFFFF }",
    "/* Colores de los enlaces */",
    "A:active { COLOR: red; text-decoration: none}",
    "A:link { COLOR: black; text-decoration: none }",
    "A:visited { COLOR: black; text-decoration: none }",
    "A {COLOR: black; text-decoration: none }",
    "/* Colores generales */",
    ".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}",
    ".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; Text-Decoration: Underline;}",
    "/* Colores de tabla */",
    ".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; color: #FFFFFF; }",
    ".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}",
    ".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}",
    ".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}",
    ".TableRow{ background: #34cccc; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRow2{ background: #EEEEEE; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRowColor { background: #FFFFFF; }",
    ".RowHeader { background: #EEEEFF;}",
    ".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}",
    ".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Italic;}",
    ".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}",
    ".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}",
    ".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}",
    "/* Barra de navegaci\u00f3n */",
    ".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}",
    ".BotonDisabled {background-color:#CCCCFF; color:#000000;}",
};

// The ten header cells in the order fila writes a voucher's cells: date, type, number, account,
// name, amount, seller, user, annulled flag and currency.
const char* const kTitulos[] = {
    "<TD CLASS=TableCaption> Fecha </TD>",   "<TD CLASS=TableCaption> Tc</TD>",
    "<TD CLASS=TableCaption> Numero</TD>",   "<TD CLASS=TableCaption> Cuenta </TD>",
    "<TD CLASS=TableCaption> Nombre </TD>",  "<TD CLASS=TableCaption align=right> Importe </TD>",
    "<TD CLASS=TableCaption> Vendedor</TD>", "<TD CLASS=TableCaption> Usuario </TD>",
    "<TD CLASS=TableCaption> Anul </TD>",    "<TD CLASS=TableCaption> Moneda </TD>",
};
// Appended after kTitulos only with ConDetalle; seven cells matching the seven detail cells fila
// adds (article, description, unit, quantity, line amount, total, VAT rate).
const char* const kTitulosDetalle[] = {
    "<TD CLASS=TableCaption> Articulo </TD>", "<TD CLASS=TableCaption> Descripcion </TD>",
    "<TD CLASS=TableCaption> Unidad </TD>",   "<TD CLASS=TableCaption> Cantidad </TD>",
    "<TD CLASS=TableCaption> Importe </TD>",  "<TD CLASS=TableCaption> Total </TD>",
    "<TD CLASS=TableCaption> Alic.Iva </TD>",
};

// "5" as "0005": a number is padded with zeros; any other text stays as it is.
QString Rellena(const QString& valor, int digitos) {
    // The digit test runs on the trimmed text, and a number comes back trimmed and padded: " 12"
    // with 4 digits gives "0012". Empty text, or text holding a non-digit, is returned as given,
    // spaces included. rightJustified does not cut, so a number longer than the width stays whole.
    const QString t = valor.trimmed();
    bool numero = !t.isEmpty();
    for (QChar c : t) numero = numero && c.isDigit();
    return numero ? t.rightJustified(digitos, u'0') : valor;
}

// "like" with "*" as the wildcard when the value holds one, else an equality.
QString Compara(const QString& columna, const QString& valor) {
    // Either * or % makes a like, with each * turned into %: "GAR*" on nombre gives nombre like
    // 'GAR%'. The value passes through DentroDeLiteral in both branches.
    if (valor.contains(u'*') || valor.contains(u'%'))
        return QStringLiteral("  ") + columna + QStringLiteral(" like '") + DentroDeLiteral(QString(valor).replace(u'*', u'%'))
            + QStringLiteral("'");
    return QStringLiteral("  ") + columna + QStringLiteral(" = '") + DentroDeLiteral(valor) + QStringLiteral("'");
}

// The level of the code's length among the six cumulative end positions: 0 empty, 1 a
// chapter, 2..6 up to sub-chapter .. sub-account, 7 longer.
int Nivel(const QString& cuenta) {
    // Both readers are called before each classification, ahead of reading the end positions
    // below.
    ast::ObtieneDigitosNiveles();
    ast::ObtienePosicionesNiveles();
    const auto largo = cuenta.size();
    if (largo == 0) return 0;
    // Only a length exactly equal to the chapter's gives 1; any other length is tested against
    // each following end position in turn. With hypothetical ends 1, 3, 5, 7, 10 and 14, a code of
    // length 4 gives 3 and one of length 15 gives 7.
    if (largo == ast::gPosCapitulo) return 1;
    const qint16 topes[] = {ast::gPosSubCapitulo, ast::gPosRubro, ast::gPosSubRubro, ast::gPosCuenta,
                            ast::gPosSubCuenta};
    for (int i = 0; i < 5; ++i)
        if (largo <= topes[i]) return i + 2;
    return 7;
}

}  // namespace

void clsConsCptesVtas::writeStyleCSS(const QString& strDirectorio) const {
    // The name is fixed because getCabeceraHTML links the sheet by this bare name; the folder gets
    // a trailing separator first.
    ArchivoTexto archivo(Utilidades::AgregaBarra(strDirectorio) + QStringLiteral("Style_CtrlDIFF.css"));
    for (const char* linea : kHojaEstilo) archivo.Escribe(QString::fromUtf8(linea));
    archivo.Cierra();
}

QString clsConsCptesVtas::getCabeceraHTML(const QString& Titulo, bool blnWithFrames) const {
    const QString dobles = QStringLiteral("\"\"");
    QString t = QStringLiteral("<HTML><HEAD>");
    t += QStringLiteral("<META NAME=") + dobles + QStringLiteral("; GENERATOR; ") + dobles + QStringLiteral("; CONTENT = ")
        + dobles + QCoreApplication::applicationName().toHtmlEscaped() + dobles + QStringLiteral(" > ");
    t += QStringLiteral("<META HTTP-EQUIV=") + dobles + QStringLiteral("Content-Type") + dobles
        + QStringLiteral("; CONTENT = ") + dobles + QStringLiteral("; Text / html; Charset = iso - 8859 - 1; ")
        + dobles + QStringLiteral(" > ");
    // The head carries this machine's current date as dd-MM-yyyy inside an HTML comment.
    t += QStringLiteral("<!-- Generado por Control de Diferencias - ")
        + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("-->");
    // The title is escaped so that a "<" or "&" in it cannot break the head.
    t += QStringLiteral("<TITLE> ") + Titulo.toHtmlEscaped() + QStringLiteral("</TITLE>");
    t += QStringLiteral("<LINK REL =stylesheet TYPE=text/css HREF=Style_CtrlDIFF.css TITLE=Style>");
    t += QStringLiteral("</HEAD>");
    if (!blnWithFrames) t += QStringLiteral("<BODY>");
    return t;
}

QString clsConsCptesVtas::TextoFiltro(const QString& Fecha_Desde, const QString& Fecha_Hasta,
                                      const QString& Cuenta_Desde, const QString& Cuenta_Hasta,
                                      const QString& NombreLike, const QString& Tc_Origen,
                                      const QString& Suc_Origen, const QString& Numero_Origen,
                                      const QString& Letra_Origen, const QString& Usuario,
                                      const QString& Vendedor) {
    QString filtro;
    // WHERE is chosen only while nothing but blanks has been added, so the first condition gets
    // WHERE and every later one AND.
    auto agrega = [&](const QString& condicion) {
        filtro += (filtro.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + condicion;
    };
    // Dates and account bounds are compared as quoted text, and each bound is added only when
    // given.
    if (!Fecha_Desde.isEmpty()) agrega(QStringLiteral(" FECHA>='") + DentroDeLiteral(Fecha_Desde) + QStringLiteral("'"));
    if (!Fecha_Hasta.isEmpty()) agrega(QStringLiteral("  FECHA<='") + DentroDeLiteral(Fecha_Hasta) + QStringLiteral("'"));
    if (!Cuenta_Desde.isEmpty()) agrega(QStringLiteral("  CUENTA>='") + DentroDeLiteral(Cuenta_Desde) + QStringLiteral("'"));
    if (!Cuenta_Hasta.isEmpty()) agrega(QStringLiteral("  CUENTA<='") + DentroDeLiteral(Cuenta_Hasta) + QStringLiteral("'"));
    if (!NombreLike.isEmpty()) agrega(Compara(QStringLiteral("nombre"), NombreLike));
    // A type condition is added in both branches, so the result always starts with WHERE even when
    // every other criterion is empty. Empty, PG, OPG or PGFP all exclude those three types; any
    // other value selects that type alone, e.g. FA gives V_MV_CPTE.tc='FA'.
    if (Tc_Origen.isEmpty() || Tc_Origen == QLatin1String("PG") || Tc_Origen == QLatin1String("OPG")
        || Tc_Origen == QLatin1String("PGFP"))
        agrega(QStringLiteral("  V_MV_CPTE.tc<>'PG' AND V_MV_CPTE.tc<>'OPG' AND V_MV_CPTE.tc<>'PGFP'"));
    else
        agrega(QStringLiteral("  V_MV_CPTE.tc='") + DentroDeLiteral(Tc_Origen) + QStringLiteral("'"));
    // IDCOMPROBANTE is read as four characters of branch, eight of number and one letter; branch
    // and number are padded to those widths, so branch 3 matches '0003' and number 15 matches
    // '00000015'.
    if (!Suc_Origen.isEmpty())
        agrega(QStringLiteral("  substring(V_MV_CPTE.IDCOMPROBANTE,1,4)='") + DentroDeLiteral(Rellena(Suc_Origen, 4))
               + QStringLiteral("'"));
    if (!Numero_Origen.isEmpty())
        agrega(QStringLiteral(" substring(V_MV_CPTE.IDCOMPROBANTE,5,8)='") + DentroDeLiteral(Rellena(Numero_Origen, 8))
               + QStringLiteral("'"));
    if (!Letra_Origen.isEmpty())
        agrega(QStringLiteral("  substring(V_MV_CPTE.IDCOMPROBANTE,13,1)='") + DentroDeLiteral(Letra_Origen)
               + QStringLiteral("'"));
    if (!Usuario.isEmpty()) agrega(Compara(QStringLiteral("USUARIO"), Usuario));
    // Only the seller code is trimmed here; users match by like or by equality through Compara.
    if (!Vendedor.isEmpty())
        agrega(QStringLiteral("  idvendedor = '")
               + DentroDeLiteral(Vendedor.trimmed()) + QStringLiteral("'"));
    return filtro;
}

QString clsConsCptesVtas::Sentencia(const QString& filtro, bool ConDetalle) {
    // Both statements negate the amounts of NC vouchers, so a credit note appears with a minus
    // sign; without detail there is one row per grouped voucher.
    if (!ConDetalle)
        return QStringLiteral(
                   "Select fecha,TC,IDCOMPROBANTE,cuenta,nombre,idvendedor,moneda, importe = CASE TC when  'NC' "
                   "THEN importe * -1 ELSE IMPORTE END , USUARIO, CONVERT(INT,V_MV_CPTE.ANULADA) AS ANULADA from "
                   "V_MV_CPTE  with(nolock) ")
            + filtro
            + QStringLiteral("  GROUP BY fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe,moneda,USUARIO,"
                             "V_MV_CPTE.IdVendedor,CONVERT(INT,V_MV_CPTE.ANULADA) order by "
                             "FECHA,tc,idcomprobante,cuenta,nombre,USUARIO desc");
    // The LEFT OUTER JOIN keeps vouchers that have no article lines, with null detail columns;
    // otherwise each article line is its own row, repeating the voucher's columns. COSTO is
    // selected and grouped but writeHTML does not show it.
    return QStringLiteral(
               "Select fecha,V_MV_CPTE.TC,V_MV_CPTE.IDCOMPROBANTE,cuenta,nombre, idvendedor,moneda, importe = CASE "
               "V_MV_CPTE.TC when  'NC' THEN V_MV_CPTE.importe * -1 ELSE V_MV_CPTE.IMPORTE END  , USUARIO , "
               "CONVERT(INT,V_MV_CPTE.ANULADA) AS ANULADA, V_MV_CpteInsumos.IDARTICULO, "
               "V_MV_CpteInsumos.DESCRIPCION, V_MV_CpteInsumos.IDUNIDAD, CANTIDAD = CASE V_MV_Cpte.TC when  'NC' "
               "THEN V_MV_CpteInsumos.CANTIDAD * -1 ELSE V_MV_CpteInsumos.CANTIDAD END, ")
        + QStringLiteral(" COSTO = CASE V_MV_CPTE.TC when  'NC' THEN V_MV_CpteInsumos.COSTO * -1 ELSE "
                         "V_MV_CpteInsumos.COSTO END, ")
        + QStringLiteral(" IMPORTE = CASE V_MV_CPTE.TC when  'NC' THEN V_MV_CpteInsumos.IMPORTE * -1 ELSE "
                         "V_MV_CpteInsumos.IMPORTE END, TOTAL = CASE V_MV_CPTE.TC when  'NC' THEN "
                         "V_MV_CpteInsumos.TOTAL * -1 ELSE V_MV_CpteInsumos.TOTAL END, V_MV_CpteInsumos.AlicIva   "
                         "from V_MV_CPTE with(nolock) ")
        + QStringLiteral("LEFT OUTER JOIN V_MV_CpteInsumos ON V_MV_Cpte.TC = V_MV_CpteInsumos.TC AND ")
        + QStringLiteral("V_MV_Cpte.IDCOMPROBANTE = V_MV_CpteInsumos.IDCOMPROBANTE ") + filtro
        + QStringLiteral("  GROUP BY fecha,V_MV_CPTE.TC,V_MV_CPTE.IDCOMPROBANTE,cuenta,nombre, V_MV_CPTE.importe,"
                         "USUARIO, V_MV_CPTE.IdVendedor,CONVERT(INT,V_MV_CPTE.ANULADA)")
        + QStringLiteral(", V_MV_CpteInsumos.IDARTICULO,v_mv_cpte.Moneda, V_MV_CpteInsumos.DESCRIPCION, "
                         "V_MV_CpteInsumos.IDUNIDAD, V_MV_CpteInsumos.CANTIDAD, ")
        + QStringLiteral("V_MV_CpteInsumos.COSTO,V_MV_CpteInsumos.IMPORTE, V_MV_CpteInsumos.TOTAL, "
                         "V_MV_CpteInsumos.AlicIva order by "
                         "FECHA,V_MV_CPTE.tc,V_MV_CPTE.idcomprobante,cuenta,nombre,USUARIO desc");
}

void clsConsCptesVtas::writeHTML(const QString& strNombreArchivo, const QString& Titulo, const QString&,
                                 const QString& Fecha_Desde, const QString& Fecha_Hasta,
                                 const QString& Cuenta_Desde, const QString& Cuenta_Hasta,
                                 const QString& NombreLike, const QString& Tc_Origen, const QString& Suc_Origen,
                                 const QString& Numero_Origen, const QString& Letra_Origen, const QStringList&,
                                 const QString& Usuario, bool ConDetalle, const QString& Vendedor) const {
    ArchivoTexto pagina;
    DB_Dll& db = db_;
    // The page, recordset and statement are captured by reference by every step below, so a
    // retried step sees what the earlier steps left.
    ado::Recordset rs;
    bool conFilas = false;
    // The detailed statement names two columns IMPORTE, the voucher's and then the line's; a
    // look-up by name finds the first, so the line's is taken by its position.
    int importeLinea = -1;
    QString sql;
    // Every shown value is escaped: names and descriptions may hold "<" or "&".
    auto texto = [&](const QString& campo) { return TextoConcatena(rs[campo], regional_).toHtmlEscaped(); };
    auto nz = [&](const QString& campo) { return Utilidades::NzTexto(rs[campo]).toHtmlEscaped(); };
    // Writes the cells of the current row after the <TR> the loop has already written; a voucher
    // whose Anulada reads 1 gets the TableRow2 class.
    auto fila = [&] {
        const bool anulada = nz(QStringLiteral("Anulada")) == QLatin1String("1");
        const QString td = anulada ? QStringLiteral("<TD CLASS=TableRow2") : QStringLiteral("<TD CLASS=TableRow3");
        const QString tc = texto(QStringLiteral("TC")), cpte = texto(QStringLiteral("IdComprobante"));
        // Type and number link to a target built as _TCorigen_<type>_CpteOrigen_<number>, e.g.
        // _TCorigen_FA_CpteOrigen_000100000001A for a hypothetical voucher.
        const QString enlace = td + QStringLiteral("><B><A HREF=_TCorigen_") + tc + QStringLiteral("_CpteOrigen_") + cpte
            + QStringLiteral(">");
        const QString moneda =
            TextoCanonico(db.DatosTabla(QStringLiteral("TA_MONEDAS"), Utilidades::NzTexto(rs[QStringLiteral("Moneda")]),
                                           QStringLiteral("Descripcion"), QStringLiteral("Codigo"), 8, {}, true, false))
                .toHtmlEscaped();
        QString t = td + QStringLiteral(">") + texto(QStringLiteral("fecha")) + QStringLiteral("</TD>");
        t += enlace + tc + QStringLiteral("</TD></B>");
        t += enlace + cpte + QStringLiteral("</TD></B>");
        t += td + QStringLiteral(">") + texto(QStringLiteral("Cuenta")) + QStringLiteral("</TD>");
        t += td + QStringLiteral(">") + texto(QStringLiteral("Nombre")) + QStringLiteral("</TD>");
        t += td + QStringLiteral(" align=right> ") + texto(QStringLiteral("Importe")) + QStringLiteral("</TD>");
        for (const char* campo : {"IdVendedor", "Usuario", "Anulada"})
            t += td + QStringLiteral("> ") + nz(QString::fromLatin1(campo)) + QStringLiteral("</TD>");
        t += td + QStringLiteral("> ") + moneda + QStringLiteral("</TD>");
        // Detail cells are added only when Anulada reads 0, so an annulled voucher's row ends
        // after the currency cell.
        if (ConDetalle && nz(QStringLiteral("Anulada")) == QLatin1String("0")) {
            t += QStringLiteral(" ");
            const auto detalle = [&](const QString& valor) {
                t += QStringLiteral("<TD CLASS=TableRow2>") + valor + QStringLiteral("</TD>");
            };
            for (const char* campo : {"IdArticulo", "Descripcion", "IdUnidad", "Cantidad"})
                detalle(texto(QString::fromLatin1(campo)));
            detalle(TextoConcatena(rs.Fields(importeLinea).Value(), regional_).toHtmlEscaped());
            for (const char* campo : {"Total", "AlicIVA"}) detalle(texto(QString::fromLatin1(campo)));
        }
        pagina.Escribe(t + QStringLiteral("</TR>"));
    };
    const Respondedor dialogo = RespuestaError(db, dialogos_, estilo::AbortRetryIgnore, QStringLiteral("Generar"));
    // The page stays open until the operator answers, so Retry and Ignore go on writing it.
    EjecutaPasos(
        {
            [&] { pagina.Abre(strNombreArchivo); },
            [&] { pagina.Escribe(getCabeceraHTML(QStringLiteral("CtrlDiff"), false)); },
            [&] {
                pagina.Escribe(QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR "
                                              "CLASS=TableTitulo><td ALIGN=center >")
                               + Titulo.toHtmlEscaped() + QStringLiteral("</td><TD ALIGN=right ></td></TR></TABLE>&nbsp"));
            },
            [&] {
                pagina.Escribe(QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>"));
                pagina.Escribe(QStringLiteral("<TR> "));
                for (const char* t : kTitulos) pagina.Escribe(QString::fromUtf8(t));
                if (ConDetalle)
                    for (const char* t : kTitulosDetalle) pagina.Escribe(QString::fromUtf8(t));
                pagina.Escribe(QStringLiteral("</TR>"));
            },
            [&] {
                // Building the statement in its own step means a retry of the opening below reuses
                // the text instead of rebuilding it.
                sql = Sentencia(TextoFiltro(Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta, NombreLike,
                                            Tc_Origen, Suc_Origen, Numero_Origen, Letra_Origen, Usuario, Vendedor),
                                ConDetalle);
            },
            [&] { db.AbrirRecordset(sql, rs); },
            [&] { conFilas = rs.State() != 0 && !rs.BOF() && !rs.EOF_(); },
            [&] {
                // The loop does not stop at the first match, so importeLinea ends on the last
                // column named Importe in any case, which in the detailed statement is the line's.
                for (int i = 0; conFilas && i < rs.FieldCount(); ++i)
                    if (rs.Fields(i).Name().compare(QLatin1String("Importe"), Qt::CaseInsensitive) == 0) importeLinea = i;
            },
            PasoMientras([&] { return conFilas && !rs.EOF_(); },
                         {[this] { if (avance_) avance_->Cede(); }, [&] { pagina.Escribe(QStringLiteral("<TR>")); },
                          fila, [&] { rs.MoveNext(); }},
                         dialogo),
            [&] {
                if (conFilas) pagina.Escribe(QStringLiteral("</TABLE>"));
            },
            [&] { pagina.Escribe(QStringLiteral("<BR>Se resaltan los comprobantes anulado<BR></body></html>")); },
        },
        dialogo);
    // No step closes the page, so this closes it whenever Abre succeeded, whether or not the steps
    // ran to the end.
    if (pagina.Abierto()) pagina.Cierra();
}

QString clsConsCptesVtas::ObtenerColorNivel(const QString& Cuenta) const {
    // Indexed by Nivel's result, 0 to 7; an empty code shares the chapter's colour.
    static const char* const colores[] = {"#f9aba9", "#f9aba9", "#f0aaa8", "#f0bab7",
                                          "#f0cac6", "#ffcac4", "#ffcac3", "#f0cac0"};
    return QString::fromLatin1(colores[Nivel(Cuenta)]);
}

qint16 clsConsCptesVtas::ObtenerProximaCuenta(const QString& Cuenta) const {
    const int n = Nivel(Cuenta);
    // Entry n is the end position of level n+1, and levels 5 to 7 all answer the sub-account
    // length since none is deeper; an empty code answers the chapter length.
    const qint16 valores[] = {ast::gPosCapitulo, ast::gPosSubCapitulo, ast::gPosRubro, ast::gPosSubRubro,
                              ast::gPosCuenta, ast::gPosSubCuenta, ast::gPosSubCuenta, ast::gPosSubCuenta};
    return valores[n];
}

qint16 clsConsCptesVtas::ObtenerAnteriorCuenta(const QString& Cuenta) const {
    const int n = Nivel(Cuenta);
    // Entry n is the end position of level n-1: a sub-chapter code answers the chapter length,
    // while a chapter code or an empty code answers 0.
    const qint16 valores[] = {0, 0, ast::gPosCapitulo, ast::gPosSubCapitulo, ast::gPosRubro, ast::gPosSubRubro,
                              ast::gPosCuenta, ast::gPosSubCuenta};
    return valores[n];
}

}  // namespace kv
