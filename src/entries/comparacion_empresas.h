#pragma once
// The company comparison: what the company of the current connection (ORIGEN) has and a
// second company database (DESTINO) lacks, the accounts of the chart or the accounting entries
// of a fiscal year, listed in ControlEmpresas.txt (and for entries one line each in
// ControlE.txt), and optionally copied into DESTINO.
//
// DESTINO has no connection of its own: every statement runs on the current connection and
// names DESTINO's tables with four-part names, server and database as typed followed by
// ".dbo." and the table. The typed names go in as identifiers between brackets; a name with
// anything but letters, digits, blanks and a few signs is refused before anything is done.
// A failing step is passed over and the run goes on; a failed copy is written to the report
// and the user chooses whether to cancel the run. What a copy copies is listed on disk before the
// copy is made: a report that cannot be written ends the run, and a report that lost lines is
// never announced as finished (the user is told what it holds). A copy names the columns both companies'
// tables have, so a table whose columns stand in another order gets each value in its place.
#include "controles/informe.h"
#include "controles/servicios_control.h"
#include "platform/ado/ado.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/pasos.h"
#include "platform/basic/regional.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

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
    // The current fiscal year of the caller (the window hands the program's), which a copy of
    // entries sets to the typed one before checking its state; nothing: one of the run's own,
    // starting at 0.
    qint16* periodoActual = nullptr;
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
        SinComparacion,  // the comparison could not be read (its error was shown): the previous reports come back
        NombreInvalido,  // a DESTINO name was refused (the user was told): nothing was done
        SinEjercicio,    // the fiscal year could not be checked before a copy: nothing was written
        InformeFallido,  // a report could not be written whole (the user was told what it holds)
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
    void Registra(const QString& mensaje) { informe_.Registra(mensaje); }

    // The signs a DESTINO name may hold besides letters, digits and blanks; a server name also
    // takes those of an address or an instance.
    static inline const QString SignosBase = QStringLiteral("_-$#@");
    static inline const QString SignosServidor = QStringLiteral("_-$#@.\\");
    static bool NombreValido(const QString& nombre, bool servidor);
    // A name as an identifier: between brackets, a "]" doubled.
    static QString Identificador(const QString& nombre);

    // Server and database as typed; they go in as identifiers.
    static QString SentenciaCuentas(const QString& servidor, const QString& base);
    // The entries of the fiscal year (and month) that DESTINO's VT_ASIENTOS_SALDO lacks, each
    // once, where its first row stands in voucher order, with its lines in line order: a line
    // on an unknown account carries a Null "Conocida", an entry without lines one row of Nulls,
    // and the voucher, dates and concept come only on the first line on a known account.
    static QString SentenciaFaltantes(const QString& servidor, const QString& base, const QString& periodo,
                                      const QString& mes);

private:
    bool AceptaNombres();
    QString Destino(const QString& tabla) const;
    // The columns of `tabla` that DESTINO's table has too, as a list for a copy; empty when
    // either table cannot be read.
    QString ColumnasComunes(const QString& tabla);
    // INSERT INTO DESTINO's `tabla` the rows of ours that `condicion` picks, by column name;
    // the description of its failure, or nothing.
    std::optional<QString> Copia(const QString& tabla, const QString& condicion);
    void AsientaListado();
    QString Texto(const ado::Recordset& rs, const char* campo) const;
    bool Confirma();
    void AbreInforme(ArchivoInforme& archivo, const QString& nombre);
    ResultadoPasos Recorre(const QString& titulo, const QString& sentencia, std::vector<Paso> porFila,
                           const std::function<long()>& cuenta);
    Fin Termina(const ResultadoPasos& r);
    void Avanza();

    void ListaCuenta();
    void CopiaCuenta();
    std::optional<Fin> PreparaCopiaAsientos();
    // The key of the entry the result stands on.
    void LeeAsiento();
    // Its block, leaving the result on the next entry's first row.
    void ListaAsiento();
    void CopiaAsiento();
    // A failed copy: the block in the report and the question; Yes ends the run.
    void FallaCopia(const QString& fila, const QString& descripcion);

    EntradasComparacion e_;
    ServiciosControl s_;
    QString servidor_, base_;  // DESTINO as identifiers
    ArchivoInforme informe_, resumen_;
    ado::Recordset rs_, lineas_;
    struct Asiento;
    std::unique_ptr<Asiento> asiento_;  // the entry being listed and copied
    QHash<QString, QString> columnas_;  // per table, the column list of a copy
    QString bloque_;                    // the block being written, its room kept between entries
    QStringList informes_;
    long contador_ = 0, total_ = 0;
    bool cancelada_ = false;
    qint16 periodoPropio_ = 0;  // the current fiscal year when the caller hands none
};

}  // namespace kv
