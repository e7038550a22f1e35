#pragma once
// The date-consistency correction of accounting entries: for one fiscal year, the vouchers
// whose entry lines in one sub-journal carry more than one date. Each further date found is
// listed in the program folder's report and every line of the voucher in that fiscal year
// and sub-journal is given the voucher's first date.
//
// It goes on over a failing step without asking; a correction the database refused is marked
// as not made on its report line. The report is what tells the user what changed, so the
// database is not touched without it: a report that cannot be opened stops the run before
// any correction, and each voucher's correction is kept only once its line is on disk (a
// line that cannot be written takes its correction back and stops the run). The user is told
// why in either case.
#include "controles/servicios_control.h"
#include "platform/ado/ado.h"
#include "controles/informe.h"
#include "platform/basic/archivo_texto.h"

#include <functional>
#include <optional>

namespace kv {

class CorreccionFechas {
public:
    static inline const QString NombreInforme = QStringLiteral("Tervaloquindrex.xls");
    static inline const QString NoCorregido = QStringLiteral("  NO CORREGIDO: ");

    // `periodo` is the fiscal-year box as typed: its leading number filters, its text is
    // printed in the title line.
    CorreccionFechas(QString periodo, ServiciosControl servicios);
    ~CorreccionFechas();
    CorreccionFechas(const CorreccionFechas&) = delete;
    CorreccionFechas& operator=(const CorreccionFechas&) = delete;

    // True when the run reached its end with its report whole. False when the report could not
    // be written whole (the user has been told why).
    bool Ejecuta();

    QString RutaInforme() const;
    const QString& Sentencia() const { return sentencia_; }
    ado::Recordset& Resultado() { return rs_; }
    int Corregidos() const { return corregidos_; }

    // A line of the window's Registra: see ArchivoInforme::Registra.
    void Registra(const QString& mensaje) { archivo_.Registra(mensaje); }

    static QString SentenciaFechas(const QString& periodo);
    static QString SentenciaCorreccion(const QString& fecha, const QString& tc, const QString& sucursal,
                                       const QString& numero, const QString& letra, const QString& periodo,
                                       const QString& tipoReg);

private:
    void Encabezado();
    void CorrigeFila();
    // Lines of the report, on disk before the run goes on; raises when they are not. The
    // report is open only while they are written.
    void Asienta(const QStringList& lineas, ModoArchivo modo = ModoArchivo::Agrega);
    // Runs a step on the report; its failure is kept as the one that ends the run.
    void DelInforme(const std::function<void()>& paso);
    void AvisaInforme(const ErrorVB& e);

    QString periodo_;
    ServiciosControl s_;
    ArchivoInforme archivo_;
    ado::Recordset rs_;
    QString sentencia_, claveAnterior_, fechaAnterior_, fechaGrupo_;
    int corregidos_ = 0;
    std::optional<ErrorVB> fallaInforme_;
};

}  // namespace kv
