#pragma once
// The IVA-account control: for one IVA book and one date range, every voucher that carries
// IVA must have a line of the IVA account in its entry (MV_ASIENTOS), and that line's amount
// must agree with one of the voucher's IVA amounts. Each voucher that fails is one line of a
// tab-separated report with no titles. It reads only. A Null IVA amount reads as 0.
//
// Failing steps ask the error dialog: Retry runs the step again, Ignore goes on with the next
// one, any other answer abandons the run (the report is closed and the previous run's report
// comes back).
#include "controles/servicios_control.h"
#include "platform/ado/ado.h"
#include "controles/informe.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/moneda.h"

#include <QHash>
#include <QString>

namespace kv {

// The window's fields as typed.
struct EntradasCuentaIVA {
    QString desde;   // day first; its month names the report
    QString hasta;
    QString cuenta;  // the IVA account looked for
    bool compras = false;  // the purchases book; otherwise the sales book
};

class ControlCuentaIVA {
public:
    ControlCuentaIVA(EntradasCuentaIVA entradas, ServiciosControl servicios);
    ~ControlCuentaIVA();
    ControlCuentaIVA(const ControlCuentaIVA&) = delete;
    ControlCuentaIVA& operator=(const ControlCuentaIVA&) = delete;

    // True when the run reached its end with its report whole; false when a date was refused
    // (nothing written), the book could not be read, an answer abandoned the run, or the report
    // lost lines (the user was told what it holds).
    bool Ejecuta();

    // "controlic", the month of the from date without a leading zero, ".xls".
    static QString NombreInforme(const QString& desde);
    QString RutaInforme() const;

    // "Compras" or "Ventas".
    QString Libro() const;
    QString Vista() const;
    // The book rows the check must judge, with the amount and date of the account's line found.
    QString SentenciaLibro() const;

    // Whether an entry line's amount agrees with one IVA amount of the voucher: equal, or
    // absolute values at most 0.1 apart.
    static bool Concuerda(Moneda importe, Moneda iva);

    // Whether the account is in the chart of accounts: one that is not would be missing from
    // every voucher, and the report would list the whole book.
    static bool CuentaExiste(DB_Dll& db, const QString& cuenta);

private:
    bool AceptaFechas();
    QString Busquedas(const QString& valor) const;
    void Registra();
    void Avanza();
    QString Campo(const char* campo) const;
    Moneda Importe(const char* campo) const;
    Valor Libro(QLatin1String campo) const;

    EntradasCuentaIVA e_;
    ServiciosControl s_;
    ArchivoInforme archivo_;
    ado::Recordset libro_;
    // Positions of the book's columns by the name literals read, found on first use.
    mutable QHash<const char*, int> columnas_;
};

}  // namespace kv
