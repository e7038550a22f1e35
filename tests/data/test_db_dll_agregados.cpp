// Largest and smallest values of a column, and the object-name functions.
#include "comun/fixture_db_dll.h"

namespace kv {

namespace {

using prueba::ConBaseDemo;

class Agregados : public ConBaseDemo {
protected:
    void SetUp() override {
        ConBaseDemo::SetUp();
        ConectaGlobal();
        ASSERT_TRUE(gDB().gOpenFlag);
    }
    // The values are spliced into the SQL text: the price goes in unquoted, so it is stored as a
    // number.
    void Articulo(const QString& codigo, const QString& descripcion, const QString& rubro, const QString& precio) {
        Ejecuta(gDB(), QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO, PRECIO) "
                                      "VALUES ('%1', '%2', '%3', %4)")
                           .arg(codigo, descripcion, rubro, precio));
    }
};

TEST_F(Agregados, SinFilasDaVacio) {
    // With no rows, each look-up returns an empty Valor rather than zero.
    EXPECT_TRUE(gDB().BuscaMaximo("V_MA_ARTICULOS", "IDARTICULO").EsVacio());
    EXPECT_TRUE(gDB().BuscaMinimo("V_MA_ARTICULOS", "PRECIO").EsVacio());
    EXPECT_TRUE(gDB().BuscaUltimoCodigo("V_MA_ARTICULOS", "IDARTICULO", 8, "").EsVacio());
    // A condition that leaves no row is the same as an empty table.
    EXPECT_TRUE(gDB().BuscaMaximo("V_MA_ARTICULOS", "PRECIO", 5, nullptr).EsVacio());
}

TEST_F(Agregados, MaximoMinimoYUltimoCodigo) {
    Articulo("120", "Tornillo", "01", "12.5");
    Articulo("95", "Arandela", "02", "3.25");
    Articulo("A7", "Zapata", "02", "140");
    // A text maximum: with the date code its text, otherwise its leading number.
    EXPECT_EQ(gDB().BuscaMaximo("V_MA_ARTICULOS", "IDARTICULO", 7), Valor(QStringLiteral("A7")));
    // The descriptions have no leading number, so the text maximum "Zapata" comes back as 0.
    EXPECT_EQ(gDB().BuscaMaximo("V_MA_ARTICULOS", "DESCRIPCION"), Valor(0.0));
    QString condicion = QStringLiteral("  IDRUBRO = '02'  ");
    // The condition is passed by pointer. When no extra clause is needed it comes back unchanged,
    // surrounding blanks included.
    EXPECT_EQ(gDB().BuscaMaximo("V_MA_ARTICULOS", "PRECIO", 5, &condicion), Valor(140.0));
    EXPECT_EQ(condicion, QStringLiteral("  IDRUBRO = '02'  "));

    EXPECT_EQ(gDB().BuscaMinimo("V_MA_ARTICULOS", "PRECIO"), Valor(3.25));
    // A condition given by value, with its own blanks, limits the minimum to rubro 01, leaving the
    // single price 12.5.
    EXPECT_EQ(gDB().BuscaMinimo("V_MA_ARTICULOS", "PRECIO", 7, " IDRUBRO = '01' "), Valor(12.5));
    // The last code: the numeric ones only, as the condition asks.
    EXPECT_EQ(gDB().BuscaUltimoCodigo("V_MA_ARTICULOS", "IDARTICULO", 8, "IDARTICULO <> 'A7'"), Valor(95.0));
    // A blank condition counts as none, so the highest price, 140, is the last code.
    EXPECT_EQ(gDB().BuscaUltimoCodigo("V_MA_ARTICULOS", "PRECIO", 8, "   "), Valor(140.0));
}

TEST_F(Agregados, ArticulosConCeroAdelanteSeBuscanDeNuevo) {
    Articulo("0999", "Viejo", "09", "1");
    Articulo(" 77", "Nuevo", "01", "2");
    QString condicion;
    // The text maximum is "0999", since a blank sorts before '0'. Its leading zero makes the
    // look-up run again with a clause that excludes codes starting with '0' after ltrim. That
    // leaves " 77", read as 77.
    EXPECT_EQ(gDB().BuscaMaximo("v_ma_articulos", "IDARTICULO", 3, &condicion), Valor(77.0));
    // An empty condition receives the clause with a leading blank and no "and".
    EXPECT_EQ(condicion, QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'"));

    condicion = QStringLiteral("DESCRIPCION <> 'x'");
    EXPECT_EQ(gDB().BuscaMaximo("V_MA_ARTICULOS", "IDARTICULO", 3, &condicion), Valor(77.0));
    // A non-empty condition gets the clause joined with " and ".
    EXPECT_EQ(condicion, QStringLiteral("DESCRIPCION <> 'x' and substring(ltrim(idarticulo),1,1)<>'0'"));
}

TEST_F(Agregados, OtraColumnaConCeroAdelanteNoRepiteSinFin) {
    // The extra condition excludes article codes, not rubros: the second look-up finds the
    // same maximum and the answer is taken as it is.
    Articulo("A1", "Uno", "07", "1");
    Articulo("B2", "Dos", "03", "1");
    QString condicion;
    // "07" is the text maximum and has a leading zero, so the clause is added. No article code
    // starts with '0', so the same "07" is found again and returned as 7.
    EXPECT_EQ(gDB().BuscaMaximo("V_MA_ARTICULOS", "IDRUBRO", 8, &condicion), Valor(7.0));
    EXPECT_EQ(condicion, QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'"));
}

TEST_F(Agregados, ErrorLlegaAlLlamador) {
    // Clears the earlier boxes, so the final check sees only boxes raised by these calls.
    guion->Olvida();
    EXPECT_THROW(gDB().BuscaMaximo("NO_EXISTE", "X"), ErrorVB);
    EXPECT_THROW(gDB().BuscaMinimo("NO_EXISTE", "X"), ErrorVB);
    EXPECT_THROW(gDB().BuscaUltimoCodigo("NO_EXISTE", "X", 8, ""), ErrorVB);
    // Errors reach the caller as ErrorVB exceptions, and no message box is shown for them.
    EXPECT_TRUE(guion->preguntas().empty());
}

TEST(NombresDeObjetos, Proveedores) {
    EXPECT_EQ(DB_Dll::pSQLOLEDB(), "SQLOLEDB");
    EXPECT_EQ(DB_Dll::pJETOLEDB40(), "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(DB_Dll::pJETOLEDB35(), "Microsoft.Jet.OLEDB.3.51");
}

TEST(NombresDeObjetos, STFYStripOwner) {
    struct Caso {
        QString nombre;
        bool parte;
        QString resultado, queda;
    };
    // A name with three parts loses its first part, in both the result and the argument, whatever
    // the flag. A two-part name is left as it is in the argument, and the flag picks the part
    // after the dot (true) or before it (false).
    const Caso casos[] = {
        {"CLIENTES", true, "CLIENTES", "CLIENTES"},
        {"dbo.CLIENTES", true, "CLIENTES", "dbo.CLIENTES"},
        {"dbo.CLIENTES", false, "dbo", "dbo.CLIENTES"},
        {"EMPRESA.dbo.CLIENTES", true, "dbo.CLIENTES", "dbo.CLIENTES"},
        {"EMPRESA.dbo.CLIENTES", false, "dbo.CLIENTES", "dbo.CLIENTES"},
        {".T", true, "T", ".T"},
    };
    for (const Caso& c : casos) {
        QString nombre = c.nombre;
        EXPECT_EQ(DB_Dll::stSTF(nombre, c.parte), c.resultado) << c.nombre.toStdString();
        EXPECT_EQ(nombre, c.queda) << c.nombre.toStdString();
    }
    QString sinDueno = QStringLiteral("TABLA");
    EXPECT_EQ(DB_Dll::StripOwner(sinDueno), "TABLA");
    QString conDueno = QStringLiteral("dbo.TABLA");
    EXPECT_EQ(DB_Dll::StripOwner(conDueno), "TABLA");
    // StripOwner also changes its argument to the name without the owner.
    EXPECT_EQ(conDueno, "TABLA");
}

TEST(NombresDeObjetos, CorchetesConexionYArchivo) {
    struct Caso {
        QString (*funcion)(const QString&);
        const char* entrada;
        const char* esperado;
    };
    // AddBrackets brackets only a name with a blank that is not already bracketed. A lone "["
    // strips to empty. StripConnect keeps the trimmed part before "->" in the first case, while
    // "X->Y" and "->ODBC" give empty. StripFileName drops the last backslash and what follows, so
    // a name with no backslash gives empty.
    const Caso casos[] = {
        {DB_Dll::AddBrackets, "Mis Datos", "[Mis Datos]"},
        {DB_Dll::AddBrackets, "[Mis Datos]", "[Mis Datos]"},
        {DB_Dll::AddBrackets, "DATOS", "DATOS"},
        {DB_Dll::StripBrackets, "[Mis Datos]", "Mis Datos"},
        {DB_Dll::StripBrackets, "DATOS", "DATOS"},
        {DB_Dll::StripBrackets, "[", ""},
        {DB_Dll::StripBrackets, "[]", ""},
        {DB_Dll::StripConnect, "CLIENTES", "CLIENTES"},
        {DB_Dll::StripConnect, "CLIENTES ->ODBC", "CLIENTES"},
        {DB_Dll::StripConnect, "X->Y", ""},
        {DB_Dll::StripConnect, "->ODBC", ""},
        {DB_Dll::StripFileName, "C:\\Datos\\base.mdb", "C:\\Datos"},
        {DB_Dll::StripFileName, "C:\\Datos\\", "C:\\Datos"},
        {DB_Dll::StripFileName, "base.mdb", ""},
        {DB_Dll::StripFileName, "", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.funcion(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
}

}  // namespace

}  // namespace kv
