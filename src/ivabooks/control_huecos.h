#pragma once
// The numbering-gap control of the sales IVA book: for one voucher type, per branch and
// letter, the voucher numbers are walked in numeric order; every run of missing numbers
// ("Inexistentes") and every repeated number ("DUPLICADO") becomes a report line, with three
// look-ups telling whether the voucher that should follow the previous number exists in the
// stock, voucher and voucher-action views. A branch and letter without findings gets one
// "CORRECTO" line. It reads only; the report goes to the temporary folder as Huecos.xls.
//
// Failing steps ask the error dialog: Retry runs the step again, Ignore goes on with the next
// one, any other answer abandons the run (the report keeps what was written, and is closed).
#include "entries/control_balanceo.h"  // ServiciosControl

#include "platform/ado/ado.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/moneda.h"

#include <QString>

namespace kv {

// The window's fields as they stand when the check starts.
struct EntradasHuecos {
    QString comprobante;  // the combo's text: the type is its first four characters, trimmed
    QString fDesde;
    QString fHasta;
};

class ControlHuecos {
public:
    static inline const QString NombreInforme = QStringLiteral("Huecos.xls");
    // The combined choice: TK of every letter and TKFC of letter B, one numbering per branch.
    static inline const QString TipoCombinado = QStringLiteral("TK**");

    // The avance sink gets Progreso for the bar and Mensaje({}) where the bar is cleared.
    ControlHuecos(EntradasHuecos entradas, ServiciosControl servicios);
    ~ControlHuecos();
    ControlHuecos(const ControlHuecos&) = delete;
    ControlHuecos& operator=(const ControlHuecos&) = delete;

    // True when the run reached its end with the report closed; false when an answer to the
    // error dialog abandoned it.
    bool Ejecuta();

    QString RutaInforme() const;

    static QString TipoDe(const QString& textoCombo);
    // Error 13 when a date that is not blank is no date.
    static QString Filtro(const QString& desde, const QString& hasta, const QString& tipo);
    static QString SentenciaGrupos(const QString& tipo, const QString& filtro);
    static QString SentenciaNumeros(const QString& tipo, const QString& sucursal, const QString& letra,
                                    const QString& filtro);
    // A number as eight digits with leading zeros (rounded to a whole number).
    static QString OchoDigitos(Moneda numero);

private:
    bool Combinado() const;
    void Encabezado();
    void TomaGrupo();
    void CalculaFila();
    bool Existe(const QString& vista) const;
    void RegistraHallazgo();
    void Registra(const QString& linea = {});

    EntradasHuecos e_;
    ServiciosControl s_;
    QString tipo_, filtro_;
    ArchivoTexto archivo_;
    ado::Recordset grupos_, numeros_;
    QString sucursal_, letra_;
    bool hallazgos_ = false;
    // The row being compared.
    QString anterior_;  // the previous number as the book holds it; empty at a group's start
    Moneda previo_, actual_;
    bool compara_ = false;
    QString tipoBusqueda_, letraBusqueda_;  // of the voucher that should follow the previous one
    bool stock_ = false, cpte_ = false, acciones_ = false;
};

}  // namespace kv
