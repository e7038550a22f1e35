#pragma once
// The net-taxed control of one IVA book: every book row whose net taxed amount disagrees by
// more than 0.1 with the net implied by its IVA at 21, 10.5 and 5.25 per cent becomes a line of
// difIVA.xls, and the entry line of the voucher gets the implied net when the correction is
// safe (see DecideCorreccion). For the sales book an optional first pass clears the non-taxed
// amount of every sales entry line that carries one, and lists each line it changes in a block
// of the report before the differences. A line whose change the database refused (or found no
// line for) ends with a field that says so.
//
// Every statement is sent and committed on its own, its line on disk before the commit: a run
// that stops half-way keeps the corrections already made, each in the report. A report that
// cannot be written ends the run before the next correction, and the user is told what the
// report holds. Other failing steps ask the error dialog: Retry runs the step again, Ignore goes
// on with the next one, any other answer abandons the run (its report is closed, marked; the
// previous run's report comes back unless this one lists a correction made).
#include "controles/servicios_control.h"
#include "platform/ado/ado.h"
#include "controles/informe.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/moneda.h"
#include "platform/basic/pasos.h"

#include <QString>
#include <array>
#include <utility>

namespace kv {

// The window's fields as typed.
struct EntradasNetos {
    QString desde;  // "FDesde": a lower date bound only when it reads as a date
    QString hasta;  // "FHasta"
    bool ventas = true;              // the sales book; false: purchases
    bool corrigeNoGravado = false;   // the non-taxed pass (sales only)
};

class ControlNetos {
public:
    static inline const QString NombreInforme = QStringLiteral("difIVA.xls");
    static inline const QString MigradoOracle = QStringLiteral("Migrado Sistema Oracle");

    // `servicios.carpeta` is the temporary folder, where the report goes.
    ControlNetos(EntradasNetos entradas, ServiciosControl servicios);
    ~ControlNetos();
    ControlNetos(const ControlNetos&) = delete;
    ControlNetos& operator=(const ControlNetos&) = delete;

    // True when the run reached its end with its report whole; false when an answer to the
    // error dialog abandoned it, or when the report could not be written (the user was told).
    bool Ejecuta();

    QString RutaInforme() const;
    // What the last run did.
    long Informados() const { return informados_; }
    long Corregidos() const { return corregidos_; }
    long NoGravadosBorrados() const { return noGravadosBorrados_; }
    // The closing words of a run: how many differences it found and how many it corrected
    // (and, when the non-taxed pass ran, how many lines it cleared), so that a report is never
    // offered without saying whether anything in the company changed.
    QString TextoFinal() const;
    // Whether the report holds anything past its headings.
    bool HayHallazgos() const { return informados_ > 0 || noGravadosBorrados_ > 0; }

    // " WHERE FECHA>='dd/mm/yyyy' " and/or " AND FECHA<='dd/mm/yyyy' "; a bound that is no
    // date is left out.
    static QString Filtro(const QString& desde, const QString& hasta);
    static QString SentenciaNoGravados(const QString& filtro);
    static QString SentenciaLibro(bool ventas, const QString& filtro);
    // The net implied by an IVA amount at a rate in per cent, rounded to four decimals, ties
    // to even.
    static Moneda NetoDeIva(Moneda iva, double alicuota);

private:
    enum Col {
        Fecha, TC, Sucursal, Numero, Letra, Asiento, Secuencia, Cuenta, Neto, NoGravado, Exento,
        Iva1, Iva2, Iva3, Iva4, Alic1, Alic2, Alic3, Alic4, IvaRec, RetPerc, RetIBtos, RetGanancias,
        Total, Detalle, CantidadCol
    };

    std::vector<Paso> PasosNoGravados();
    std::vector<Paso> PasosLibro();
    void Encabezado();
    void AbreLibro(const QString& sentencia);
    void IniciaFila();
    void SumaAlicuota(int k);
    void CalculaNeto();
    void Compara();
    void DecideCorreccion();
    void Registra();
    void CorrigeNoGravado();
    bool TotalNoCuadra() const;
    bool Aplica(const QString& linea, const QString& sentencia);
    QString CondicionLinea() const;
    bool Termina(const ResultadoPasos& r);
    // What the run changed in the company, for the box of a report that failed.
    QString TextoCambios() const;
    Valor V(Col c) const;
    QString Texto(Col c) const;
    QString Comprobante() const;
    QString Clave(Col c) const;

    EntradasNetos e_;
    ServiciosControl s_;
    ArchivoInforme archivo_;
    ado::Recordset rs_;
    std::array<int, CantidadCol> columnas_{};
    QString filtro_;

    // The working values of one row.
    Moneda neto_, iva21_, iva105_, iva525_, calculado_;
    bool informado_ = false;
    bool otraAlicuota_ = false;  // IVA at no rate or at one the check does not know
    bool corrige_ = false;

    long informados_ = 0, corregidos_ = 0, noGravadosBorrados_ = 0;
};

}  // namespace kv
