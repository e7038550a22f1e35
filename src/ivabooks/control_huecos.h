#pragma once
// The numbering-gap control of the sales IVA book: for one voucher type, per branch and
// letter, the voucher numbers are walked in numeric order; every run of missing numbers
// ("Inexistentes") and every repeated number ("DUPLICADO") becomes a report line, with three
// look-ups telling whether the voucher that should follow the previous number exists in the
// stock, voucher and voucher-action views. A branch and letter without findings gets one
// "CORRECTO" line; one whose numbers could not be read in order gets one "NO CONTROLADO" line
// with the reason, and the other groups are still checked. It reads only; the report goes to
// the temporary folder as Huecos.xls.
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
#include <QSet>
#include <QString>

#include <array>
#include <optional>
#include <vector>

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

    // True when the run reached its end with its report whole; false when an answer to the
    // error dialog abandoned it, when the report lost lines (the user was told what it holds),
    // or when a date could not be read (whatever the answer: nothing is checked and no report
    // is written).
    bool Ejecuta();

    QString RutaInforme() const;

    static QString TipoDe(const QString& textoCombo);
    // Error 13 when a date that is not blank is no date.
    static QString Filtro(const QString& desde, const QString& hasta, const QString& tipo);
    static QString SentenciaGrupos(const QString& tipo, const QString& filtro);
    static QString SentenciaNumeros(const QString& tipo, const QString& sucursal, const QString& letra,
                                    const QString& filtro);
    // Every group's numbers in one statement: ordered by branch and letter (the combined
    // choice by branch alone) and then as SentenciaNumeros orders each group.
    static QString SentenciaTodos(const QString& tipo, const QString& filtro);
    // A number as eight digits with leading zeros (rounded to a whole number).
    static QString OchoDigitos(Moneda numero);

private:
    // A group's rows in the statement that holds them (1-based, both ends included).
    struct Grupo {
        QString sucursal, letra;
        long desde = 0, hasta = 0;
    };
    bool Combinado() const;
    void Encabezado();
    void LeeTodos();
    void LeeGrupos();
    bool LeeValores(ado::Recordset& rs, QString& motivo);
    bool AgrupaTodos();
    void AbreNumeros();
    void CargaExistentes();
    void TomaGrupo();
    void Avanza();
    void CalculaFila();
    Moneda Numero() const;
    bool Existe(int vista) const;
    void RegistraHallazgo();
    void Registra(const QString& linea = {});

    EntradasHuecos e_;
    ServiciosControl s_;
    QString tipo_, filtro_;
    ArchivoInforme archivo_;
    // One statement for every group; when two rows of a group spell its branch or letter in
    // different case, which spelling the group statement reports is the engine's to choose, so
    // that run goes back to one statement per group (separado_).
    ado::Recordset todos_, grupos_, numeros_;
    bool separado_ = false;
    std::vector<Grupo> lista_;
    // The number of each row of the statement walked (by its position, from 0), read once.
    std::vector<Moneda> valores_;
    // Why the current group could not be checked; its rows are then not walked.
    std::optional<QString> noControlado_;
    size_t grupo_ = 0;
    ado::Recordset* filas_ = nullptr;  // the statement the current group's rows are read from
    long desde_ = 0, hasta_ = 0;
    int campoFecha_ = -1, campoTC_ = -1, campoLetra_ = -1;
    // The vouchers found by the look-ups of the single-statement run, per view and type, in the
    // engine's case folding; without them each finding asks the database.
    std::optional<std::array<QHash<QString, QSet<QString>>, 3>> existentes_;
    Ritmo pintado_{8};  // the bar every few milliseconds, and at the group's last row
    QString sucursal_, letra_;
    bool hallazgos_ = false;
    // The row being compared.
    Moneda anterior_;  // the previous row's number; 0 at a group's start, which is never compared
    Moneda previo_, actual_;
    bool compara_ = false;
    QString tipoBusqueda_, letraBusqueda_;  // of the voucher that should follow the previous one
    bool stock_ = false, cpte_ = false, acciones_ = false;
};

}  // namespace kv
