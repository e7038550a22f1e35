#include "ivabooks/cuenta_iva.h"

#include "data/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/pasos.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"

namespace kv {

namespace {

const QString SentenciaTabla = QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)  ");

// An account as the tables hold it: Null as empty, blanks around it dropped.
QString Cuenta(const ado::Recordset& rs, const char* campo) {
    return Util().NzTexto(rs[QLatin1String(campo)]).trimmed();
}

void SiVacia(QString& salida, const QString& valor) {
    if (salida.isEmpty()) salida = valor;
}
void SiVaciaRecortada(QString& salida, const QString& valor) {
    if (salida.trimmed().isEmpty()) salida = valor;
}

QString SentenciaMotivo(const QString& vista, const QString& campo, const QString& motivo, int condicion) {
    const Utilidades& u = Util();
    return QStringLiteral("SELECT * FROM ") + vista + QStringLiteral("  with(nolock)  WHERE ") + campo +
           QStringLiteral(" = '") + u.TextoSQL(motivo.trimmed(), Utilidades::FormatoCodigo) +
           QStringLiteral("' AND CONDIVA = '") +
           u.TextoSQL(QString::number(condicion).trimmed(), Utilidades::FormatoCodigo) + QStringLiteral("'");
}

Respondedor DialogoDatos(DB_Dll& db, const QString& rutina) {
    return [&db, rutina](const ErrorVB& e) { return db.TratamientoErrores(e, std::nullopt, rutina); };
}

}  // namespace

CuentasIVA::CuentasIVA(DB_Dll& db, LectorCfg cfg) : db_(db), cfg_(std::move(cfg)) {
    if (!cfg_) cfg_ = [](const QString& clave) { return ModGlobal::Cfg(clave); };
}

int CuentasIVA::CondicionEmpresa() const { return CInt(Val(cfg_(QStringLiteral("condiva")))); }

QString CuentasIVA::CuentaIVA(bool compras) {
    const int condicion = CondicionEmpresa();
    QString iva, rec, impInt, descuentos, percIva, percIb, retGan, itc;
    if (compras)
        ObtieneCuentaIVACF(condicion, iva, rec, impInt, descuentos, percIva, percIb, retGan, QString(), itc);
    else
        ObtieneCuentaIVADF(condicion, iva, rec, percIva, percIb, impInt, descuentos, QString(), itc);
    return iva;
}

void CuentasIVA::ObtieneCuentaIVACF(int CondIVA, QString& CuentaIVA, QString& CuentaIVAREC, QString& CtaImpInterno,
                                    QString& CtaDescuentos, QString& PERCIVA, QString& PERCIB, QString& CtaRetGan,
                                    const QString& IdMotivoCpra, QString& CtaImpITC) {
    ado::Recordset rs;
    bool hayTabla = false;
    EjecutaPasos(
        {
            [&] {
                for (QString* s : {&CuentaIVA, &CuentaIVAREC, &CtaImpInterno, &CtaDescuentos, &PERCIVA, &PERCIB,
                                   &CtaRetGan, &CtaImpITC})
                    s->clear();
            },
            [&] {
                if (IdMotivoCpra.isEmpty()) return;
                db_.AbrirRecordset(
                    SentenciaMotivo(QStringLiteral("V_TA_INPUT_COMPRAS"), QStringLiteral("IDMOTIVOCPRA"), IdMotivoCpra,
                                    CondIVA),
                    rs);
                if (rs.EOF_()) return;
                CuentaIVA = Cuenta(rs, "CFI_IVARI");
                CuentaIVAREC = CondIVA == 2 ? Cuenta(rs, "CFI_IVARNI") : QString();
                PERCIVA = Cuenta(rs, "C_CFI_PERCIVA");
                PERCIB = Cuenta(rs, "C_CFI_PERCIB");
                CtaRetGan = Cuenta(rs, "C_CFI_PERCGAN");
                CtaImpInterno = Cuenta(rs, "C_CFI_IMPINT");
                CtaImpITC = Cuenta(rs, "C_CFI_IMPITC");
                CtaDescuentos = Cuenta(rs, "C_CFI_DESCUENTO");
            },
            [&] {
                db_.AbrirRecordset(SentenciaTabla, rs);
                hayTabla = !rs.EOF_();
            },
            [&] {
                if (!hayTabla) return;
                switch (CondIVA) {
                case 1: case 4: case 7:
                    SiVacia(CuentaIVA, Cuenta(rs, "CFI_IVARI"));
                    CuentaIVAREC.clear();
                    break;
                case 2:
                    SiVacia(CuentaIVA, Cuenta(rs, "CFI_IVARI"));
                    SiVacia(CuentaIVAREC, Cuenta(rs, "CFI_IVARI1"));
                    break;
                case 3: case 6:
                    SiVacia(CuentaIVA, Cuenta(rs, "CFI_IVARI2"));
                    CuentaIVAREC.clear();
                    break;
                case 5:
                    SiVacia(CuentaIVA, Cuenta(rs, "CFI_IVARI3"));
                    CuentaIVAREC.clear();
                    break;
                default:
                    break;
                }
                // A condition whose own column is blank falls back on the general account.
                SiVaciaRecortada(CuentaIVA, Cuenta(rs, "CFI_IVARI"));
            },
            [&] {
                if (!hayTabla) return;
                SiVacia(PERCIVA, Cuenta(rs, "C_CFI_PERCIVA"));
                SiVacia(PERCIB, Cuenta(rs, "C_CFI_PERCIB"));
                SiVacia(CtaRetGan, Cuenta(rs, "C_CFI_PERCGAN"));
                SiVacia(CtaImpInterno, Cuenta(rs, "C_CFI_IMPINT"));
                SiVacia(CtaImpITC, CtaImpInterno);
                SiVacia(CtaDescuentos, Cuenta(rs, "C_CFI_DESCUENTO"));
            },
            [&] {
                if (!hayTabla) return;
                SiVaciaRecortada(CtaImpInterno, cfg_(QStringLiteral("CuentaImpuestoInterno")));
                SiVaciaRecortada(CtaImpITC, CtaImpInterno);
                SiVaciaRecortada(CtaDescuentos, cfg_(QStringLiteral("CuentaDesCuentosRecibidos")));
            },
        },
        DialogoDatos(db_, QStringLiteral("CuentaIVACF")));
    if (rs.State() != 0) rs.Close();
}

void CuentasIVA::ObtieneCuentaIVADF(int CondIVA, QString& CuentaIVA, QString& CuentaIVAREC, QString& PERCIVA,
                                    QString& PERCIB, QString& CtaImpInterno, QString& CtaDescuentos,
                                    const QString& IdMotivoVta, QString& CtaImpITC) {
    ado::Recordset rs;
    bool hayTabla = false;
    EjecutaPasos(
        {
            [&] {
                for (QString* s :
                     {&CuentaIVA, &CuentaIVAREC, &PERCIVA, &PERCIB, &CtaImpInterno, &CtaDescuentos, &CtaImpITC})
                    s->clear();
            },
            [&] {
                if (IdMotivoVta.isEmpty()) return;
                db_.AbrirRecordset(SentenciaMotivo(QStringLiteral("V_TA_INPUT_VENTAS"), QStringLiteral("IDMOTIVOVTA"),
                                                   IdMotivoVta, CondIVA),
                                   rs);
                if (rs.EOF_()) return;
                CuentaIVA = (CondIVA == 2 || CondIVA == 6) ? Cuenta(rs, "DFI_IVARNI") : Cuenta(rs, "DFI_IVARI");
                CuentaIVAREC.clear();
                PERCIVA = Cuenta(rs, "V_DFI_PERCIVA");
                PERCIB = Cuenta(rs, "V_DFI_PERCIB");
                CtaImpInterno = Cuenta(rs, "V_DFI_IMPINT");
                CtaImpITC = Cuenta(rs, "V_DFI_IMPITC");
                CtaDescuentos = Cuenta(rs, "V_DFI_DESCUENTO");
            },
            [&] {
                db_.AbrirRecordset(SentenciaTabla, rs);
                hayTabla = !rs.EOF_();
            },
            [&] {
                if (!hayTabla) return;
                SiVacia(CuentaIVA, Cuenta(rs, "DFI_IVARI"));
                if (!CuentaIVA.trimmed().isEmpty()) return;
                switch (CondIVA) {
                case 1: case 7: case 8:
                    SiVacia(CuentaIVA, Cuenta(rs, "DFI_IVARI"));
                    CuentaIVAREC.clear();
                    break;
                case 2: case 6:
                    SiVacia(CuentaIVA, Cuenta(rs, "DFI_IVARNI"));
                    break;
                case 3: case 4:
                    SiVacia(CuentaIVA, Cuenta(rs, "DFI_IVACF"));
                    CuentaIVAREC.clear();
                    break;
                case 5:
                    SiVacia(CuentaIVA, Cuenta(rs, "DFI_IVARM"));
                    CuentaIVAREC.clear();
                    break;
                default:
                    break;
                }
            },
            [&] {
                if (!hayTabla) return;
                SiVacia(CuentaIVAREC, Cuenta(rs, "DFI_IVAREC"));
                SiVaciaRecortada(PERCIVA, Cuenta(rs, "V_DFI_PERCIVA"));
                SiVaciaRecortada(PERCIVA, Cuenta(rs, "DFI_RETPERC"));
                SiVaciaRecortada(PERCIB, Cuenta(rs, "V_DFI_PERCIB"));
                SiVaciaRecortada(PERCIB, Cuenta(rs, "DFI_RETIBTOS"));
                SiVaciaRecortada(CtaImpInterno, Cuenta(rs, "V_DFI_IMPINT"));
            },
            [&] {
                if (!hayTabla) return;
                SiVaciaRecortada(CtaImpInterno, cfg_(QStringLiteral("CuentaImpuestoInterno")));
                SiVaciaRecortada(CtaImpITC, CtaImpInterno);
                SiVaciaRecortada(CtaDescuentos, Cuenta(rs, "V_DFI_DESCUENTO"));
                SiVaciaRecortada(CtaDescuentos, cfg_(QStringLiteral("CuentaDesCuentosOtorgados")));
            },
        },
        DialogoDatos(db_, QStringLiteral("CuentaIVADF")));
    if (rs.State() != 0) rs.Close();
}

}  // namespace kv
