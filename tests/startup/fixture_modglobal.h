#pragma once
// The demo company connected as the program's main connection, with the module's settings
// back to their state before the first load.
#include "comun/fixture_db_dll.h"
#include "startup/modglobal.h"

namespace kv::prueba {

class ConModGlobal : public ConBaseDemo {
protected:
    void SetUp() override {
        ConBaseDemo::SetUp();
        ModGlobal::ReiniciaEstado();
        ConectaGlobal();
        ASSERT_TRUE(gDB().gOpenFlag);
    }
    void TearDown() override {
        ModGlobal::ReiniciaEstado();
        ConBaseDemo::TearDown();
    }

    // Writes a configuration row straight into the table; a null value is stored as NULL.
    static void Pon(const QString& clave, const std::optional<QString>& valor, const QString& valorAux = {}) {
        const auto literal = [](const std::optional<QString>& t) {
            return t ? QStringLiteral("'") + QString(*t).replace(QLatin1Char('\''), QLatin1String("''")) + QStringLiteral("'")
                     : QStringLiteral("NULL");
        };
        Ejecuta(gDB(), QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = %1").arg(literal(clave)));
        Ejecuta(gDB(), QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo) VALUES (%1, %2, %3, 'DATOS')")
                           .arg(literal(clave), literal(valor), valorAux.isEmpty() ? QStringLiteral("NULL") : literal(valorAux)));
    }
};

}  // namespace kv::prueba
