#pragma once
// The demo company after the program's own start-up, as every window meets it: the main window
// loaded (not shown) on the start-up string of the demo.
#include "app/frmcontrol.h"
#include "comun/base_demo.h"
#include "comun/fixture_db_dll.h"
#include "startup/modglobal.h"
#include "startup/modglobal_inicio.h"

namespace kv::prueba {

class ConPrograma : public ConBaseDemo {
protected:
    void SetUp() override {
        ConBaseDemo::SetUp();
        ModGlobal::ReiniciaEstado();
        ModGlobal::gComando = QStringLiteral("@Server=SQLITE; @DbName=DEMO; @Usuario=DEMO; @Password=DEMO;");
        principal.Form_Load();  // the start-up, as the program runs it before any window
        ASSERT_TRUE(gDB().gOpenFlag);
    }
    void TearDown() override {
        ModGlobal::gComando.clear();
        ModGlobal::ReiniciaEstado();
        ConBaseDemo::TearDown();
    }
    // A value of the configuration table, read from the file.
    QString Cfg(const char* clave) {
        return ConsultaEnBase(carpeta.archivo(QStringLiteral("DEMO.sqlite")),
                              QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(QLatin1String(clave)))
            .value(0);
    }
    FrmControl principal;
};

}  // namespace kv::prueba
