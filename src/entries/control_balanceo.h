#pragma once
// The balance control of accounting entries: the vouchers of a year (or of one operating
// month) whose entry imbalance in VT_ASIENTOS_SALDO reaches a threshold, one report line per
// voucher. Its second mode reports the vouchers whose entry rows carry more than one date.
// It reads only; the report goes to the program folder and replaces the last one.
//
// Failing steps ask the error dialog: Retry runs the step again, Ignore goes on with the next
// one, any other answer abandons the run (its report file is closed and the previous run's
// report comes back).
#include "controles/servicios_control.h"
#include "platform/ado/ado.h"
#include "controles/informe.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/pasos.h"
#include "platform/basic/regional.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace kv {

class DB_Dll;
class Dialogos;

// The window's fields as typed.
struct EntradasBalanceo {
    QString anio;
    QString mes;      // empty, "0" or not a number: the whole year
    QString dif;      // the threshold on the absolute imbalance, inclusive
    QString periodo;  // only printed in the title line
    bool controlarFechas = false;  // the date-consistency mode
};

class ControlBalanceo {
public:
    static inline const QString NombreInforme = QStringLiteral("Tervaloquindrex.XLS");
    static inline const QString NombreInformeFechas = QStringLiteral("TervaloquindrexFH.xls");

    ControlBalanceo(EntradasBalanceo entradas, ServiciosControl servicios);
    ~ControlBalanceo();
    ControlBalanceo(const ControlBalanceo&) = delete;
    ControlBalanceo& operator=(const ControlBalanceo&) = delete;

    // Runs the mode the inputs ask for. True when the run reached its end with its report
    // whole; false when the year was refused (nothing written), an answer abandoned it, or the
    // report lost lines (the user was told what it holds).
    bool Ejecuta();

    // The report of this run (known before it runs).
    QString RutaInforme() const;
    // The statement of the last run.
    const QString& Sentencia() const { return sentencia_; }
    // The result set stays open after the run until the check is released.
    ado::Recordset& Resultado() { return rs_; }

    // One line to the open report; without an open report, or when the write fails, nothing.
    void Registra(const QString& mensaje) { archivo_.Registra(mensaje); }

    // "01/01/" followed by the year text is a date.
    static bool AnioValido(const QString& anio);
    // The month field: empty, 0 or no number (the whole year), or a whole month 1 to 12.
    static bool MesValido(const QString& mes);
    // A month the view cannot hold is told through `dialogos` ("Debe informar correctamente el
    // mes!!!"): false. A run on it would find nothing and read as a clean year.
    static bool AceptaMes(const QString& mes, Dialogos& dialogos);
    static QString SentenciaBalanceo(const QString& anio, const QString& mes, const QString& dif);
    static QString SentenciaFechas(const QString& anio, const QString& mes, const QString& dif);

private:
    bool AceptaAnio();
    bool ControlaBalanceo();
    bool ControlaFechas();
    bool Termina(const ResultadoPasos& r);
    void EncabezadoFechas();
    void RegistroBalanceo();
    void RegistroFechas();
    void Separadores(const QString& titulo, const QString& leyenda);
    QString Texto(const char* campo) const;

    EntradasBalanceo e_;
    ServiciosControl s_;
    ArchivoInforme archivo_;
    ado::Recordset rs_;
    PasoProgreso progreso_;
    QString sentencia_;
    QString claveAnterior_, fechaAnterior_;
};

}  // namespace kv
