#pragma once
// The ways a statement stores a value into a typed column of DESTINO (C is its key): VALUES
// with and without the column list, INSERT ... SELECT of the value, of ORIGEN's column X
// holding it and of FUENTE's whole row with "*", UPDATE to the value and to ORIGEN's X. The
// test of stored values and its fuzz target run the same ones.
#include <QString>
#include <QStringList>
#include <vector>

namespace kv::ado::casos {

struct FormaGuardado {
    const char* nombre;
    QString sentencia;
    bool actualiza;  // UPDATE of the row 'k', which must exist first
};

// `fila`: every column of DESTINO in order, C = 'k', the value in `columna`, Null elsewhere.
inline QStringList FilaConValor(const QStringList& columnas, const QString& columna, const QString& valor) {
    QStringList fila;
    for (const QString& k : columnas) fila << (k == QLatin1String("C") ? QStringLiteral("'k'") : k == columna ? valor : QStringLiteral("NULL"));
    return fila;
}

inline std::vector<FormaGuardado> FormasDeGuardar(const QString& columna, const QString& valor, const QStringList& fila) {
    return {
        {"VALUES con columnas", QStringLiteral("INSERT INTO DESTINO (C, %1) VALUES ('k', %2)").arg(columna, valor), false},
        {"VALUES sin columnas", QStringLiteral("INSERT INTO DESTINO VALUES (%1)").arg(fila.join(QLatin1String(", "))), false},
        {"SELECT de un literal", QStringLiteral("INSERT INTO DESTINO (C, %1) SELECT 'k', %2").arg(columna, valor), false},
        {"SELECT de una columna", QStringLiteral("INSERT INTO DESTINO (C, %1) SELECT 'k', X FROM ORIGEN").arg(columna), false},
        {"SELECT *", QStringLiteral("INSERT INTO DESTINO SELECT * FROM FUENTE"), false},
        {"UPDATE de un literal", QStringLiteral("UPDATE DESTINO SET %1 = %2 WHERE C = 'k'").arg(columna, valor), true},
        {"UPDATE de una columna", QStringLiteral("UPDATE dbo.DESTINO SET %1 = (SELECT X FROM ORIGEN) WHERE C = 'k'").arg(columna), true},
    };
}

}  // namespace kv::ado::casos
