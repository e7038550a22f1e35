#pragma once
// The company file of the balancing-adjustment tests: entries written line by line with the
// line numbers and amounts each case is about, the chart and the configuration it reads.
#include "comun/base_asientos.h"

#include <vector>

namespace kv::prueba {

class ConAjuste : public ConAsientos {
protected:
    void SetUp() override {
        ConAsientos::SetUp();
        ConectaGlobal();
        EjecutaEnBase(Base(), "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, MONEDA) VALUES "
                              "('9999', 'AJUSTES', NULL, NULL), ('1101', 'CAJA', 'EF', ' 1 '), "
                              "('2105', 'IVA DF', NULL, NULL)");
    }

    // One voucher's entry: the first number carries the debit (100 plus `diferencia`), the
    // second the credit of 100, any other a credit of 0; so its imbalance is `diferencia`.
    void Entrada(const QString& tc, const QString& numero, int asiento, const std::vector<int>& secuencias,
                 double diferencia, const QString& fecha = QStringLiteral("2024-03-15 00:00:00")) {
        for (size_t i = 0; i < secuencias.size(); ++i) {
            LineaAsiento l;
            l.fecha = fecha;
            l.tc = tc;
            l.numero = numero;
            l.asiento = asiento;
            l.secuencia = secuencias[i];
            l.detalle = tc + QStringLiteral(" ") + numero;
            l.importe = i == 0 ? 100 + diferencia : i == 1 ? 100 : 0;
            l.debeHaber = i == 0 ? QStringLiteral("D") : QStringLiteral("H");
            ASSERT_TRUE(InsertaLineaAsiento(Base(), l));
        }
    }
    void Configura(const QString& clave, const QString& valor) {
        EjecutaEnBase(Base(), QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('%1', '%2')")
                                  .arg(clave, valor));
    }
    // Lines of a voucher: "SECUENCIA CUENTA DEBE-HABER IMPORTE CABIMPORTE".
    QStringList Lineas(const QString& numero) const {
        return ConsultaEnBase(Base(), QStringLiteral("SELECT SECUENCIA || ' ' || CUENTA || ' ' || [DEBE-HABER] || ' ' "
                                                     "|| IMPORTE || ' ' || IFNULL(CABIMPORTE, '-') FROM MV_ASIENTOS "
                                                     "WHERE NUMERO = '%1' ORDER BY SECUENCIA")
                                          .arg(numero));
    }
    QString Uno(const QString& sql) const {
        const QStringList r = ConsultaEnBase(Base(), sql);
        return r.isEmpty() ? QString() : r.front();
    }
};

}  // namespace kv::prueba
