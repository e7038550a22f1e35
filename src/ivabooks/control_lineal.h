#pragma once
// The line-total control: every row of one IVA book (purchases or sales) in an optional date
// range whose stored total differs from the sum of its amount columns is one line of the
// tab-separated report ControlLineal.xls in the temporary folder. It reads only.
//
// Failing steps ask the error dialog: Retry runs the step again, Ignore goes on with the next
// one, any other answer abandons the run (its report is closed and the previous run's report
// comes back).
#include "controles/servicios_control.h"
#include "platform/ado/ado.h"
#include "controles/informe.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/moneda.h"

#include <QString>
#include <optional>
#include <vector>

namespace kv {

class Dialogos;

// The three answers, as typed.
struct FiltrosLineal {
    QString desde;  // blank: no lower bound
    QString hasta;  // blank: no upper bound
    QString libro;  // "Compras" or "Ventas" in any case, blanks around it allowed
};

class ControlLineal {
public:
    static inline const QString NombreInforme = QStringLiteral("ControlLineal.xls");

    // Asks the from date, the to date and the book under the title "Filtros". A date prompt
    // is asked again, saying why, while its answer is neither blank (no bound) nor a date; the
    // book prompt until it names a book. Cancel at any prompt gives nothing: the user chose not
    // to run the check.
    static std::optional<FiltrosLineal> PideFiltros(Dialogos& dialogos);

    ControlLineal(FiltrosLineal filtros, ServiciosControl servicios);
    ~ControlLineal();
    ControlLineal(const ControlLineal&) = delete;
    ControlLineal& operator=(const ControlLineal&) = delete;

    // True when the run reached its end with its report whole; false when an answer abandoned
    // it or the report lost lines (the user was told what it holds).
    bool Ejecuta();

    QString RutaInforme() const;
    bool Compras() const;
    // The book's rows of the range whose total may differ from the sum of their amounts.
    QString Sentencia() const;

    // The total a book row should carry: every amount column, the exempt amount only when it
    // differs from the non-taxed one (some books repeat one in the other).
    struct Importes {
        Moneda netoGravado, netoNoGravado, exento, iva, ivaRec, retPerc, retIBtos, retGanancias, iva2, iva3, iva4;
    };
    static Moneda TotalCalculado(const Importes& i);

private:
    void Encabezado();
    void CompruebaFila();
    void UbicaColumnas();
    Valor Columna(int i) const;

    FiltrosLineal f_;
    ServiciosControl s_;
    ArchivoInforme archivo_;
    ado::Recordset rs_;
    std::vector<int> columnas_;  // positions of the columns read, found once per run
};

}  // namespace kv
