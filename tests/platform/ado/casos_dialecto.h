#pragma once
// The case tables of the dialect's tests: a statement as the program sends it (or several,
// one call each, as a transaction written in the text spans two calls), what is read back
// after a change of data, and the rows SQL Server gives.
#include "platform/ado/ado.h"

#include <QStringList>
#include <vector>

namespace kv::ado::casos {

// A value as the expected lines write it: numbers with a point and no trailing zeros,
// dates ISO (with their thousandths when they have any), Null as NULL, booleans 1 and 0.
QString Texto(const Valor& v);

// The rows of a recordset: the fields named in `campos`, or the first `cuantos` fields.
QStringList Filas(Recordset& rs, const QStringList& campos, int cuantos);

// The native number of the first error the statement raises (0: none).
qint64 Nativo(Connection& cn, const QString& sql);

struct Caso {
    const char* parte;        // which routine of the program sends the form
    QStringList sentencias;   // as the program sends them, one Execute call each
    const char* lectura;      // read back afterwards (null: the last statement's own rows)
    QStringList esperado;     // rows, fields separated by tabs
    QStringList campos = {};  // the fields compared, by name (empty: the first ones)
};

// Runs every case on the connection and compares its rows; rows of a statement without
// ORDER BY, and rows read back, are compared in any order (SQL Server promises none).
void CorreCasos(Connection& cn, const std::vector<Caso>& casos);

}  // namespace kv::ado::casos
