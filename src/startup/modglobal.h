#pragma once
// The program's settings, read from the configuration table at every start-up, the login
// values of the start-up string, and the small services every window shares: the
// configuration table itself, whether a file can be read, the server's clock and opening a
// document with its program.
//
// The module is shared by the suite's programs, so it loads settings that only the other
// programs consult; each setting is named after its key.
#include "platform/basic/moneda.h"
#include "platform/basic/valor.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kv {
class DB_Dll;
}

namespace kv::ModGlobal {

// ---- login values of the start-up string (user and password live in kv::Sesion) ----------
extern QString gParametroAdicional;  // "1": the export window runs its export and closes
extern QString gMenu;
extern QString gCaja;                // cash register, "1" by default

// ---- configuration table -----------------------------------------------------------------
// The company database's configuration table; the loader sets "ta_configuracion".
extern QString gTablaConfiguracion;

// ---- settings that other windows read ----------------------------------------------------
extern bool gSSConfidencialidad;  // SS_CONFIDENCIALIDAD, mirrored into kv::Sesion
extern qint16 gPeriodo;           // PERIODO; the entry comparison's window hands it to be overwritten
extern qint32 gCFondo;            // CFondo: background of the focused field (&HBBGGRR)
extern qint32 gCLetra;            // CLetra: text of the focused field
extern bool gUsaFechaDia;         // UTILIZARFECHADIA
extern QString gUNegocio;         // the user's business unit, "   1" when none
extern qint32 gCondIvaEmpresa;    // the company's IVA condition code
extern QString gCondicionIvaEmpresa;  // the same as the text it was read from

// ---- settings of the suite's other programs ----------------------------------------------
// Loaded for the programs that share the module; this one reads none of them. Each is named
// after its key; one added here and to the loader's list is reset with all the others.
struct AjustesSuite {
    bool MostrarStockenConsultas = false;
    QString TituloClientes;
    QString TituloProveedores;
    QString ArchivoDocTareas;  // program folder + "VQDOCTareas.vqx"
    bool EXIGECLAVECONSULTALIKEARTICULOS = false;
    bool UsaConsultaLike = false;
    QString CantidadDecimales;
    bool UsaMultilesMonedas = false;
    bool UsaFacturaProforma = false;
    bool USACCOSTO = false;
    bool USA_STK_STOCK_UDKG = false;
    QString ClasesUsuario;  // the user's clasepusa without its commas
    QString UNIDADDEMEDIDA_M3;
    QString UNIDADDEMEDIDA_BL;
    QString UNIDADDEMEDIDA_KG;
    bool RazonSocialPorUneg = false;
    bool VALIDACODIGOBARRA = false;
    bool ModuloOrdenDeTrabajo = false;
    bool V_ModificaCPrecio = false;
    bool C_ModificaCPrecio = false;
    bool MADERERA = false;
    QString MAD_TIRAS, MAD_P2, MAD_ML, MAD_M2, MAD_HOJAS, MAD_ML_P2, MAD_M2_P2, MAD_ML_M2;
    QString CuentaCtroDist;
    Moneda MaxDto;
    Moneda MaxDtoProforma;
    bool PideClave_StockNeg = false;
    bool PideClave_MarkUpBase = false;
    bool PideClave_LimiteCredito = false;
    bool SS_BloqueoActivo = false;
    bool AsignacionAutomaticaDeLoteING = false;
    bool AsignacionAutomaticaDeLoteINGOP = false;
    QString Top_Default;
};
extern AjustesSuite gSuite;

// The executable names (without extension, any case) of the suite's sales and invoicing
// programs, which take their decimals from CantidadDecimalesVentas. This program is not one
// of them; a program of the suite that shares the module fills the list.
extern QStringList gProgramasVentas;

// Every value above back to what it holds before the first load (tests).
void ReiniciaEstado();

// ---- configuration table -----------------------------------------------------------------
// The VALOR of the trimmed key: one blank for a key without a row, the empty text when the
// connection is not open or the read failed. valorAux receives the row's ValorAux (empty
// for a missing key). "THEME" reads "1" when it is blank or missing.
QString Cfg(const QString& clave);
QString Cfg(const QString& clave, QString& valorAux);
// The same on the statistics database, whose connection is not tested first.
QString CfgVQ(const QString& clave);
QString CfgVQ(const QString& clave, QString& valorAux);

// Stores the value under the key (trimmed and upper-cased), inserting or updating its row,
// or deletes the row with `borrar`. ValorAux is written only when one is given. Failures are
// passed over silently; the connection's error collection tells what went wrong.
void GrabaCfg(const QString& clave, const Valor& valor, const QString& valorAux = {},
              bool politicaNegocio = false, const QString& grupo = {}, bool recortar = true,
              bool borrar = false);
void GrabaCfgVQ(const QString& clave, const Valor& valor, const QString& valorAux = {},
                bool politicaNegocio = false, const QString& grupo = {}, bool recortar = true);

// ---- settings ----------------------------------------------------------------------------
// Loads the settings from the configuration table and the logged-in user's row of
// TA_USUARIOS; `carpeta` is the program folder ending in its separator. A failing step is
// passed over and its setting keeps the value it had.
void CargaConfiguracion(const QString& carpeta);

// The company data of a business unit: the unit's own when it has a CUIT, else the
// company's keys. Also stores the IVA condition in gCondicionIvaEmpresa/gCondIvaEmpresa.
void DatosEmpresa(const QString& unidad, QString& nombre, QString& cuit, QString& inicioActividades,
                  QString& ingresosBrutos, QString& condicionIva, QString& puntoVenta, QString& domicilio);

// ---- small services ----------------------------------------------------------------------
// True when the file (double quotes removed from the path) can be opened for reading; a
// folder, an empty path or an unreadable file give false.
bool ExisteArchivo(const QString& ruta);

// The server's date and time to the second. Without an answer from the server: the
// configured FECHAOPERHASTA when the day date is in use and it holds a date, else the
// workstation's date and time.
QDateTime FechaServidor();
// The same asked of the connection `db` (a check's own) rather than the program's.
QDateTime FechaServidor(DB_Dll& db);

// Opens a document or console with its program (show mode 6 when `mostrar`, else 0).
void AbreDocumento(const QString& documento, bool mostrar);
// The text AbreDocumento hands to the shell: between double quotes when it holds a blank
// and no double quote yet.
QString DocumentoParaShell(const QString& documento);

}  // namespace kv::ModGlobal
