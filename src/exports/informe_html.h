#pragma once
// A listing of sales vouchers as an HTML page, optionally with each voucher's article lines,
// and the style sheet the page links to by its bare name ("Style_CtrlDIFF.css", so both files
// go in the same folder). Annulled vouchers are highlighted. Also three small functions over
// the levels of the chart of accounts.
//
// No state lives between calls; the page is written line by line as the rows are read.
#include "controles/servicios_control.h"
#include "platform/basic/regional.h"

#include <QString>
#include <QStringList>

namespace kv {

class clsConsCptesVtas {
public:
    // The listing reads `db` and asks through `dialogos`; `avance` lets the window breathe
    // between rows (none: nothing to keep alive).
    clsConsCptesVtas(DB_Dll& db, Dialogos& dialogos, const Regional& regional, AvanceControl* avance = nullptr)
        : db_(db), dialogos_(dialogos), regional_(regional), avance_(avance) {}

    // Writes "Style_CtrlDIFF.css" into the folder. Errors reach the caller.
    void writeStyleCSS(const QString& strDirectorio) const;

    // Writes the page. An empty filter means no condition, except the voucher type: empty or
    // a payment type lists every voucher but payments. Errors go to the error dialog (routine
    // "Generar"): Retry repeats the failed step, Ignore goes on, anything else leaves.
    // `Subtitulo` and `Estados` are accepted and not used.
    void writeHTML(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                   const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                   const QString& Cuenta_Hasta, const QString& NombreLike, const QString& Tc_Origen,
                   const QString& Suc_Origen, const QString& Numero_Origen, const QString& Letra_Origen,
                   const QStringList& Estados, const QString& Usuario = {}, bool ConDetalle = false,
                   const QString& Vendedor = {}) const;

    // A colour per level of the account code ("#" and six hexadecimal digits).
    QString ObtenerColorNivel(const QString& Cuenta) const;
    // The code length of the next level, and of the level above.
    qint16 ObtenerProximaCuenta(const QString& Cuenta) const;
    qint16 ObtenerAnteriorCuenta(const QString& Cuenta) const;

    // The page head in one line; with frames it ends at "</HEAD>".
    QString getCabeceraHTML(const QString& Titulo, bool blnWithFrames = false) const;

    // The WHERE text and the statement of the listing (kept apart so they can be checked).
    static QString TextoFiltro(const QString& Fecha_Desde, const QString& Fecha_Hasta,
                               const QString& Cuenta_Desde, const QString& Cuenta_Hasta,
                               const QString& NombreLike, const QString& Tc_Origen, const QString& Suc_Origen,
                               const QString& Numero_Origen, const QString& Letra_Origen,
                               const QString& Usuario, const QString& Vendedor);
    static QString Sentencia(const QString& filtro, bool ConDetalle);

private:
    DB_Dll& db_;
    Dialogos& dialogos_;
    const Regional& regional_;
    AvanceControl* avance_;
};

}  // namespace kv
