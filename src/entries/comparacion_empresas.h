#pragma once
// The company comparison: what the company of the current connection (ORIGEN) has and a
// second company database (DESTINO) lacks, the accounts of the chart or the accounting entries
// of a fiscal year, listed in ControlEmpresas.txt (and for entries one line each in
// ControlE.txt), and optionally copied into DESTINO.
//
// DESTINO has no connection of its own: every statement runs on the current connection and
// names DESTINO's tables with four-part names, server and database as typed followed by
// ".dbo." and the table. A failing step is passed over and the run goes on; a failed copy is
// written to the report and the user chooses whether to cancel the run.
#include "controles/servicios_control.h"
#include "platform/ado/ado.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/pasos.h"
#include "platform/basic/regional.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace kv {

class DB_Dll;
class Dialogos;

// The window's boxes as typed.
struct EntradasComparacion {
    QString servidor;    // DESTINO server
    QString base;        // DESTINO database
    QString baseOrigen;  // only named in the copy question
    QString periodo;     // fiscal year (entries)
    QString mes;         // operating month, 0 or empty: the whole year (entries)
    // The copy box, read again for every row: a change during a run counts from the next row.
    std::function<bool()> insertar = [] { return false; };
};

// The state of the current fiscal year before entries are copied into it. True when a run may
// go on without a word; false with a warning in Mensaje, or when the error dialog was answered
// by leaving. fhd and FHH receive the year's first and last dates as short dates.
bool ValidaEstadoPeriodoActual(DB_Dll& db, qint16 periodo, const Regional& regional, const Respondedor& respondedor,
                               QString& Mensaje, QString& fhd, QString& FHH);

class ComparacionEmpresas {
public:
    static inline const QString NombreInforme = QStringLiteral("ControlEmpresas.txt");
    static inline const QString NombreResumen = QStringLiteral("ControlE.txt");

    // How a run ended.
    enum class Fin {
        Terminada,       // reports closed: the end message and the opening follow
        Desistida,       // a question answered No before anything was written
        Cancelada,       // "Cancelar proceso?" answered Yes; what was written stays
        SinComparacion,  // the comparison could not be read (its error was shown)
    };

    // The services' error dialog answers the fiscal-year check only (empty: asked through the
    // services' dialogs for "ValidaTCRegistraciones"); the run's own failing steps are passed over.
    ComparacionEmpresas(EntradasComparacion entradas, ServiciosControl servicios);
    ~ComparacionEmpresas();
    ComparacionEmpresas(const ComparacionEmpresas&) = delete;
    ComparacionEmpresas& operator=(const ComparacionEmpresas&) = delete;

    // The accounts of ORIGEN's chart missing in DESTINO, copied when asked.
    Fin ComparaCuentas();
    // The entries of the fiscal year (and month) missing in DESTINO, copied when asked.
    Fin ComparaAsientos();

    // The reports the last run wrote, in the order they are opened.
    const QStringList& Informes() const { return informes_; }
    // One line to the open ControlEmpresas.txt; nothing without it or when the write fails.
    void Registra(const QString& mensaje);

    static QString SentenciaCuentas(const QString& servidor, const QString& base);
    static QString SentenciaAsientos(const QString& servidor, const QString& base, const QString& periodo,
                                     const QString& mes);

private:
    QString Destino(const QString& tabla) const;
    QString Texto(const ado::Recordset& rs, const char* campo) const;
    bool Confirma();
    void AbreInforme(ArchivoTexto& archivo, const QString& nombre);
    ResultadoPasos Recorre(const QString& titulo, const QString& sentencia, std::vector<Paso> porFila);
    Fin Termina(const ResultadoPasos& r);
    void Avanza();

    void ListaCuenta();
    void CopiaCuenta();
    bool PreparaCopiaAsientos();
    void ListaAsiento();
    // The lines of the year's entries read in one statement; false when this row's lines
    // must come from its own statement.
    bool ListaDesdeTodas();
    // The block of one entry from its first line on `l`; `quedan` tells whether `l` still
    // stands on a line of the entry.
    void EscribeBloque(ado::Recordset& l, const int* campo, const std::function<bool()>& quedan);
    void CopiaAsiento();
    // A copy's errors: the block in the report and the question; Yes ends the run.
    void VerificaCopia(const QString& fila);

    EntradasComparacion e_;
    ServiciosControl s_;
    ArchivoTexto informe_, resumen_;
    ado::Recordset rs_, lineas_;
    struct TodasLasLineas;
    std::unique_ptr<TodasLasLineas> todas_;
    bool todasLeidas_ = false;
    QStringList informes_;
    long contador_ = 0;
    bool cancelada_ = false;
};

}  // namespace kv
