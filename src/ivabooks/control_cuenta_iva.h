#pragma once
// The IVA-account control: for one IVA book and one date range, every voucher that carries
// IVA must have a line of the IVA account in its entry (MV_ASIENTOS), and that line's amount
// must agree with one of the voucher's IVA amounts. Each voucher that fails is one line of a
// tab-separated report with no titles. It reads only.
//
// Failing steps ask the error dialog: Retry runs the step again, Ignore goes on with the next
// one, any other answer abandons the run (lines already written stay, the report is closed).
#include "controles/servicios_control.h"
#include "platform/ado/ado.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/moneda.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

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

    // True when the run reached its end with the report closed; false when a date was
    // refused (nothing written) or an answer abandoned the run.
    bool Ejecuta();

    // "controlic", the month of the from date without a leading zero, ".xls".
    static QString NombreInforme(const QString& desde);
    QString RutaInforme() const;

    // "Compras" or "Ventas".
    QString Libro() const;
    QString Vista() const;
    QString SentenciaLibro() const;
    // The lines of the IVA account, read once per run.
    QString SentenciaLineas() const;

    // Whether an entry line's amount agrees with one IVA amount of the voucher: equal, or
    // absolute values at most 0.1 apart. A Null IVA amount agrees with nothing.
    static bool Concuerda(Moneda importe, const std::optional<Moneda>& iva);

private:
    bool AceptaFechas();
    void EvaluaFila();
    void CargaLineas();
    void BuscaLinea();
    void Registra();
    void Avanza();
    QString Campo(const char* campo) const;
    Valor Libro(const char* campo) const;
    QString Identidad(const char* tc, const char* sucursal, const char* numero, const char* letra) const;

    EntradasCuentaIVA e_;
    ServiciosControl s_;
    ArchivoTexto archivo_;
    ado::Recordset libro_;
    // The account's entry lines: amount and date, with the first line of each voucher
    // identity, and of each identity and amount, as the database returned them.
    struct Linea {
        Moneda importe;
        QString fecha;
    };
    std::vector<Linea> lineas_;
    QHash<QString, qsizetype> porIdentidad_, porImporte_;
    // Positions of the book's columns by the name literals read, found on first use: looking
    // a column up by name on every row would cost more than the check itself.
    mutable QHash<const char*, int> columnas_;
    bool conIva_ = false;
    const Linea* encontrada_ = nullptr;
};

}  // namespace kv
