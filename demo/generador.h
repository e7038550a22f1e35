#pragma once
// The demo company: a plausible Argentine company with a year of sales and purchases, their
// accounting entries, IVA books and stock lines, and faults of every kind the checks look for.
// The same options and seed give the same database, row for row.
#include <QString>
#include <map>
#include <vector>

namespace kv::demo {

// The kinds of planted fault, as recorded in AUX_FALLAS_PLANTADAS.FALLA.
namespace falla {
enum Tipo {
    DesbalanceoDentroTolerancia,  // entry off by more than 0 and at most 1
    DesbalanceoFueraTolerancia,   // entry off by more than 1
    HuecoNumeracion,              // numbers missing before a sales voucher
    NumeroRepetido,               // a sales voucher booked twice under its number
    NetoGravadoVentas,            // book net taxed amount disagrees with its IVA
    NetoGravadoCompras,
    SinCuentaIVA,                 // sales entry with its IVA on another account
    ImporteCuentaIVA,             // sales entry whose IVA line holds another amount
    CabeceraDetalle,              // book header against the voucher's stock lines
    TotalLineaVentas,             // book total disagrees with its parts
    TotalLineaCompras,
    FechasDistintas,              // an entry whose lines carry two dates
    Cantidad
};
// The name stored for each kind ("DesbalanceoDentroTolerancia", ...).
QString Nombre(int tipo);
}  // namespace falla

struct OpcionesGenerador {
    int comprobantes = 3000;   // sales and purchase vouchers of the year
    quint64 semilla = 1;
    int anio = 2024;           // the year of the vouchers: fiscal year (PERIODO) 2
    QString razonSocial = QStringLiteral("DEMOSTRACION S.A.");
    QString cuit = QStringLiteral("30712345674");
    bool cuentasReducidas = false;  // a chart without a few accounts (the second company)
};

struct ResumenGeneracion {
    qint64 comprobantes = 0, lineasAsiento = 0, lineasStock = 0;
    std::vector<int> fallas = std::vector<int>(falla::Cantidad, 0);
    double segundos = 0;
};

// Writes a company database into `archivo` (replacing it) from the schema.
// Raises kv::ErrorVB when the file cannot be written.
ResumenGeneracion GeneraEmpresa(const QString& archivo, const OpcionesGenerador& opciones);

// Writes the statistics database with its configuration.
void GeneraEstadisticas(const QString& archivo);

// The planted-fault counts of a generated company, by kind name, read back from the file.
std::map<QString, int> LeeFallasPlantadas(const QString& archivo);

}  // namespace kv::demo
