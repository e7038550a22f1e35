/*
 * Shows the code look-up. Busca finds the table's record in the definition file (LeeDefiniciones,
 * BuscaDefinicion), builds a SELECT over its columns plus the key field, and opens it on the given
 * connection or on the look-up's own (Conexion). The rows then go to the installed window, and the
 * chosen key is kept for ValorElegido. A failure to open the rows is shown in a message box and
 * ends the look-up with nothing chosen. Buscador gives the object shared by the whole process.
 */
#include "platform/utilidades/buscador_codigos.h"

#include "platform/basic/archivo_texto.h"
#include "platform/basic/conversiones.h"
#include "platform/dialogos/dialogos.h"
#include "platform/utilidades/ventanas.h"

#include <QFile>

namespace kv {

namespace {

// Fields are fixed-width slices of the record; trimming drops their padding blanks.
QString Campo(const QByteArray& registro, int desde, int largo) {
    return DeWindows1252(registro.mid(desde, largo)).trimmed();
}

}  // namespace

BuscadorCodigos::BuscadorCodigos() = default;
BuscadorCodigos::~BuscadorCodigos() = default;

BuscadorCodigos& Buscador() {
    static BuscadorCodigos b;
    return b;
}

ado::Connection* BuscadorCodigos::Conexion() {
    if (!conexion_) conexion_ = std::make_unique<ado::Connection>();
    // The open connection is reused only while the string it was opened with still equals
    // CadenaConexion; a changed string closes it and opens it again.
    if (conexion_->State() == ado::adStateOpen && cadenaAbierta_ == CadenaConexion) return conexion_.get();
    if (conexion_->State() == ado::adStateOpen) conexion_->Close();
    // Cleared before the attempt, so a failed Open leaves no string that matches and the next call
    // tries again.
    cadenaAbierta_.clear();
    if (!CadenaConexion.isEmpty()) {
        try {
            conexion_->Open(CadenaConexion);
            cadenaAbierta_ = CadenaConexion;
        } catch (const ErrorVB&) {
            // Left closed: Busca reports it when the look-up is asked for.
        }
    }
    return conexion_.get();
}

std::vector<BuscadorCodigos::Definicion> BuscadorCodigos::LeeDefiniciones(const QString& archivo) {
    std::vector<Definicion> definiciones;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return definiciones;
    const QByteArray datos = f.readAll();
    // Only whole records are read: 2500 bytes give two records (at 0 and 1202), and the last 96
    // bytes are left out.
    for (qsizetype inicio = 0; inicio + LargoRegistro <= datos.size(); inicio += LargoRegistro) {
        const QByteArray registro = datos.mid(inicio, LargoRegistro);
        // Title at bytes 0–99, table at 100–199, and "|"-separated columns at 200–699.
        Definicion d{Campo(registro, 0, 100), Campo(registro, 100, 100),
                     Campo(registro, 200, 500).split('|', Qt::SkipEmptyParts)};
        for (QString& c : d.Columnas) c = c.trimmed();
        // Columns made only of blanks are empty after trimming and are removed.
        d.Columnas.removeAll(QString());
        if (!d.Tabla.isEmpty()) definiciones.push_back(std::move(d));
    }
    return definiciones;
}

std::optional<BuscadorCodigos::Definicion> BuscadorCodigos::BuscaDefinicion(const QString& archivo,
                                                                             const QString& tabla) {
    // The first matching record wins.
    for (auto& d : LeeDefiniciones(archivo))
        if (d.Tabla.compare(tabla.trimmed(), Qt::CaseInsensitive) == 0) return d;
    return std::nullopt;
}

bool BuscadorCodigos::Busca(const QString& vista, ado::Connection* conexion, const QString&,
                            const QString&, const QString&, const QString&, bool, const QString&) {
    // Cleared first, so any early false leaves ValorElegido empty.
    valorElegido_.clear();
    if (!Habilitado) return false;
    if (!conexion) conexion = Conexion();

    const auto definicion = BuscaDefinicion(ArchivoDefiniciones, vista);
    const QString titulo = definicion && !definicion->Titulo.isEmpty() ? definicion->Titulo : vista.trimmed();
    QStringList columnas = definicion ? definicion->Columnas : QStringList();
    // Counted before the key field is appended; -1 (no defined columns) later becomes the row
    // set's field count.
    const int visibles = columnas.isEmpty() ? -1 : static_cast<int>(columnas.size());
    if (!columnas.isEmpty() && !CampoClave.isEmpty() && !columnas.contains(CampoClave, Qt::CaseInsensitive))
        columnas << CampoClave;
    // Columns "Codigo|Nombre" with CampoClave "Id" give "SELECT Codigo, Nombre, Id FROM vista
    // ORDER BY 1"; with no definition, "SELECT *".
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY 1")
                            .arg(columnas.isEmpty() ? QStringLiteral("*") : columnas.join(QStringLiteral(", ")),
                                 vista.trimmed());

    ado::Recordset filas;
    int clave = 0;
    try {
        // The look-up's own connection, left closed when its string failed to open, is reported
        // here.
        if (!conexion || conexion->State() != ado::adStateOpen)
            throw ErrorVB(errores::ConexionNoValida,
                          QStringLiteral("No hay conexión con la base de datos para la búsqueda"));
        filas.Open(sql, conexion);
        if (!CampoClave.isEmpty()) {
            // With no CampoClave, clave stays 0, the first field.
            clave = filas.IndiceDe(CampoClave);
            if (clave < 0)
                throw ErrorVB(errores::CampoNoEncontrado,
                              QStringLiteral("No se encontró el campo %1 en %2").arg(CampoClave, vista.trimmed()));
        }
    } catch (const ErrorVB& e) {
        Dlg().MsgBox(e.Description, estilo::OK | estilo::Critical, titulo);
        return false;
    }
    const auto elegido =
        VentanasActuales().EligeFila(titulo, filas, clave, visibles < 0 ? filas.FieldCount() : visibles, columnas);
    if (!elegido) return false;
    valorElegido_ = *elegido;
    return true;
}

}  // namespace kv
