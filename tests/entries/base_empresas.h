/*
 * Test fixture with two company files in one folder: DEMO, set up by the base fixture, and an
 * empty DEMO2 created beside it before global state is reset and the global connection is opened.
 * Static helpers write straight into either file by path: accounts, additional account rows,
 * two-line entries and fiscal years. Cuantos and Lee read results back.
 */
#pragma once
// Two company files side by side: DEMO (the current connection) and DEMO2 (the other
// company), reached from DEMO by four-part names on the embedded server.
#include "comun/base_asientos.h"
#include "entries/comparacion_empresas.h"
#include "platform/basic/regional.h"
#include "startup/modglobal.h"

namespace kv::prueba {

class ConDosEmpresas : public ConAsientos {
protected:
    void SetUp() override {
        ConAsientos::SetUp();
        CreaBaseVacia(carpeta.ruta(), QStringLiteral("DEMO2"));
        ModGlobal::ReiniciaEstado();
        ConectaGlobal();
    }
    // Global state is reset before the base teardown runs, so the next test starts from it clean.
    void TearDown() override {
        ModGlobal::ReiniciaEstado();
        ConAsientos::TearDown();
    }
    QString Base2() const { return carpeta.archivo(QStringLiteral("DEMO2.sqlite")); }

    // Single quotes are doubled before formatting, so a description such as O'Brien is stored as
    // written.
    static void Cuenta(const QString& base, const QString& codigo, const QString& descripcion) {
        EjecutaEnBase(base, QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('%1', '%2')")
                                .arg(QString(codigo).replace("'", "''"), QString(descripcion).replace("'", "''")));
    }
    static void Adicional(const QString& base, const QString& codigo) {
        EjecutaEnBase(base, QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, RUBROBALANCE) VALUES ('%1', 'R')")
                                .arg(QString(codigo).replace("'", "''")));
    }
    // An entry of two lines (debit on `debe`, credit on 4101) under its journal key.
    static void Asiento(const QString& base, const QString& tipoReg, int mes, int numero, const QString& nroCpte,
                        const QString& debe = QStringLiteral("1101")) {
        LineaAsiento l;
        l.tipoReg = tipoReg;
        l.mes = mes;
        l.asiento = numero;
        l.numero = nroCpte;
        l.cuenta = debe;
        l.importe = 121.5;
        ASSERT_TRUE(InsertaLineaAsiento(base, l));
        // The second line reuses the first one's fields, so it carries the same key and the same
        // 121.5.
        l.secuencia = 2;
        l.cuenta = QStringLiteral("4101");
        l.debeHaber = QStringLiteral("H");
        ASSERT_TRUE(InsertaLineaAsiento(base, l));
    }
    static void Ejercicio(const QString& base, int periodo, int anio, int cerrado, int cancelacion) {
        // Values go in by column position. For example, anio 2024 gives the span 2024-01-01 to
        // 2024-12-31.
        EjecutaEnBase(base, QStringLiteral("INSERT INTO MV_EJERCICIOS VALUES (%1, '%2-01-01 00:00:00', "
                                           "'%2-12-31 00:00:00', %3, %4)")
                                .arg(periodo)
                                .arg(anio)
                                .arg(cerrado)
                                .arg(cancelacion));
    }
    // An empty result gives an empty first value, which reads as 0.
    static int Cuantos(const QString& base, const QString& sql) { return ConsultaEnBase(base, sql).value(0).toInt(); }

    QByteArray Lee(const QString& nombre) const { return carpeta.Lee(nombre); }
};

}  // namespace kv::prueba
