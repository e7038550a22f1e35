#pragma once
// The balancing adjustment: every voucher of a year (or of one operating month) whose entry
// is off by more than nothing and at most the tolerance gets one more line in MV_ASIENTOS
// that carries the difference, credited when the entry is short of credits and debited when
// it is short of debits. On request the voucher's IVA and net taxed amounts are rewritten
// from the difference too. Each adjusted voucher is listed in a report named after the time
// of day, in the temporary folder.
//
// The lines and amounts of one voucher are written in one transaction: a voucher either gets
// all of its repair or none of it, and its report line is on disk before the commit, so that a
// run stopped at any moment (a process killed, a full disk) leaves no adjusted voucher out of its
// report. A line that cannot be written takes its voucher back and ends the run, and the user
// is told. A failed statement is read from the connection's error collection and shown; the
// voucher's report line carries the error in a last column, and the run goes on with the next
// voucher.
#include "controles/servicios_control.h"
#include "platform/ado/ado.h"
#include "controles/informe.h"
#include "platform/basic/archivo_texto.h"

#include <QTime>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

// The window's fields as typed.
struct EntradasAjuste {
    QString anio;
    QString mes;       // empty, "0" or not a number: the whole year
    QString dif;       // the tolerance: the largest imbalance adjusted
    QString tc;        // voucher type; blank: every type
    QString cuenta;    // the adjustment account; it must be in MA_CUENTAS
    QString cuentaEF;  // cash account
    QString cuentaCF;  // consumer-final account
    QString periodo;   // only printed in the title line
    bool corregirIva = false;
};

// The values of an entry's first line that the adjustment line copies, and the first free
// sequence number of the entry.
struct PrimeraLinea {
    bool hayLineas = false;
    bool faltaPrimera = false;  // the lowest line number is above 1
    int secuencia = 1;          // the first free number
    QString idCajas, detalle, moneda, cotizacion, unegocio;
    qint64 asiento = 0;
};

class AjusteBalanceo {
public:
    static inline const QString UsuarioAjuste = QStringLiteral("Ajuste automático por desbalanceo");

    // Reads a configuration value by key (the account of the consumer-final IVA).
    using LectorCfg = std::function<QString(const QString& clave)>;

    // `cfg`: the company's configuration (the program hands ModGlobal::Cfg).
    AjusteBalanceo(EntradasAjuste entradas, ServiciosControl servicios, LectorCfg cfg);
    ~AjusteBalanceo();
    AjusteBalanceo(const AjusteBalanceo&) = delete;
    AjusteBalanceo& operator=(const AjusteBalanceo&) = delete;

    // True when the run reached its end with its report whole; false when the inputs were
    // refused (nothing written), an answer abandoned it, or the report could not be written
    // whole (the user was told).
    bool Ejecuta();

    // The report of this run: the folder, the time of day "hhmmss" at the start, ".xls".
    const QString& RutaInforme() const { return ruta_; }
    // The field the last run refused before it began ("Anio" or "Cuenta"), for the window to
    // put the cursor there; null when none was refused.
    const char* CampoRechazado() const { return campoRechazado_; }
    const QString& Sentencia() const { return sentencia_; }
    ado::Recordset& Resultado() { return rs_; }
    int Ajustados() const { return ajustados_; }
    // Listed vouchers left unadjusted: a refused statement, or no line to copy from.
    int Fallidos() const { return fallidos_; }
    // The closing box: how many vouchers were adjusted and how many failed, and the report.
    QString TextoFinal() const;

    // A line of the window's Registra: see ArchivoInforme::Registra.
    void Registra(const QString& mensaje) { archivo_.Registra(mensaje); }

    // TEMP when it is not blank, else the system's temporary folder.
    static QString CarpetaInforme();
    static QString NombreInforme(const QTime& hora);
    static QString SentenciaAjuste(const QString& anio, const QString& mes, const QString& dif, const QString& tc);
    // The first free line number after the numbers read in order (the first gap, else
    // one past the last).
    static int PrimeraLibre(const std::vector<int>& secuencias);

private:
    struct Comprobante;
    struct Aviso {
        QString texto, titulo;
        int estilo = 0;
    };
    bool AceptaEntradas();
    void Encabezado();
    // A line on disk before the run goes on; its failure is kept as the one that ends the run.
    void Asienta(const QString& linea);
    void AvisaInforme(const ErrorVB& e);
    void AjustaFila();
    PrimeraLinea LeePrimeraLinea();
    QString CuentaCabecera(const Comprobante& c);
    QString CuentaAjuste(const Comprobante& c, int secuencia, const QString& cuentaCabecera) const;
    // Each gives the box of its failure; nothing when the statements went through.
    // `error` receives the description of the failure.
    std::optional<Aviso> InsertaLinea(const Comprobante& c, PrimeraLinea& l, const QString& cuentaCabecera,
                                      QString& error);
    std::optional<Aviso> CorrigeIva(const Comprobante& c, QString& error);

    EntradasAjuste e_;
    ServiciosControl s_;
    LectorCfg cfg_;
    const char* campoRechazado_ = nullptr;
    ArchivoInforme archivo_;
    ado::Recordset rs_;
    PasoProgreso progreso_;
    QString ruta_, sentencia_, claveAnterior_;
    int ajustados_ = 0, fallidos_ = 0;
    std::optional<ErrorVB> fallaInforme_;
};

}  // namespace kv
