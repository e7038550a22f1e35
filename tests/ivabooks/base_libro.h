#pragma once
// A company file holding sales-book rows, vouchers and stock lines written one by one, so each
// case holds exactly the numbering and the totals it is about.
#include "comun/base_asientos.h"
#include "platform/basic/pasos.h"
#include "platform/basic/regional.h"
#include "platform/utilidades/util_windows.h"

namespace kv::prueba {

class ConLibro : public ConAsientos {
protected:
    void SetUp() override {
        ConAsientos::SetUp();
        ConectaGlobal();
        abridorAnterior_ = UtilWin().EstableceAbridor([this](const QString& archivo, const QString& verbo) {
            abiertos << verbo + QLatin1Char(' ') + archivo;
            return true;
        });
    }
    void TearDown() override {
        UtilWin().EstableceAbridor(abridorAnterior_);
        ConAsientos::TearDown();
    }
    // One voucher of the sales book: its entry line that carries the book amounts.
    void Libro(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
               const QString& fecha = QStringLiteral("2024-03-15"), double neto = 0, double noGravado = 0,
               double exento = 0) {
        LineaAsiento l;
        l.fecha = fecha + QStringLiteral(" 00:00:00");
        l.asiento = ++asiento_;
        l.tc = tc;
        l.sucursal = sucursal;
        l.numero = numero;
        l.letra = letra;
        l.livaTipo = QStringLiteral("VENTAS");
        l.netoGravado = neto;
        l.netoNoGravado = noGravado;
        l.exento = exento;
        ASSERT_TRUE(InsertaLineaAsiento(Base(), l));
    }
    void Sql(const QString& sentencia) { ASSERT_TRUE(EjecutaEnBase(Base(), sentencia)); }

    // Answers of the error dialog and what it was shown.
    Respondedor Responde(int respuesta) {
        return [this, respuesta](const ErrorVB& e) {
            errores << e.Description;
            return respuesta;
        };
    }

    const Regional coma{QLatin1Char(',')};
    AvanceGrabado avance;
    QStringList errores, abiertos;

private:
    int asiento_ = 0;
    UtilWindows::Abridor abridorAnterior_;
};

}  // namespace kv::prueba
