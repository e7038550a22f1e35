/*
 * Finds the ledger accounts for IVA and the related taxes, for one book and one IVA condition, by
 * filling them in layers. First comes the motive's row, when a motive is given. Then the company's
 * row of TA_CUENTASIVA fills only what is still empty, and the configuration comes last. Libro
 * holds each book's columns as four functions, and Compras and Ventas each build one static
 * instance. ObtieneCuentas runs the same five steps for either book under EjecutaPasos, with one
 * recordset shared: the second step reopens it on the table, and the last three read the row it
 * stands on.
 */
#include "ivabooks/cuenta_iva.h"

#include "data/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/pasos.h"
#include "platform/utilidades/utilidades.h"

namespace kv {

namespace {

// No WHERE: the steps that follow read only the row the recordset stands on once it is opened.
const QString SentenciaTabla = QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)  ");

// An account as the tables hold it: Null as empty, blanks around it dropped.
QString Cuenta(const ado::Recordset& rs, const char* campo) {
    return Utilidades::NzTexto(rs[QLatin1String(campo)]).trimmed();
}

// Fills only an output that is exactly empty; one holding blanks keeps them.
void SiVacia(QString& salida, const QString& valor) {
    if (salida.isEmpty()) salida = valor;
}
// Also replaces an output made only of blanks; the value written goes in as given, with no
// trimming of its own.
void SiVaciaRecortada(QString& salida, const QString& valor) {
    if (salida.trimmed().isEmpty()) salida = valor;
}

// The motive is trimmed and the condition written as decimal text. Each goes through TextoSQL and
// is compared as a quoted text, so condition 2 is matched as CONDIVA = '2' after TextoSQL.
QString SentenciaMotivo(const QString& vista, const QString& campo, const QString& motivo, int condicion) {
    return QStringLiteral("SELECT * FROM ") + vista + QStringLiteral("  with(nolock)  WHERE ") + campo +
           QStringLiteral(" = '") + Utilidades::TextoSQL(motivo.trimmed(), Utilidades::FormatoCodigo) +
           QStringLiteral("' AND CONDIVA = '") +
           Utilidades::TextoSQL(QString::number(condicion).trimmed(), Utilidades::FormatoCodigo) + QStringLiteral("'");
}

// The lambda holds `db` by reference, so the responder must not outlive it. The routine name goes
// to TratamientoErrores with no further argument.
Respondedor DialogoDatos(DB_Dll& db, const QString& rutina) {
    return [&db, rutina](const ErrorVB& e) { return db.TratamientoErrores(e, std::nullopt, rutina); };
}

}  // namespace

CuentasIVA::CuentasIVA(DB_Dll& db, LectorCfg cfg) : db_(db), cfg_(std::move(cfg)) {}

int CuentasIVA::CondicionEmpresa() const { return CInt(Val(cfg_(QStringLiteral("condiva")))); }

// With an empty motive the first step reads nothing, so only the table and the configuration give
// the account.
QString CuentasIVA::CuentaIVA(bool compras) {
    const int condicion = CondicionEmpresa();
    return (compras ? ObtieneCuentaIVACF(condicion, QString()) : ObtieneCuentaIVADF(condicion, QString())).iva;
}

// What sets the two books apart: where a motive's accounts are, which columns each step
// reads and which configuration keys complete them. The steps around them are the same.
struct CuentasIVA::Libro {
    // The view and its column that the motive's query filters on.
    const char* vistaMotivo;
    const char* campoMotivo;
    // The name handed to the error dialog for this book's reads.
    const char* rutina;
    // The motive's row found: its accounts.
    void (*DelMotivo)(const ado::Recordset& rs, int condicion, Salidas& c);
    // The IVA account (and the recoverable one) of the condition, from the company's row.
    void (*DeLaCondicion)(const ado::Recordset& rs, int condicion, Salidas& c);
    // The other taxes' accounts still empty, from the company's row.
    void (*DeLaTabla)(const ado::Recordset& rs, Salidas& c);
    // What is still blank, from the configuration (and, for sales, the company's row).
    void (*DeLaConfiguracion)(const ado::Recordset& rs, const LectorCfg& cfg, Salidas& c);
};

namespace {

const CuentasIVA::Libro& Compras() {
    static const CuentasIVA::Libro libro{
        "V_TA_INPUT_COMPRAS", "IDMOTIVOCPRA", "CuentaIVACF",
        [](const ado::Recordset& rs, int condicion, CuentasIVA::Salidas& c) {
            // The motive's row overwrites each of these outputs outright rather than filling
            // blanks; rec is kept only for condition 2.
            c.iva = Cuenta(rs, "CFI_IVARI");
            c.rec = condicion == 2 ? Cuenta(rs, "CFI_IVARNI") : QString();
            c.percIva = Cuenta(rs, "C_CFI_PERCIVA");
            c.percIb = Cuenta(rs, "C_CFI_PERCIB");
            c.retGan = Cuenta(rs, "C_CFI_PERCGAN");
            c.impInt = Cuenta(rs, "C_CFI_IMPINT");
            c.itc = Cuenta(rs, "C_CFI_IMPITC");
            c.descuentos = Cuenta(rs, "C_CFI_DESCUENTO");
        },
        [](const ado::Recordset& rs, int condicion, CuentasIVA::Salidas& c) {
            // For purchases the condition's own column comes first. Conditions 1, 4 and 7 read
            // CFI_IVARI, 2 reads CFI_IVARI with rec from CFI_IVARI1, 3 and 6 read CFI_IVARI2, and
            // 5 reads CFI_IVARI3. Any other condition leaves both outputs as they are. Example:
            // condition 3, no motive, CFI_IVARI2 blank: iva is still empty after the switch and
            // takes CFI_IVARI below.
            switch (condicion) {
            case 1: case 4: case 7:
                SiVacia(c.iva, Cuenta(rs, "CFI_IVARI"));
                c.rec.clear();
                break;
            case 2:
                SiVacia(c.iva, Cuenta(rs, "CFI_IVARI"));
                SiVacia(c.rec, Cuenta(rs, "CFI_IVARI1"));
                break;
            case 3: case 6:
                SiVacia(c.iva, Cuenta(rs, "CFI_IVARI2"));
                c.rec.clear();
                break;
            case 5:
                SiVacia(c.iva, Cuenta(rs, "CFI_IVARI3"));
                c.rec.clear();
                break;
            default:
                break;
            }
            // A condition whose own column is blank falls back on the general account.
            SiVaciaRecortada(c.iva, Cuenta(rs, "CFI_IVARI"));
        },
        [](const ado::Recordset& rs, CuentasIVA::Salidas& c) {
            SiVacia(c.percIva, Cuenta(rs, "C_CFI_PERCIVA"));
            SiVacia(c.percIb, Cuenta(rs, "C_CFI_PERCIB"));
            SiVacia(c.retGan, Cuenta(rs, "C_CFI_PERCGAN"));
            SiVacia(c.impInt, Cuenta(rs, "C_CFI_IMPINT"));
            // itc is not read from the table here: an empty itc copies impInt, which the line
            // before may just have filled.
            SiVacia(c.itc, c.impInt);
            SiVacia(c.descuentos, Cuenta(rs, "C_CFI_DESCUENTO"));
        },
        [](const ado::Recordset&, const CuentasIVA::LectorCfg& cfg, CuentasIVA::Salidas& c) {
            // rs is not read: purchases complete only from configuration keys, itc again following
            // impInt.
            SiVaciaRecortada(c.impInt, cfg(QStringLiteral("CuentaImpuestoInterno")));
            SiVaciaRecortada(c.itc, c.impInt);
            SiVaciaRecortada(c.descuentos, cfg(QStringLiteral("CuentaDesCuentosRecibidos")));
        },
    };
    return libro;
}

const CuentasIVA::Libro& Ventas() {
    static const CuentasIVA::Libro libro{
        "V_TA_INPUT_VENTAS", "IDMOTIVOVTA", "CuentaIVADF",
        [](const ado::Recordset& rs, int condicion, CuentasIVA::Salidas& c) {
            // Conditions 2 and 6 take DFI_IVARNI, every other takes DFI_IVARI; rec is emptied and
            // retGan never set, so sales leave it as the fresh Salidas had it.
            c.iva = (condicion == 2 || condicion == 6) ? Cuenta(rs, "DFI_IVARNI") : Cuenta(rs, "DFI_IVARI");
            c.rec.clear();
            c.percIva = Cuenta(rs, "V_DFI_PERCIVA");
            c.percIb = Cuenta(rs, "V_DFI_PERCIB");
            c.impInt = Cuenta(rs, "V_DFI_IMPINT");
            c.itc = Cuenta(rs, "V_DFI_IMPITC");
            c.descuentos = Cuenta(rs, "V_DFI_DESCUENTO");
        },
        [](const ado::Recordset& rs, int condicion, CuentasIVA::Salidas& c) {
            // For sales the order is the reverse of purchases: the general DFI_IVARI comes first
            // for every condition, and the condition's column is read only when that left iva
            // blank. Example: condition 5, no motive, DFI_IVARI empty and DFI_IVARM set: iva gets
            // DFI_IVARM.
            SiVacia(c.iva, Cuenta(rs, "DFI_IVARI"));
            if (!c.iva.trimmed().isEmpty()) return;
            switch (condicion) {
            case 1: case 7: case 8:
                SiVacia(c.iva, Cuenta(rs, "DFI_IVARI"));
                c.rec.clear();
                break;
            case 2: case 6:
                SiVacia(c.iva, Cuenta(rs, "DFI_IVARNI"));
                break;
            case 3: case 4:
                SiVacia(c.iva, Cuenta(rs, "DFI_IVACF"));
                c.rec.clear();
                break;
            case 5:
                SiVacia(c.iva, Cuenta(rs, "DFI_IVARM"));
                c.rec.clear();
                break;
            default:
                break;
            }
        },
        [](const ado::Recordset& rs, CuentasIVA::Salidas& c) {
            // The recoverable account is taken for any condition here, whenever still empty.
            SiVacia(c.rec, Cuenta(rs, "DFI_IVAREC"));
            // Each output tries two columns in turn: the V_DFI_ column first, then the DFI_ one.
            SiVaciaRecortada(c.percIva, Cuenta(rs, "V_DFI_PERCIVA"));
            SiVaciaRecortada(c.percIva, Cuenta(rs, "DFI_RETPERC"));
            SiVaciaRecortada(c.percIb, Cuenta(rs, "V_DFI_PERCIB"));
            SiVaciaRecortada(c.percIb, Cuenta(rs, "DFI_RETIBTOS"));
            SiVaciaRecortada(c.impInt, Cuenta(rs, "V_DFI_IMPINT"));
        },
        [](const ado::Recordset& rs, const CuentasIVA::LectorCfg& cfg, CuentasIVA::Salidas& c) {
            SiVaciaRecortada(c.impInt, cfg(QStringLiteral("CuentaImpuestoInterno")));
            SiVaciaRecortada(c.itc, c.impInt);
            // The discounts fall back on the table's own column before the configuration key.
            SiVaciaRecortada(c.descuentos, Cuenta(rs, "V_DFI_DESCUENTO"));
            SiVaciaRecortada(c.descuentos, cfg(QStringLiteral("CuentaDesCuentosOtorgados")));
        },
    };
    return libro;
}

}  // namespace

// A motive with no matching row leaves `c` untouched. When the table read fails and is ignored, or
// the table has no row, hayTabla stays false and the last three steps change nothing, the
// configuration included.
void CuentasIVA::ObtieneCuentas(const Libro& libro, int CondIVA, Salidas& c, const QString& IdMotivo) {
    ado::Recordset rs;
    bool hayTabla = false;
    EjecutaPasos(
        {
            [&] {
                if (IdMotivo.isEmpty()) return;
                db_.AbrirRecordset(SentenciaMotivo(QLatin1String(libro.vistaMotivo), QLatin1String(libro.campoMotivo),
                                                   IdMotivo, CondIVA),
                                   rs);
                if (rs.EOF_()) return;
                libro.DelMotivo(rs, CondIVA, c);
            },
            [&] {
                db_.AbrirRecordset(SentenciaTabla, rs);
                hayTabla = !rs.EOF_();
            },
            [&] {
                if (hayTabla) libro.DeLaCondicion(rs, CondIVA, c);
            },
            [&] {
                if (hayTabla) libro.DeLaTabla(rs, c);
            },
            [&] {
                if (hayTabla) libro.DeLaConfiguracion(rs, cfg_, c);
            },
        },
        DialogoDatos(db_, QLatin1String(libro.rutina)));
    // Close is called only on an open recordset; rs stays closed when no motive was given and the
    // table read failed.
    if (rs.State() != 0) rs.Close();
}

// A fresh Salidas starts every output empty, which the fill-only-empty steps rely on.
CuentasIVA::Salidas CuentasIVA::ObtieneCuentaIVACF(int CondIVA, const QString& IdMotivoCpra) {
    Salidas c;
    ObtieneCuentas(Compras(), CondIVA, c, IdMotivoCpra);
    return c;
}

CuentasIVA::Salidas CuentasIVA::ObtieneCuentaIVADF(int CondIVA, const QString& IdMotivoVta) {
    Salidas c;
    ObtieneCuentas(Ventas(), CondIVA, c, IdMotivoVta);
    return c;
}

}  // namespace kv
