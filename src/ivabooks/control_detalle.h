#pragma once
// The header-against-detail control of the sales IVA book: for every voucher of the types TK,
// TKFC, FC, ND and NC in a date range, the net total of its book row (taxed, not taxed and
// exempt) against the value of its stock lines (price without IVA times quantity, plus taxes,
// less the voucher's four discounts and the line's own). Sold goods leave the stock with a
// negative quantity, so the detail total is the negated sum. Each voucher whose two totals
// differ by more than the tolerance becomes a line of ControlDetalle.xls in the temporary
// folder. It reads only.
//
// Failing steps ask the error dialog: Retry runs the step again, Ignore goes on with the next
// one, any other answer abandons the run (the report is closed and the previous run's report
// comes back).
#include "controles/servicios_control.h"
#include "platform/ado/ado.h"
#include "controles/informe.h"
#include "platform/basic/archivo_texto.h"

#include "platform/basic/moneda.h"

#include <QString>
#include <optional>

namespace kv {

struct EntradasDetalle {
    QString fDesde;  // may be blank: no lower bound
    QString fHasta;  // required
    QString tolerancia = QStringLiteral("0.01");
};

class ControlDetalle {
public:
    static inline const QString NombreInforme = QStringLiteral("ControlDetalle.xls");
    static inline const QString Libro = QStringLiteral("Ventas");

    // The avance sink gets Progreso for the bar and Mensaje({}) where the bar is cleared.
    ControlDetalle(EntradasDetalle entradas, ServiciosControl servicios);
    ~ControlDetalle();
    ControlDetalle(const ControlDetalle&) = delete;
    ControlDetalle& operator=(const ControlDetalle&) = delete;

    // True when the run reached its end with its report whole (false, with the user told, when
    // the report lost lines). False when the date-to was
    // missing (said to the user, nothing written), when a date or the tolerance could not be
    // read (whatever the answer to the error dialog: nothing written), or when an answer to
    // the error dialog abandoned it.
    bool Ejecuta();
    // Whether the report was opened by this run.
    bool InformeAbierto() const { return informeAbierto_; }
    QString RutaInforme() const;
    // Vouchers reported by the last run.
    long Diferencias() const { return diferencias_; }
    // The detail total of one voucher: the negated value of its stock lines; 0 without any.
    static Moneda TotalSegunStock(DB_Dll& db, const QString& TC, const QString& IdComprobante);
    static QString SentenciaDetalle(const QString& TC, const QString& IdComprobante);
    // The book rows of the range with the detail value of each voucher (VALORVENTA, the
    // stock lines' value before it is negated), only those whose two totals may differ by
    // more than the tolerance.
    static QString SentenciaComparacion(const QString& filtro, Moneda tolerancia);
    // The tolerance typed: a number with a point or a comma as decimal sign; error 13 else,
    // error 5 when it is negative (every voucher would be reported).
    static Moneda Tolerancia(const QString& texto);

private:
    void Encabezado();
    void LeeFila();
    void Compara();
    void UbicaCampos();
    QString Texto(int campo) const;
    void Avanza();

    EntradasDetalle e_;
    ServiciosControl s_;
    Moneda tolerancia_;
    QString filtro_;
    ArchivoInforme archivo_;
    ado::Recordset libro_;
    bool informeAbierto_ = false;
    long diferencias_ = 0;
    // The statement's columns by position, found once per run rather than by name on every row.
    struct Campos {
        int fecha = -1, tc = -1, sucursal = -1, numero = -1, letra = -1, gravado = -1, noGravado = -1, exento = -1,
            valor = -1;
    } campos_;
    Ritmo pintado_{8};  // the progress is told every few milliseconds, and at the last row
    // The voucher being compared; a total that could not be read is none, and the voucher is
    // then not compared, so no line carries the total of another voucher.
    std::optional<Moneda> cabecera_, detalle_;
    QString tc_, id_;
};

}  // namespace kv
