#pragma once
// Databases for the data tests: empty files built from the demo schema, and a few helpers that
// put the rows a case needs straight into the file (no dialect translation in between).
#include "demo/base_vacia.h"

#include <QString>
#include <QStringList>

struct sqlite3;

namespace kv::prueba {

// <carpeta>/<nombre>.sqlite from the demo schema: the demo's own helper.
using demo::CreaBaseVacia;

// Runs SQLite statements on the file, with the engine's collation and functions registered.
// Fails the current test (and returns false) when SQLite refuses them.
bool EjecutaEnBase(const QString& archivo, const QString& sql);

// The first column of every row of a query, as text ("NULL" for a null value).
QStringList ConsultaEnBase(const QString& archivo, const QString& sql);

// Fills the table RELLENO (created here) with enough rows to take many pages of the file;
// kLeeRelleno reads every one of them.
void LlenaRelleno(const QString& archivo);
inline const QString kLeeRelleno = QStringLiteral("SELECT COUNT(*), SUM(LENGTH(B)) FROM RELLENO");

// A database file broken as a failing disk or a careless copy breaks one: cut to half its
// size, every byte replaced by a random one, one page in the middle of RELLENO's rows
// overwritten with random bytes (the header unchanged, so nothing else tells), or 64 KB of
// random bytes in the middle of the file, whatever they land on.
enum class Rotura { Truncado, AlAzar, PaginaPisada, CentroPisado };
void RompeArchivo(const QString& archivo, Rotura rotura);

// One line of an entry in MV_ASIENTOS. The book fields are written only when livaTipo is
// not empty ("VENTAS" or "COMPRAS"); then every book amount goes in (0 by default).
struct LineaAsiento {
    QString fecha = QStringLiteral("2024-03-15 00:00:00");
    int periodo = 2;
    QString tipoReg = QStringLiteral("V");
    int mes = 3;
    int asiento = 1;
    int secuencia = 1;
    QString cuenta = QStringLiteral("4101");
    double importe = 100;
    QString debeHaber = QStringLiteral("D");
    QString tc = QStringLiteral("FC");
    QString sucursal = QStringLiteral("0001");
    QString numero = QStringLiteral("00000001");
    QString letra = QStringLiteral("A");
    QString detalle = QStringLiteral("FC A 0001-00000001");
    QString livaTipo;
    double netoGravado = 0, netoNoGravado = 0, exento = 0, iva = 0, alicuota = 0, ivaRec = 0,
           iva2 = 0, alicuota2 = 0, iva3 = 0, alicuota3 = 0, iva4 = 0, alicuota4 = 0,
           retPerc = 0, retIBtos = 0, retGanancias = 0, total = 0;
};
bool InsertaLineaAsiento(const QString& archivo, const LineaAsiento& linea);

// Sales voucher FC 0001-`numero` A, entry `asiento`, whose net (1000) disagrees with its IVA
// (231 at 21 per cent) on a total (1336) that disagrees with its parts, with a non-taxed amount
// of 5: the net-taxed correction clears the non-taxed amount and corrects the net.
LineaAsiento VentaACorregir(const QString& numero, int asiento);

// Another program holding the company: its own connection to the file inside BEGIN EXCLUSIVE
// (readers of the company's log still read; writers and new connections wait), until Suelta or
// the end of the object.
class EmpresaTomada {
public:
    explicit EmpresaTomada(const QString& archivo);
    ~EmpresaTomada();
    EmpresaTomada(const EmpresaTomada&) = delete;
    EmpresaTomada& operator=(const EmpresaTomada&) = delete;
    void Suelta();

private:
    ::sqlite3* db_ = nullptr;
};

}  // namespace kv::prueba
