/*
 * Writes the default lookup definitions as fixed-length records. The title and column list are
 * trimmed, each field is cut or padded with blanks to its width, the spare field is all blanks,
 * and CR LF closes the record. Any failure to open, seek or write raises error 75 with the path.
 */
#include "startup/consultas_default.h"

#include "platform/basic/error_vb.h"

#include <QFile>

namespace kv {

namespace {

struct Consulta {
    const char* titulo;
    const char* tabla;
    const char* columnas;
};

constexpr Consulta kDefecto[] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|"},
    {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
    {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
};

// A fixed-length field: cut to its length, padded with blanks.
QByteArray Campo(const QByteArray& valor, int largo) {
    QByteArray c = valor.left(largo);
    c.append(QByteArray(largo - c.size(), ' '));
    return c;
}

}  // namespace

void CreaConsultasDefault(const QString& ruta) {
    QFile f(ruta);
    // ReadWrite creates the file when it is missing and keeps what an existing one holds.
    if (!f.open(QIODevice::ReadWrite)) {
        throw ErrorVB(75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + ruta,
                      QStringLiteral("CreaConsultasDefault"));
    }
    for (const Consulta& c : kDefecto) {
        // Each record goes after the whole records already there, so an existing file
        // keeps its records and the defaults follow them.
        const qint64 numero = f.size() / LargoRegistroConsulta + 1;
        QByteArray registro;
        registro.reserve(LargoRegistroConsulta);
        registro += Campo(QByteArray(c.titulo).trimmed(), 100);
        registro += Campo(QByteArray(c.tabla), 100);
        registro += Campo(QByteArray(c.columnas).trimmed(), 500);
        registro += Campo({}, 500);
        registro += "\r\n";
        // The position is the file's size rounded down to whole records. A file of 2500 bytes
        // holds 2 whole records, so the next one goes at 2404 and writes over the 96 bytes of the
        // partial one.
        if (!f.seek((numero - 1) * LargoRegistroConsulta) || f.write(registro) != registro.size()) {
            throw ErrorVB(75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + ruta,
                          QStringLiteral("CreaConsultasDefault"));
        }
    }
}

}  // namespace kv
