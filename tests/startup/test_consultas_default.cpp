/*
 * Checks that CreaConsultasDefault writes eleven fixed-width look-up records, that a second call
 * on the same file appends another full copy after the first, and that a path in a missing folder
 * raises ErrorVB. The expected bytes are rebuilt by hand from a title;table;columns list, so any
 * change in a width, an order or a letter case shows up as a byte difference.
 */
#include "comun/comun.h"
#include "platform/basic/error_vb.h"
#include "startup/consultas_default.h"

#include <QFile>

namespace kv {

using prueba::ConCarpeta;
using ConsultasDefault = ConCarpeta;

namespace {

// The file the look-up dialog of every program of the suite expects, written out by hand.
QByteArray ArchivoEsperado() {
    // title ; table ; columns
    const char* const filas =
        "ARTICULOS;V_MA_ARTICULOS;|DESCRIPCION|IDARTICULO|\n"
        "CLIENTES;VT_CLIENTES;|RAZON_SOCIAL|CODIGO|CONTACTO|\n"
        "PROVEEDORES;VT_PROVEEDORES;|RAZON_SOCIAL|CODIGO|\n"
        "CONTACTOS;MA_CONTACTOS;|Nombre_y_Apellido|Domicilio|Localidad|Telefono|\n"
        "VENDEDORES;V_TA_VENDEDORES;|NOMBRE|IDVENDEDOR|\n"
        "TECNICOS;V_TA_TECNICOS;|NOMBRE|IDTECNICO|\n"
        "MANTENIMIENTOS;V_MA_MANTENIMIENTOS;|DESCRIPCION|CODIGO|\n"
        "CUENTAS;MA_CUENTAS;|DESCRIPCION|CODIGO|\n"
        "TAREAS;V_TA_Tareas;|Descripcion|IdTarea|\n"
        "UnidadNegocio;V_TA_UnidadNegocio;|Descripcion|Codigo|\n"
        "DEPOSITO;V_TA_DEPOSITO;|Descripcion|IdDeposito|";
    QByteArray r;
    for (const QByteArray& fila : QByteArray(filas).split('\n')) {
        const QList<QByteArray> f = fila.split(';');
        // Each record is the title padded to 100, the table padded to 100, the columns padded to
        // 500, then 500 blanks and CR LF: 100+100+500+500+2 = 1202 bytes.
        r += f[0].leftJustified(100, ' ') + f[1].leftJustified(100, ' ') + f[2].leftJustified(500, ' ') +
             QByteArray(500, ' ') + "\r\n";
    }
    return r;
}

}  // namespace

TEST_F(ConsultasDefault, ArchivoNuevoTieneOnceRegistrosFijos) {
    const QString ruta = carpeta.archivo("consultas.vqx");
    CreaConsultasDefault(ruta);
    const QByteArray datos = carpeta.Lee("consultas.vqx");
    // Eleven records of 1202 bytes make 13222.
    ASSERT_EQ(datos.size(), 13222);
    EXPECT_EQ(datos, ArchivoEsperado());
    for (int n = 0; n < 11; ++n) {
        // Record n starts at n × 1202. Bytes 700 to 1199 are the blank reserve, and 1200 and 1201
        // end the line.
        const QByteArray reg = datos.mid(n * 1202, 1202);
        EXPECT_EQ(reg.at(1200), '\r') << n;
        EXPECT_EQ(reg.at(1201), '\n') << n;
        EXPECT_EQ(reg.mid(700, 500), QByteArray(500, ' ')) << n;
    }
    // Index 8 is the ninth record, TAREAS, whose mixed-case table and column names must stay as
    // written.
    const QByteArray noveno = datos.mid(8 * 1202, 1202);
    EXPECT_EQ(noveno.mid(0, 100), QByteArray("TAREAS").leftJustified(100, ' '));
    EXPECT_EQ(noveno.mid(100, 100), QByteArray("V_TA_Tareas").leftJustified(100, ' '));
    EXPECT_EQ(noveno.mid(200, 500), QByteArray("|Descripcion|IdTarea|").leftJustified(500, ' '));
    const QByteArray segundo = datos.mid(1202, 1202);
    EXPECT_EQ(segundo.mid(200, 500), QByteArray("|RAZON_SOCIAL|CODIGO|CONTACTO|").leftJustified(500, ' '));
}

TEST_F(ConsultasDefault, ArchivoExistenteConservaSusRegistros) {
    const QString ruta = carpeta.archivo("consultas.vqx");
    CreaConsultasDefault(ruta);
    // The second call adds the same eleven records after the first, so the file doubles in size
    // and both halves match.
    CreaConsultasDefault(ruta);
    const QByteArray datos = carpeta.Lee("consultas.vqx");
    ASSERT_EQ(datos.size(), 2 * 13222);
    EXPECT_EQ(datos.left(13222), datos.mid(13222));
}

TEST_F(ConsultasDefault, CarpetaInexistenteLevantaError) {
    // A missing parent folder is not created; the failure comes out as ErrorVB.
    EXPECT_THROW(CreaConsultasDefault(carpeta.archivo("no/existe/consultas.vqx")), ErrorVB);
}

}  // namespace kv
