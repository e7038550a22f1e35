// The code look-up on a demo company database, driven offscreen as a user would.
#include "platform/utilidades/buscador_codigos.h"

#include "platform/basic/archivo_texto.h"
#include "platform/dialogos/dialogos_guion.h"
#include "platform/utilidades/utilidades.h"
#include "widgets/ventanas_utilidades.h"
#include "comun/comun.h"
#include "comun/espera_caja.h"

#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "comun/base_demo.h"

namespace kv {
namespace {

// Builds one fixed-width definition record in Windows-1252: 100 bytes of title, 100 of table, 500
// of columns, 500 blank bytes and a CRLF, 1202 bytes in all. leftJustified pads each field with
// blanks and cuts longer text.
QByteArray Registro(const QString& titulo, const QString& tabla, const QString& columnas) {
    auto campo = [](const QString& t, int largo) { return AWindows1252(t).leftJustified(largo, ' ', true); };
    return campo(titulo, 100) + campo(tabla, 100) + campo(columnas, 500) + QByteArray(500, ' ') + "\r\n";
}

class Busqueda : public prueba::ConCarpeta {
protected:
    // Writes two definitions and points the look-up at them, then fills a demo database with three
    // business units. The connection must open before any test runs.
    void SetUp() override {
        QFile f(carpeta.archivo("consultas.vqx"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Registro("CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"));
        f.write(Registro("Unidades de Negocio", "V_TA_UnidadNegocio", "|Descripcion|PDV|"));
        f.close();
        buscador.ArchivoDefiniciones = carpeta.archivo("consultas.vqx");
        buscador.Habilitado = true;
        buscador.CampoClave = "CODIGO";
        const QString base = prueba::CreaBaseVacia(carpeta.ruta(), "EMPRESA");
        ASSERT_TRUE(prueba::EjecutaEnBase(
            base, "INSERT INTO V_TA_UnidadNegocio (CODIGO, DESCRIPCION, PDV) VALUES "
                  "('0001', 'Casa Central', '0001'), ('0002', 'Sucursal Sur', '0005'), "
                  "('0003', 'Sucursal Norte', '0007')"));
        buscador.CadenaConexion =
            "PROVIDER=SQLOLEDB;Server=SQLITE;Database =EMPRESA;UId=EMPRESA;Pwd=EMPRESA;";
        ASSERT_EQ(buscador.Conexion()->State(), ado::adStateOpen);
        // Without this, Busca reads the rows but shows no window, as
        // WithoutTheProgramsWindowsNothingIsChosen checks.
        InstalaVentanasUtilidades();  // the look-up window, as the program installs it
    }
    void TearDown() override {
        // Scripted dialogs and installed windows are cleared so the next test starts without them.
        EstableceDialogos(nullptr);
        EstableceVentanas(nullptr);
    }

    BuscadorCodigos buscador;
};

TEST_F(Busqueda, DefinitionRecordsAreFixedWidth) {
    QFile f(carpeta.archivo("consultas.vqx"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(Registro(QStringLiteral("Señas"), "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|"));
    // These 600 bytes are shorter than a full record, so they are not read as a fourth definition.
    f.write(QByteArray(600, ' '));  // an incomplete record
    f.close();
    const auto d = BuscadorCodigos::LeeDefiniciones(carpeta.archivo("consultas.vqx"));
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].Titulo, "CLIENTES");
    EXPECT_EQ(d[0].Tabla, "VT_CLIENTES");
    EXPECT_EQ(d[0].Columnas, (QStringList{"RAZON_SOCIAL", "CODIGO", "CONTACTO"}));
    EXPECT_EQ(d[2].Titulo, QStringLiteral("Señas"));
    // The table name is matched regardless of case.
    const auto u = BuscadorCodigos::BuscaDefinicion(carpeta.archivo("consultas.vqx"), "v_ta_unidadnegocio");
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->Titulo, "Unidades de Negocio");
    EXPECT_FALSE(BuscadorCodigos::BuscaDefinicion(carpeta.archivo("consultas.vqx"), "V_TA_CAJAS"));
    EXPECT_TRUE(BuscadorCodigos::LeeDefiniciones(carpeta.archivo("falta.vqx")).empty());
}

TEST_F(Busqueda, SwitchedOffShowsNothing) {
    buscador.Habilitado = false;
    // With the look-up switched off, Busca returns false and leaves no chosen value, even with a
    // working connection.
    EXPECT_FALSE(buscador.Busca("V_TA_UnidadNegocio", buscador.Conexion(), "", "", "", "", false, ""));
    EXPECT_EQ(buscador.ValorElegido(), "");
}

TEST_F(Busqueda, AnUnusableConnectionIsReportedAndNothingIsChosen) {
    auto guion = std::make_shared<DialogosGuion>();
    EstableceDialogos(guion);
    buscador.CadenaConexion = "PROVIDER=SQLOLEDB;Server=SQLITE;Database=NOEXISTE;UId=a;Pwd=b;";
    EXPECT_FALSE(buscador.Busca("V_TA_UnidadNegocio"));
    EXPECT_EQ(buscador.ValorElegido(), "");
    // The failed connection raises exactly one dialog, titled with the view's definition title.
    ASSERT_EQ(guion->preguntas().size(), 1u);
    EXPECT_EQ(guion->preguntas()[0].titulo, "Unidades de Negocio");
}

// The library draws nothing of its own: without the program's windows the look-up still reads
// its rows but no row is chosen and nothing waits for a user.
TEST_F(Busqueda, WithoutTheProgramsWindowsNothingIsChosen) {
    EstableceVentanas(nullptr);
    EXPECT_FALSE(buscador.Busca("V_TA_UnidadNegocio"));
    EXPECT_EQ(buscador.ValorElegido(), "");
}

// What the look-up window showed.
struct Vista {
    QString titulo;
    QStringList columnas;  // the visible ones
    QStringList filas;     // first visible cell of each visible row
};
// Reads only the visible columns and rows, so rows the filter hides are left out.
Vista Mira(QWidget* caja) {
    Vista v;
    v.titulo = caja->windowTitle();
    auto* grilla = caja->findChild<QTableWidget*>();
    for (int c = 0; c < grilla->columnCount(); ++c)
        if (!grilla->isColumnHidden(c)) v.columnas << grilla->horizontalHeaderItem(c)->text();
    for (int f = 0; f < grilla->rowCount(); ++f)
        if (!grilla->isRowHidden(f)) v.filas << grilla->item(f, 0)->text();
    return v;
}

TEST_F(Busqueda, FilterAndEnterChooseTheKey) {
    Vista antes, despues;
    prueba::AlAbrirse([&](QWidget* caja) {
        antes = Mira(caja);
        auto* filtro = caja->findChild<QLineEdit*>("filtro");
        // Typing "sur" leaves only "Sucursal Sur", whose key 0002 is what Enter chooses.
        QTest::keyClicks(filtro, "sur");
        despues = Mira(caja);
        QTest::keyClick(filtro, Qt::Key_Return);
    });
    EXPECT_TRUE(buscador.Busca("V_TA_UnidadNegocio", buscador.Conexion(), "", "", "", "", false, ""));
    EXPECT_EQ(buscador.ValorElegido(), "0002");
    EXPECT_EQ(antes.titulo, "Unidades de Negocio");
    // The key column is read but not shown when the definition does not list it.
    EXPECT_EQ(antes.columnas, (QStringList{"Descripcion", "PDV"}));
    // The rows appear sorted by their first visible column, not in the order they were inserted
    // (Central, Sur, Norte).
    EXPECT_EQ(antes.filas, (QStringList{"Casa Central", "Sucursal Norte", "Sucursal Sur"}));
    EXPECT_EQ(despues.filas, (QStringList{"Sucursal Sur"}));
}

TEST_F(Busqueda, DoubleClickChoosesAndCancelChoosesNothing) {
    prueba::AlAbrirse([](QWidget* caja) {
        auto* grilla = caja->findChild<QTableWidget*>();
        // In that sorted order, row 1 is "Sucursal Norte", whose key is 0003.
        grilla->setCurrentCell(1, 0);
        emit grilla->cellDoubleClicked(1, 0);
    });
    EXPECT_TRUE(buscador.Busca("V_TA_UnidadNegocio"));
    EXPECT_EQ(buscador.ValorElegido(), "0003");

    prueba::AlAbrirse([](QWidget* caja) { QTest::keyClick(caja, Qt::Key_Escape); });
    // Escape cancels the window: Busca returns false and clears the value chosen by the previous
    // call.
    EXPECT_FALSE(buscador.Busca("V_TA_UnidadNegocio"));
    EXPECT_EQ(buscador.ValorElegido(), "");
}

TEST_F(Busqueda, ArrowsFromTheFilterIntoTheGrid) {
    prueba::AlAbrirse([](QWidget* caja) {
        auto* filtro = caja->findChild<QLineEdit*>("filtro");
        QTest::keyClicks(filtro, "sucursal");
        // "sucursal" leaves Norte and Sur. Down from the filter moves into the grid on Norte, and
        // the next Down moves to Sur, key 0002.
        QTest::keyClick(filtro, Qt::Key_Down);
        auto* grilla = caja->findChild<QTableWidget*>();
        QTest::keyClick(grilla, Qt::Key_Down);
        QTest::keyClick(grilla, Qt::Key_Return);
    });
    EXPECT_TRUE(buscador.Busca("V_TA_UnidadNegocio"));
    EXPECT_EQ(buscador.ValorElegido(), "0002");
}

TEST_F(Busqueda, WithoutADefinitionEveryColumnShowsUnderTheViewsName) {
    Vista vista;
    prueba::AlAbrirse([&](QWidget* caja) {
        vista = Mira(caja);
        // Enter is pressed without moving, so the first row is chosen.
        QTest::keyClick(caja->findChild<QLineEdit*>("filtro"), Qt::Key_Enter);
    });
    buscador.ArchivoDefiniciones = carpeta.archivo("falta.vqx");
    EXPECT_TRUE(buscador.Busca("V_TA_UnidadNegocio"));
    EXPECT_EQ(buscador.ValorElegido(), "0001");
    // Without a definition file, the title is the view's name, all five columns of the view are
    // shown, and rows sort by the code column.
    EXPECT_EQ(vista.titulo, "V_TA_UnidadNegocio");
    EXPECT_EQ(vista.columnas.size(), 5);
    EXPECT_EQ(vista.filas, (QStringList{"0001", "0002", "0003"}));
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// A window is set up only by the windows the program installed: centred over its parent.
TEST(PreparaFormulario, CentraSoloConLasVentanasDelPrograma) {
    QWidget padre;
    padre.setGeometry(100, 80, 800, 600);
    QDialog ventana(&padre);
    ventana.setGeometry(0, 0, 200, 100);
    EstableceVentanas(nullptr);
    // With no windows installed, PreparaFormulario leaves the window where it was.
    Util().PreparaFormulario(&ventana, 0);
    EXPECT_EQ(ventana.pos(), QPoint(0, 0));
    InstalaVentanasUtilidades();
    Util().PreparaFormulario(&ventana, 0);
    const QPoint diferencia = ventana.frameGeometry().center() - padre.geometry().center();
    // With the installed windows, the window's centre lands within 2 pixels of the parent's,
    // allowing for rounding.
    EXPECT_LE(diferencia.manhattanLength(), 2);
    EstableceVentanas(nullptr);
}

}  // namespace
}  // namespace kv
