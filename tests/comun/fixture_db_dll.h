#pragma once
// A company database built from the demo schema, the scripted dialog seam, a fixed clock for
// the error log and fresh data-access objects for every test.
#include "comun/comun.h"
#include "data/db_dll.h"
#include "data/dialogo_conexion.h"
#include "data/log_errores.h"
#include "data/sesion.h"
#include "demo/base_vacia.h"
#include "platform/dialogos/dialogos_guion.h"

#include <functional>

namespace kv::prueba {

// The connection dialog, answered by the test.
class DialogoConexionGuion : public DialogoConexion {
public:
    std::function<void(DialogoConexion&)> alMostrar;  // fills the boxes and Aceptar
    int mostrado = 0, ocultado = 0, descargado = 0;
    struct Vistos {
        QString base, servidor, usuario, clave;
        int plataforma = -1;
    } vistos;  // what the boxes held when the window was shown
    void Mostrar() override {
        ++mostrado;
        vistos = {TxtDbName, TxtServidor, TxtUserId, TxtUserPassword, CboPlataformaDB_ListIndex};
        if (alMostrar) alMostrar(*this);
    }
    void Ocultar() override { ++ocultado; }
    void Descarga() override { ++descargado; }
};

class ConBaseDemo : public ConCarpeta {
protected:
    void SetUp() override {
        demo::CreaBaseVacia(carpeta.ruta());
        guion = std::make_shared<DialogosGuion>();
        EstableceDialogos(guion);
        dialogo = std::make_shared<DialogoConexionGuion>();
        EstableceDialogoConexion(dialogo);
        ReiniciaObjetosDB();
        SesionGlobal() = Sesion{};
        EstableceRelojLog([] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); });
    }
    void TearDown() override {
        ado::Connection::RestauraConexiones();
        ReiniciaObjetosDB();
        EstableceDialogoConexion(nullptr);
        EstableceDialogos(nullptr);
        EstableceRelojLog({});
    }

    // Names the demo database on the embedded server and opens it.
    static void Conecta(DB_Dll& db, bool validaAdmin = false) {
        db.gServidor = QStringLiteral("SQLITE");
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("DEMO");
        db.OpenServerADODB(false, ado::adUseClient, QString(), validaAdmin, true);
    }
    DB_Dll& ConectaGlobal(bool validaAdmin = false) {
        Conecta(gDB(), validaAdmin);
        return gDB();
    }
    // Runs a statement that must succeed.
    static void Ejecuta(DB_Dll& db, const QString& sql) {
        db.gCnn.Execute(sql);
    }

    std::shared_ptr<DialogosGuion> guion;
    std::shared_ptr<DialogoConexionGuion> dialogo;
};

}  // namespace kv::prueba
