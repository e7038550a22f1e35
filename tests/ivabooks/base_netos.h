#pragma once
// The company file of the net-taxed control's tests: book lines written one by one, the check
// run headless under a comma locale, and its report and the corrected nets read back.
#include "comun/base_asientos.h"
#include "comun/base_demo.h"
#include "comun/fixture_db_dll.h"
#include "ivabooks/control_netos.h"
#include "platform/basic/archivo_texto.h"
#include "platform/basic/carpetas.h"
#include "platform/basic/regional.h"

namespace kv::prueba {

class ConNetos : public ConBaseDemo {
protected:
    void SetUp() override {
        ConBaseDemo::SetUp();
        ConectaGlobal();
    }
    QString Base() const { return carpeta.archivo(QStringLiteral("DEMO.sqlite")); }

    ControlNetos Control(EntradasNetos entradas) {
        return ControlNetos(std::move(entradas), ServiciosControl{gDB(), coma, Dlg(), avance, CarpetaTemporal(), {}});
    }
    bool Corre(EntradasNetos entradas) { return Control(std::move(entradas)).Ejecuta(); }

    static QString RutaInforme() { return Ruta(CarpetaTemporal(), ControlNetos::NombreInforme); }
    static QStringList Informe() { return LeeLineasAnsi(RutaInforme()); }
    static QStringList Encabezado(const QString& desde, const QString& hasta) {
        return {QStringLiteral("FECHA DESDE\t") + desde, QStringLiteral("FECHA HASTA\t") + hasta, QString(),
                QStringLiteral("FECHA\tCOMPROBANTE\tNETO\tNETO CALCULADO\tDIFERENCIA")};
    }
    // LIVA_IMPNETOGRAV of every entry line, by voucher number.
    QStringList Netos() const {
        return ConsultaEnBase(Base(), QStringLiteral("SELECT printf('%.4f', LIVA_IMPNETOGRAV) FROM MV_ASIENTOS "
                                                     "ORDER BY NUMERO"));
    }

    const Regional coma{QLatin1Char(',')};
    AvanceGrabado avance;
};

}  // namespace kv::prueba
