#pragma once
// The company database of the entry-check tests: vouchers whose entries are written line by
// line, so each case holds exactly the imbalances it is about.
#include "comun/base_demo.h"
#include "comun/fixture_db_dll.h"
#include "controles/avance_control.h"
#include "platform/basic/archivo_texto.h"

#include <QStringList>
#include <vector>

namespace kv::prueba {

// What a check showed: every status text, every progress caption, every hand-over.
struct AvanceGrabado : AvanceControl {
    QStringList mensajes;
    std::vector<std::pair<double, QString>> progresos;
    int cesiones = 0;
    void Mensaje(const QString& t) override { mensajes << t; }
    void Progreso(double p, const QString& t) override { progresos.emplace_back(p, t); }
    void Cede() override { ++cesiones; }
};

class ConAsientos : public ConBaseDemo {
protected:
    QString Base() const { return carpeta.archivo(QStringLiteral("DEMO.sqlite")); }

    // One voucher's entry on one date: a debit line and a credit line `diferencia` short,
    // so its imbalance in VT_ASIENTOS_SALDO is `diferencia`.
    void Comprobante(const QString& fecha, const QString& numero, double diferencia,
                     const QString& tipoReg = QStringLiteral("V"), int asiento = 1, int mes = 3,
                     const QString& tc = QStringLiteral("FC"), const QString& letra = QStringLiteral("A")) {
        LineaAsiento l;
        l.fecha = fecha + QStringLiteral(" 00:00:00");
        l.tipoReg = tipoReg;
        l.asiento = asiento;
        l.mes = mes;
        l.tc = tc;
        l.numero = numero;
        l.letra = letra;
        l.importe = 100 + diferencia;
        l.secuencia = ++secuencia_;
        ASSERT_TRUE(InsertaLineaAsiento(Base(), l));
        l.importe = 100;
        l.debeHaber = QStringLiteral("H");
        l.secuencia = ++secuencia_;
        l.cuenta = QStringLiteral("1101");
        ASSERT_TRUE(InsertaLineaAsiento(Base(), l));
    }

    QStringList LineasInforme(const QString& nombre) const {
        return LeeLineasAnsi(carpeta.archivo(nombre));
    }

private:
    int secuencia_ = 0;
};

}  // namespace kv::prueba
