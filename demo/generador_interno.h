#pragma once
// Pieces the generator's source files share: a prepared statement bound by position, a
// deterministic random source, and the generator itself.
#include "demo/base_vacia.h"
#include "demo/generador.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kv::demo::interno {

// A prepared statement reused for every row: bind by position (from 1), then Ejecuta. The
// bindings are cleared after each row, so what is not bound goes in as NULL.
class Sentencia {
public:
    Sentencia(sqlite3* db, const char* sql);
    ~Sentencia();
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    Sentencia& Texto(int i, const QByteArray& v);
    Sentencia& Entero(int i, qint64 v);
    Sentencia& Importe(int i, qint64 centavos);  // an amount held in hundredths
    Sentencia& Doble(int i, double v);
    void Ejecuta();
    // Runs a query and gives column i (from 1) of every row as text.
    std::vector<QByteArray> Columna(int i);

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// Runs statements without results; raises kv::ErrorVB with SQLite's message on failure.
void EjecutaSql(sqlite3* db, const char* sql);

// Creates `archivo` (replacing a file of that name) holding the schema and no rows.
void CreaEsquema(const QString& archivo, EsquemaDemo cual);

// splitmix64: the same sequence for a seed on every platform and compiler.
class Azar {
public:
    explicit Azar(quint64 semilla) : s_(semilla) {}
    quint64 Siguiente() {
        quint64 z = (s_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A whole number in [desde, hasta].
    qint64 Entre(qint64 desde, qint64 hasta) {
        return desde + static_cast<qint64>(Siguiente() % static_cast<quint64>(hasta - desde + 1));
    }
    // True with the given chance in per mille.
    bool PorMil(int chance) { return static_cast<int>(Siguiente() % 1000) < chance; }

private:
    quint64 s_;
};

// Tax rates in tenths of a per cent (210 = 21 %).
constexpr int Alic21 = 210, Alic105 = 105, Alic27 = 270;

struct Cliente {
    QByteArray codigo, nombre, cuit;
    int condIva = 1;  // 1 responsable inscripto, 3 consumidor final, 6 monotributo
    bool servicioPublico = false;  // a utility: its invoices carry IVA at 27 %
};

struct Articulo {
    QByteArray codigo, descripcion;
    int alicuota = Alic21;
    qint64 precio = 0;  // hundredths, without IVA
};

// The masters that the vouchers refer to, filled by the masters step.
struct Maestros {
    std::vector<Cliente> clientes, proveedores;
    std::vector<Articulo> articulos21, articulos105;
    Cliente consumidorFinal;
};

// Fixed accounts of the chart.
namespace cuenta {
inline const QByteArray Caja = "110101", Ventas = "4101", Compras = "5101",
                        ServiciosPublicos = "5201", IvaDebito = "210301",
                        IvaCredito = "110501", IvaAPagar = "210309", PercIIBB = "210304",
                        Redondeo = "5202", ConsumidorFinal = "1103019999";
}

// One line of a voucher's entry.
struct Linea {
    QByteArray cuenta;
    qint64 importe = 0;  // hundredths, never negative
    char debeHaber = 'D';
    int dia = 0;         // day of the year, from 0
};

// The IVA-book data that the first line carries; amounts keep the voucher's sign.
struct Libro {
    qint64 neto = 0, noGravado = 0, exento = 0, percIIBB = 0, total = 0;
    std::array<qint64, 4> iva{};
    std::array<int, 4> alicuota{};  // 0 for an unused slot
};

struct ItemStock {
    const Articulo* articulo = nullptr;
    qint64 cantidad = 0;
    qint64 precio = 0;        // hundredths, as invoiced
    qint64 precioStock = 0;   // as the stock line holds it
};

struct Comprobante {
    bool venta = true;
    QByteArray tc, sucursal, numero, letra;
    int dia = 0;
    int asiento = 0;
    const Cliente* cliente = nullptr;
    std::vector<Linea> lineas;
    Libro libro;
    std::vector<ItemStock> items;
    bool repetirAsiento = false;  // booked twice under the same number
    int saltear = 0;              // numbers left out before this one
    int falla = -1;               // the fault planted in it, if any
    qint64 diferencia = 0;        // hundredths the fault moved
    int indiceTercero = 0;        // supplier index, for purchase numbering
};

class Generador {
public:
    Generador(sqlite3* db, const OpcionesGenerador& opciones);
    ~Generador();
    ResumenGeneracion Ejecuta();

private:
    // Masters (generador_maestros.cpp).
    void GeneraMaestros();
    void GeneraCuentas();
    void GeneraTerceros();
    void GeneraArticulos();
    void GeneraConfiguracion();
    void GeneraUsuarios();

    // Vouchers (generador_comprobantes.cpp).
    void GeneraComprobantes();
    Comprobante ArmaVenta(int dia);
    Comprobante ArmaCompra(int dia);
    void AsientoVenta(Comprobante& c);
    void AsientoCompra(Comprobante& c);
    bool PlantaFalla(Comprobante& c, int falla);
    void AsignaNumero(Comprobante& c);
    void GrabaComprobante(const Comprobante& c);
    void GrabaAsiento(const Comprobante& c, int asiento);
    void RegistraFalla(const Comprobante& c);

    sqlite3* db_;
    OpcionesGenerador op_;
    Azar azar_;
    Maestros m_;
    std::vector<QByteArray> fechas_;  // ISO text per day of the year
    std::vector<int> meses_;          // month of each day of the year
    std::vector<int> contadorAsiento_;  // per sub-journal and month
    std::map<QByteArray, int> numeracion_;  // last number per type, branch and letter
    ResumenGeneracion resumen_;
    std::unique_ptr<Sentencia> insAsiento_, insVenta_, insCompra_, insStock_, insInsumo_,
        insFalla_;
};

}  // namespace kv::demo::interno
