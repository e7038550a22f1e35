#pragma once
// DB_Dll: every piece of database work goes through this class. It holds the connection
// properties and the open connection, opens and closes recordsets, runs action statements,
// recovers a lost connection, renders SQL literals and shows the data layer's error dialog.
//
// Failures follow the runtime's rules: a failing step asks a dialog whose answer retries it
// (4), goes on with the next step (5) or leaves (anything else). Action statements never
// raise: their failure stays in gCnn.Errors(), which EjecutaSentencia (data/sentencia.h) reads
// for the callers.
#include "platform/ado/ado.h"
#include "platform/basic/error_vb.h"
#include "platform/basic/valor.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace kv {

class DB_Dll {
public:
    DB_Dll();
    virtual ~DB_Dll();
    DB_Dll(const DB_Dll&) = delete;
    DB_Dll& operator=(const DB_Dll&) = delete;

    // ---- public variables, in the order of the class's interface ----------------------
    bool gOpenFlag = false;        // the connection is usable
    bool gIgnoraPassWord = false;  // kept for the interface; nothing reads it
    ado::Connection gCnn;          // the connection of this object
    std::shared_ptr<ado::Recordset> glrcs;  // kept for the interface; nothing uses it
    int gCursorLocation = 0;       // kept for the interface; the location is a parameter
    QString gProveedor;            // OLE DB provider name ("SQLOLEDB" when left empty)
    QString gDsn;                  // kept for the interface; nothing uses it
    QString gServidor;             // server name; "#" in it asks for Oracle
    QString gDBName;               // database (Oracle: the data source)
    QString gUsuario;              // database login
    bool gEsAdmin = false;         // the application user is an administrator
    QString gUserPassWord;         // database password, plain
    QString gConnString;           // connection string last built or given
    QString gExtended;             // extra items appended to the SQL Server string
    QString gLogErr;               // full path of the error log when not empty
    QString ParametrosSQL;         // kept for the interface; nothing uses it
    int gVQTimeOut = 0;            // kept for the interface; nothing uses it

    // ---- connection -------------------------------------------------------------------
    // Opens gCnn; callers read gOpenFlag. With PideParametrosSQL the connection dialog asks
    // for the server and the database first.
    void OpenServerADODB(bool PideParametrosSQL = false, long lCursor = ado::adUseClient,
                         const QString& ConnString = {}, bool ValidaAdmin = true,
                         bool MuestraError = true);
    // Closes and reopens gCnn with this object's own login, keeping its time-out, isolation
    // level and default database. Callers read gOpenFlag. Virtual so that tests can count
    // the attempts.
    virtual void ReintentaConectar();

    // ---- key look-ups -------------------------------------------------------------------
    // Tipodato: 8 text (default), 7 date, 3, 4 and 5 numbers; any other code writes the key
    // unchanged. A non-blank Condicion replaces the key test.
    bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado,
                         const QString& Campo = QStringLiteral("Codigo"), ado::Recordset* LRCS = nullptr,
                         const Valor& Tipodato = 8, const QString& Condicion = {},
                         bool SoloLectura = false);
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado,
                       const QString& Campo = QStringLiteral("Codigo"), ado::Recordset* LRCS = nullptr,
                       const Valor& Tipodato = 8, const QString& Condicion = {},
                       bool SoloLectura = true);
    // The text of CampoDevuelto in the first matching row; the empty text when none matches
    // or on any error with IgnoraError; Empty when the connection was left unusable.
    Valor DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                     const QString& Campo = QStringLiteral("Codigo"), Valor Tipodato = 8,
                     const QString& Condicion = {}, bool UsaTrim = true, bool IgnoraError = false);

    // ---- column-type classes of ADO type codes -------------------------------------------
    static bool adodate(int Qtype);
    static QString ADOComilla(int Qtype);
    static bool ADOText(int Qtype);
    static bool ADONumeric(int Qtype);
    static bool ADOCurrency(int Qtype);
    static bool ADOBoolean(int Qtype);

    // ---- recordsets and statements ------------------------------------------------------
    void CierraRecordset(ado::Recordset& LrcsTemp);
    // Kept for the interface: they do nothing.
    void QConsulta(const Valor&, const Valor&, const Valor&, const Valor&, const Valor& CmpDisplay,
                   const Valor& SQLWHERE);
    void QGridConsulta(const Valor& Sentencia, const Valor& CampoDevuelto1, const Valor& gCnnString,
                       const Valor& CampoDevuelto2, const Valor& CampoDevuelto3);

    // Runs an action statement or a script. The statement receives the text that ran (after
    // the marker rule); RecordsAffected the engine's count; LRCS, when given, the result.
    void EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected,
                            std::shared_ptr<ado::Recordset>* LRCS = nullptr);
    void EjecutaConsultaSQL(const QString& SentenciaSQL, long* RecordsAffected = nullptr,
                            std::shared_ptr<ado::Recordset>* LRCS = nullptr);
    // The same without reconnecting; judged by the auxiliary object's error collection.
    void EjecutaConsultaRSQL(QString& SentenciaSQL, long& RecordsAffected,
                             std::shared_ptr<ado::Recordset>* LRCS = nullptr);

    // Opens LRCS on the statement; the statement receives the text after the synonym rule.
    // Without a connection, the program's; the defaults are a read-only forward cursor with
    // the Oracle conversion on, which is what nearly every caller wants.
    void AbrirRecordset(QString& SentenciaSQL, ado::Recordset& LRCS,
                        ado::Connection* Conexionactiva = nullptr, int CursorType = ado::adOpenForwardOnly,
                        int LockType = ado::adLockReadOnly, long Options = ado::adCmdUnspecified,
                        bool ConvOracle = true);
    void AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& LRCS,
                        ado::Connection* Conexionactiva = nullptr, int CursorType = ado::adOpenForwardOnly,
                        int LockType = ado::adLockReadOnly, long Options = ado::adCmdUnspecified,
                        bool ConvOracle = true);
    // The same read-only forward opening, but a failure that is not a lost connection goes to
    // `aviso` instead of this layer's box (AbreSentencia in data/sentencia.h uses it).
    void AbrirRecordsetAvisando(const QString& SentenciaSQL, ado::Recordset& LRCS,
                                const std::function<int(const ErrorVB&)>& aviso);

    // The statement rewritten for Oracle.
    QString ORACLE_Dicc(const QString& SentenciaSQL) const;

    // The SQL Server provider name.
    static QString pSQLOLEDB() { return QStringLiteral("SQLOLEDB"); }

    // ---- aggregate look-ups, provider names and object names ----------------------------
    // Statements run straight on gCnn (no synonyms, no Oracle rewrite); errors reach the
    // caller. No value (no row or Null) gives Empty; otherwise the leading number of the
    // value, or with Tipo 7 (BuscaMaximo only) its text. On V_MA_ARTICULOS a maximum that
    // begins with "0" is asked once more without those codes; Condicion receives the
    // extended condition.
    Valor BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const Valor& Tipo = {},
                      QString* Condicion = nullptr);
    Valor BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const Valor& Tipo = {},
                      const QString& Condicion = {});
    Valor BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const Valor& Tipo,
                            const QString& Condicion);
    static QString pJETOLEDB40() { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
    static QString pJETOLEDB35() { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
    // One point: the part after it (rnPart) or before it; more: StripOwner.
    static QString stSTF(QString& rsName, bool rnPart);
    // Between brackets when it holds a blank and is not bracketed yet.
    static QString AddBrackets(const QString& rObjName);
    // The text before "->" less its last character; the name unchanged without "->".
    static QString StripConnect(const QString& rsTblName);
    // A name that begins with "[" loses its first and last characters.
    static QString StripBrackets(const QString& rsObjName);
    // Drops everything up to and including the first point, in rsTblName too.
    static QString StripOwner(QString& rsTblName);
    // The path before its last "\"; the empty text without one.
    static QString StripFileName(const QString& rsFileName);

    // ---- SQL literals -------------------------------------------------------------------
    // Tipo "'": the value between apostrophes (doubled inside); "@": an amount with a point;
    // anything else: the bare text. Null gives NULL ("0" with "@").
    QString SQLValue2(const Valor& valor, const QString& Tipo = QStringLiteral("'")) const;
    QString SQLValue(const Valor& valor, const QString& Tipo = QStringLiteral("'")) const;

    // ---- tables and columns ---------------------------------------------------------------
    void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                  const std::optional<Valor>& ValorDefault = std::nullopt);
    bool ExisteTablaDB(const QString& Tabla);
    bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
    bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                    bool PermiteNulos, const std::optional<Valor>& ValorDefault = std::nullopt);

    // The statement with its confidential tables read through their synonym views.
    QString SS_TSinonimos(const QString& SentenciaSQL) const;

    // ---- error dialog -------------------------------------------------------------------
    QString ArchivoErrores() const { return gLogErr; }
    void SetArchivoErrores(const QString& archivo) { gLogErr = archivo; }
    // Shows the error (style 18 unless Botones says otherwise), appends the answer to the
    // error log and returns it; 0 without showing anything for error number 0.
    int TratamientoErrores(const ErrorVB& CodErr, std::optional<int> Botones = std::nullopt,
                           std::optional<QString> Rutina = std::nullopt);

private:
    QString DescartaSentenciaNoOracle(QString& Sentencia) const;
    // Virtual, with EsOracle, so that tests can run the script runner on a recording
    // connection: no Oracle server is at hand.
    virtual QString EjecutaScriptOracle(QString& SentenciaSQL, long& RecordsAffected);

    // The connection is Oracle, judged from the provider of the open connection.
    virtual bool EsOracle() const;
    // The server dropped the connection (a network failure, native 11).
    static bool ConexionPerdidaEn(const ado::Connection& cnn);
    // The lost-connection question; "No" ends the program.
    void PreguntaConexionPerdida();
    // Shared recovery of the key look-ups; true when the failing step should run again.
    enum class Recuperacion { Reintentar, MuestraError };
    Recuperacion RecuperaConexionConsulta(int& contador, bool preguntaPronto);
    // The box of the key look-ups: the description, Abort/Retry/Ignore, no log line.
    int AvisoAlOperador(const ErrorVB& e);
    // One key look-up opened directly on the connection.
    bool AbreConsulta(const QString& sql, ado::Recordset* LRCS, bool SoloLectura, bool rewrite);
    // The existence tests: the statement (with the synonym rule and the Oracle rewrite when
    // conSinonimos), opened under the look-ups' recovery.
    bool ExisteConsulta(const std::function<QString()>& sentencia, ado::Recordset* LRCS, bool SoloLectura,
                        bool conSinonimos);
    void AbreRecordset(QString& SentenciaSQL, ado::Recordset& LRCS, ado::Connection* Conexionactiva, int CursorType,
                       int LockType, long Options, bool ConvOracle, const std::function<int(const ErrorVB&)>& aviso);
    // The statement on this connection: the Oracle script runner or Execute.
    void EjecutaEnConexion(QString& SentenciaSQL, long& RecordsAffected, std::shared_ptr<ado::Recordset>* LRCS);

    QString baseReconexion_;  // the default database to restore on reconnecting
};

// The three process-wide objects, created on first use.
DB_Dll& gDB();               // every window's connection
DB_Dll& gDBEstadisticas();   // the statistics database
DB_Dll& gDBAux();            // the auxiliary object of EjecutaConsultaRSQL
// Tests: drops the three objects, so the next use creates them afresh.
void ReiniciaObjetosDB();

}  // namespace kv
