#pragma once
// Which ledger accounts the suite uses for IVA and the related taxes, on purchases and on
// sales, for one IVA condition: from the motive's accounts when a motive is given, then from
// the company's row of TA_CUENTASIVA, then from the configuration. Reads only.
//
// A failing read asks the data layer's error dialog: Retry reads again, Ignore goes on with
// the next read, any other answer ends the resolution with the outputs as they stand.
#include <QString>
#include <functional>

namespace kv {

class DB_Dll;

class CuentasIVA {
public:
    // The configuration value of a key (one blank for a missing key).
    using LectorCfg = std::function<QString(const QString& clave)>;

    // `cfg`: the company's configuration (the program hands ModGlobal::Cfg).
    CuentasIVA(DB_Dll& db, LectorCfg cfg);

    // The accounts one resolution gives; sales withhold no income tax and leave retGan empty.
    struct Salidas {
        QString iva, rec, impInt, descuentos, percIva, percIb, retGan, itc;
    };
    // Purchases and sales resolve alike, each book with its own columns (Libro); a resolution
    // ended by the error dialog gives what it had found.
    Salidas ObtieneCuentaIVACF(int CondIVA, const QString& IdMotivoCpra);
    Salidas ObtieneCuentaIVADF(int CondIVA, const QString& IdMotivoVta);

    // The company's IVA condition: the leading number of the key "condiva", rounded half to
    // even (0 for a missing key).
    int CondicionEmpresa() const;
    // The IVA account of one book for the company's condition, with no motive.
    QString CuentaIVA(bool compras);

    struct Libro;

private:
    void ObtieneCuentas(const Libro& libro, int CondIVA, Salidas& c, const QString& IdMotivo);

    DB_Dll& db_;
    LectorCfg cfg_;
};

}  // namespace kv
