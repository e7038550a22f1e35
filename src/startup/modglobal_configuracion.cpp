// The program's settings, loaded from the configuration table and the user's row of
// TA_USUARIOS, and the company data of the user's business unit.
#include "startup/modglobal.h"

#include "data/db_dll.h"
#include "data/sesion.h"
#include "platform/basic/conversiones.h"
#include "platform/basic/pasos.h"
#include "platform/utilidades/utilidades.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTime>
#include <cstdlib>
#include <optional>

namespace kv::ModGlobal {

namespace {

// Compares without trimming, so "si" and "Si" match "SI" but " SI" does not; the trimmed kinds
// below exist for that case.
bool Igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The kinds of settings. A missing key reads one blank, which each kind turns into its
// default: False, True for FlagSalvoNo, the blank for Texto, empty for TextoRecortado, 0.
bool FlagSi(const QString& clave) { return Igual(Cfg(clave), "SI"); }
// Trims before comparing, so " SI " turns the flag on, where FlagSi would leave it off.
bool FlagSiRecortado(const QString& clave) { return Igual(Cfg(clave).trimmed(), "SI"); }
// Only an explicit NO, in any case and with blanks around it, turns this flag off; the blank of a
// missing key leaves it on.
bool FlagSalvoNo(const QString& clave) { return !Igual(Cfg(clave).trimmed(), "NO"); }
// Blank or empty text or NO turns the flag off, and any other value, such as SI, turns it on.
bool FlagBlancoONoApagan(const QString& clave) {
    const QString v = Cfg(clave);
    return !(v.trimmed().isEmpty() || Igual(v, "NO"));
}
// A missing key comes back as one blank, which trims to empty.
QString TextoRecortado(const QString& clave) { return Cfg(clave).trimmed(); }
double Numero(const QString& clave) { return Val(Cfg(clave)); }

// A whole number written as such (blanks around it allowed).
std::optional<qint32> EnteroDe(const QString& texto) {
    // Empty text or text with letters, such as a description, fails toInt and gives nullopt; " 2 "
    // gives 2.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

// completeBaseName drops only the last suffix, so the name is compared without its extension.
QString NombreEjecutable() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

// The step reads the key when it runs, not when it is built. It keeps a reference to the target
// and the literal's pointer, so both must outlive the call to EjecutaPasos, as the globals and
// string literals here do.
Paso Lee(bool& destino, bool (*regla)(const QString&), const char* clave) {
    return [&destino, regla, clave] { destino = regla(QString::fromLatin1(clave)); };
}
// Same as Lee, for settings kept as trimmed text.
Paso LeeTexto(QString& destino, const char* clave) {
    return [&destino, clave] { destino = TextoRecortado(QString::fromLatin1(clave)); };
}

}  // namespace

// Every step runs under pasaDeLargo, so a failing step is passed over and its setting keeps its
// earlier value. Order matters: the table name is set before any Cfg read, the user row is opened
// before the steps that use it, and gUNegocio is settled before DatosEmpresa.
void CargaConfiguracion(const QString& carpeta) {
    ado::Recordset usuario;
    // Stays false when the user query fails or finds no row, so every step that reads `usuario`
    // does nothing.
    bool hayUsuario = false;
    const auto pasaDeLargo = [](const ErrorVB&) { return respuestas::Omitir; };
    EjecutaPasos(
        {
            [] { std::srand(static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay())); },
            [] { gTablaConfiguracion = QStringLiteral("ta_configuracion"); },
            Lee(gSuite.MostrarStockenConsultas, FlagSi, "MostrarStockenConsultas"),
            LeeTexto(gSuite.TituloClientes, "TituloClientes"),
            LeeTexto(gSuite.TituloProveedores, "TituloProveedores"),
            [&] { gSuite.ArchivoDocTareas = carpeta + QStringLiteral("VQDOCTareas.vqx"); },
            Lee(gSuite.EXIGECLAVECONSULTALIKEARTICULOS, FlagSi, "EXIGECLAVECONSULTALIKEARTICULOS"),
            Lee(gSuite.UsaConsultaLike, FlagSi, "UsaConsultaLike"),
            [] { gSuite.CantidadDecimales = Cfg(QStringLiteral("CantidadDecimales")); },
            [] {
                // The flag is mirrored into the session, which reads its own copy.
                gSSConfidencialidad = FlagSi(QStringLiteral("SS_CONFIDENCIALIDAD"));
                SesionGlobal().gSSConfidencialidad = gSSConfidencialidad;
            },
            [] {
                // Only programs whose executable name appears in gProgramasVentas, compared
                // without case, take the sales decimals.
                if (!gProgramasVentas.contains(NombreEjecutable(), Qt::CaseInsensitive)) return;
                // Only a positive value replaces the general count: "3" replaces it, while "0" or
                // a missing key keeps CantidadDecimales.
                if (Numero(QStringLiteral("CantidadDecimalesVentas")) > 0)
                    gSuite.CantidadDecimales = Cfg(QStringLiteral("CantidadDecimalesVentas"));
            },
            Lee(gSuite.UsaMultilesMonedas, FlagSi, "UsaMultilesMonedas"),
            Lee(gSuite.UsaFacturaProforma, FlagSi, "UsaFacturaProforma"),
            Lee(gSuite.USACCOSTO, FlagSi, "USACCOSTO"),
            Lee(gSuite.USA_STK_STOCK_UDKG, FlagSi, "USA_STK_STOCK_UDKG"),
            [&] {
                // The row of the logged user, matched by name; SQLValue quotes the name.
                gDB().AbrirRecordset(QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ") +
                                         gDB().SQLValue(SesionGlobal().gUsuarioLogeado),
                                     usuario);
            },
            [&] { hayUsuario = !usuario.BOF(); },
            [&] {
                // Without a user row gUNegocio keeps its earlier value, and the default below
                // applies when that is empty.
                if (hayUsuario) gUNegocio = Util().NzTexto(usuario[QStringLiteral("UNegocio")]);
            },
            [&] {
                // The user row can only turn proforma invoices off: it is read only when the
                // configuration already turned them on.
                if (hayUsuario && gSuite.UsaFacturaProforma)
                    gSuite.UsaFacturaProforma = ValorNumerico(usuario[QStringLiteral("verproforma")]) != 0;
            },
            [&] {
                if (hayUsuario)
                    gSuite.ClasesUsuario = Util().QuitaCaracter(Util().NzTexto(usuario[QStringLiteral("clasepusa")]).trimmed(),
                                                          QStringLiteral(","));
            },
            [] {
                // The default unit keeps its padding; DatosEmpresa trims it only to build per-unit
                // keys, e.g. "INICIO_ACTIVIDADES_UN_1".
                if (gUNegocio.isEmpty()) gUNegocio = QStringLiteral("   1");
            },
            LeeTexto(gSuite.UNIDADDEMEDIDA_M3, "UNIDADDEMEDIDA_M3"),
            LeeTexto(gSuite.UNIDADDEMEDIDA_BL, "UNIDADDEMEDIDA_BL"),
            LeeTexto(gSuite.UNIDADDEMEDIDA_KG, "UNIDADDEMEDIDA_KG"),
            [] { gPeriodo = static_cast<qint16>(CInt(Numero(QStringLiteral("PERIODO")))); },
            Lee(gSuite.RazonSocialPorUneg, FlagSiRecortado, "RazonSocialPorUneg"),
            Lee(gSuite.VALIDACODIGOBARRA, FlagSiRecortado, "VALIDACODIGOBARRA"),
            [] {
                // A zero or missing CFondo falls back to 0xFFFF00, replacing the 0xFFFFFF set
                // before the load.
                gCFondo = CLng(Util().TextoAMoneda(Cfg(QStringLiteral("CFondo"))));
                if (gCFondo == 0) gCFondo = 0xFFFF00;
            },
            [] { gCLetra = CLng(Util().TextoAMoneda(Cfg(QStringLiteral("CLetra")))); },
            Lee(gSuite.ModuloOrdenDeTrabajo, FlagSalvoNo, "ModuloOrdenDeTrabajo"),
            Lee(gSuite.V_ModificaCPrecio, FlagBlancoONoApagan, "V_ModificaCPrecio"),
            Lee(gSuite.C_ModificaCPrecio, FlagBlancoONoApagan, "C_ModificaCPrecio"),
            Lee(gSuite.MADERERA, FlagBlancoONoApagan, "MADERERA"),
            LeeTexto(gSuite.MAD_TIRAS, "MAD_TIRAS"),
            LeeTexto(gSuite.MAD_P2, "MAD_P2"),
            LeeTexto(gSuite.MAD_ML, "MAD_ML"),
            LeeTexto(gSuite.MAD_M2, "MAD_M2"),
            LeeTexto(gSuite.MAD_HOJAS, "MAD_HOJAS"),
            LeeTexto(gSuite.MAD_ML_P2, "MAD_ML_P2"),
            LeeTexto(gSuite.MAD_M2_P2, "MAD_M2_P2"),
            LeeTexto(gSuite.MAD_ML_M2, "MAD_ML_M2"),
            LeeTexto(gSuite.CuentaCtroDist, "CuentaCtroDist"),
            [] { gSuite.MaxDto = Util().TextoAMoneda(TextoRecortado(QStringLiteral("MaxDto"))); },
            [] { gSuite.MaxDtoProforma = Util().TextoAMoneda(TextoRecortado(QStringLiteral("MaxDtoProforma"))); },
            Lee(gSuite.PideClave_StockNeg, FlagBlancoONoApagan, "PideClave_StockNeg"),
            Lee(gSuite.PideClave_MarkUpBase, FlagBlancoONoApagan, "PideClave_MarkUpBase"),
            Lee(gSuite.PideClave_LimiteCredito, FlagBlancoONoApagan, "PideClave_LimiteCredito"),
            Lee(gSuite.SS_BloqueoActivo, FlagSi, "SS_BloqueoActivo"),
            Lee(gUsaFechaDia, FlagSi, "UTILIZARFECHADIA"),
            Lee(gSuite.AsignacionAutomaticaDeLoteING, FlagSi, "AsignacionAutomaticaDeLoteING"),
            Lee(gSuite.AsignacionAutomaticaDeLoteINGOP, FlagSi, "AsignacionAutomaticaDeLoteINGOP"),
            [] {
                // CONDIVA is read only when CONDIVAEMPRESA gives 0.
                gCondIvaEmpresa = CLng(Numero(QStringLiteral("CONDIVAEMPRESA")));
                if (gCondIvaEmpresa == 0) gCondIvaEmpresa = CLng(Numero(QStringLiteral("CONDIVA")));
            },
            [] {
                // The company data is discarded here. The call is made for its last lines, which
                // set gCondicionIvaEmpresa and may set gCondIvaEmpresa.
                QString nombre, cuit, inicio, ingresos, condicion, puntoVenta, domicilio;
                DatosEmpresa(gUNegocio, nombre, cuit, inicio, ingresos, condicion, puntoVenta, domicilio);
            },
            [] {
                // A company IVA condition kept as a description, not as its code, leaves
                // the code of the configuration keys.
                if (const auto n = EnteroDe(gCondicionIvaEmpresa)) gCondIvaEmpresa = *n;
            },
            [] {
                // After every source gave 0, the condition defaults to 1.
                if (gCondIvaEmpresa == 0) gCondIvaEmpresa = 1;
            },
            [] {
                // A missing key reads one blank, which becomes "1000".
                gSuite.Top_Default = Cfg(QStringLiteral("Top_Default"));
                if (gSuite.Top_Default.trimmed().isEmpty()) gSuite.Top_Default = QStringLiteral("1000");
            },
        },
        pasaDeLargo);
}

// Fills each field from the unit's row when one is found, then each field still empty from the
// company's own keys. With an empty or unknown unit the outputs keep what the caller passed, and
// only the empty ones are filled.
void DatosEmpresa(const QString& unidad, QString& nombre, QString& cuit, QString& inicioActividades,
                  QString& ingresosBrutos, QString& condicionIva, QString& puntoVenta, QString& domicilio) {
    if (!unidad.isEmpty()) {
        ado::Recordset fila;
        // The look-up doubles the apostrophes of the code itself.
        if (gDB().ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"), unidad, QStringLiteral("codigo"), &fila, 8,
                                QString(), true)) {
            nombre = Util().NzTexto(fila[QStringLiteral("razon_social")]);
            cuit = Util().NzTexto(fila[QStringLiteral("Cuit")]);
            // A unit with a CUIT reads its own keys, suffixed with its trimmed code: unit "   1"
            // reads "DOMICILIO_UN_1".
            if (!cuit.isEmpty()) {
                const QString sufijo = unidad.trimmed();
                inicioActividades = Cfg(QStringLiteral("INICIO_ACTIVIDADES_UN_") + sufijo).trimmed();
                ingresosBrutos = Cfg(QStringLiteral("INGRESOS_BRUTOS_UN_") + sufijo).trimmed();
                condicionIva = Cfg(QStringLiteral("CONDICIONIVA_UN_") + sufijo).trimmed();
                domicilio = Cfg(QStringLiteral("DOMICILIO_UN_") + sufijo).trimmed();
            } else {
                // A unit without a CUIT of its own invoices as the company.
                nombre.clear();
                inicioActividades.clear();
                ingresosBrutos.clear();
                condicionIva.clear();
                domicilio.clear();
            }
            // The point of sale comes only from the unit row, in both branches. Without a row it
            // keeps what the caller passed.
            puntoVenta = Util().NzTexto(fila[QStringLiteral("PDV")]).trimmed();
        }
    }
    // The cleared fields and the empty CUIT fall back here to the company keys. A missing key
    // still yields one blank, not empty.
    if (nombre.isEmpty()) nombre = Cfg(QStringLiteral("NOMBRE"));
    if (cuit.isEmpty()) cuit = Cfg(QStringLiteral("cuit"));
    if (condicionIva.isEmpty()) condicionIva = Cfg(QStringLiteral("CONDIVAEMPRESA"));
    if (inicioActividades.isEmpty()) inicioActividades = Cfg(QStringLiteral("INICIOACTIVIDADES")).trimmed();
    if (ingresosBrutos.isEmpty()) ingresosBrutos = Cfg(QStringLiteral("NROINGRESOSBRUTOS")).trimmed();
    // Built from four keys with their blanks. With all four missing the address is only blanks and
    // separators, not empty.
    if (domicilio.isEmpty())
        domicilio = Cfg(QStringLiteral("CALLE")) + QStringLiteral(" ") + Cfg(QStringLiteral("NUMERO")) +
                    QStringLiteral("  ") + Cfg(QStringLiteral("PISO")) + QStringLiteral(" ") +
                    Cfg(QStringLiteral("Departamento"));
    // The text is kept as found, while the numeric code changes only when the text is a whole
    // number: "1" sets 1, and a description leaves the earlier code.
    gCondicionIvaEmpresa = condicionIva;
    if (const auto n = EnteroDe(condicionIva)) gCondIvaEmpresa = *n;
}

}  // namespace kv::ModGlobal
