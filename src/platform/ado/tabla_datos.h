#pragma once
// Materialised rows of a result, stored column by column: numbers in flat arrays, texts
// in one pooled buffer, a null bitmap. A year of IVA-book rows must fit in memory.
#include "platform/ado/ado.h"

namespace kv::ado {

class TablaDatos {
public:
    explicit TablaDatos(std::vector<Columna> columnas);
    ~TablaDatos();

    const std::vector<Columna>& columnas() const;
    int NumColumnas() const;
    long NumFilas() const;
    int IndiceDe(const QString& nombre) const;  // ignoring case, -1 when absent

    // Filling, one row at a time: NuevaFila(), then one Pone* per column in order.
    void NuevaFila();
    void PoneNulo();
    void PoneEntero(qint64 v);
    void PoneDoble(double v);
    void PoneMoneda(Moneda v);
    void PoneTexto(const QString& v);
    void PoneTextoUtf8(const char* datos, int largo);
    // A date by its day and time as the database holds them, the way it comes back: no time
    // zone is asked. An invalid day or time is Null.
    void PoneFecha(QDate dia, QTime hora);
    void PoneFecha(const QDateTime& v);
    void PoneBooleano(bool v);
    void Pone(const Valor& v);
    // Widens a column's defined size or fixes its type once the rows are known.
    Columna& columna(int i);
    // Drops the rows and keeps the columns, and the memory of the first block, for the next
    // rows: a result read one row at a time refills the same table.
    void Vacia();

    // A cell of the last row that its filler has not reached yet reads as Null.
    Valor Lee(long fila, int columna) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace kv::ado
