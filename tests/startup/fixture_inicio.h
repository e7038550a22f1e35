#pragma once
// The demo company's data folder with nothing connected yet: the start-up, the logs and the
// statement runner run on it as the program runs them, with scripted answers.
#include "comun/base_demo.h"
#include "comun/fixture_db_dll.h"
#include "platform/utilidades/util_windows.h"
#include "platform/utilidades/utilidades.h"
#include "startup/modglobal.h"
#include "startup/modglobal_inicio.h"
#include "widgets/avisos_ventanas.h"
#include "widgets/dll_display.h"

namespace kv::prueba {

class ConInicio : public ConBaseDemo {
protected:
    void SetUp() override {
        ConBaseDemo::SetUp();
        InstalaAvisos();  // the sign the start-up shows, as the program installs it
        ModGlobal::ReiniciaEstado();
        ModGlobal::gComando.clear();
        ModGlobal::gTimeOut = 90;
    }
    void TearDown() override {
        gDisplay().CartelCerrar();
        EstableceAvisos(nullptr);
        ModGlobal::ReiniciaEstado();
        ConBaseDemo::TearDown();
    }

    QString Base(const QString& nombre = QStringLiteral("DEMO")) const {
        return carpeta.archivo(nombre + QStringLiteral(".sqlite"));
    }
    // A user of the suite with its password stored encoded.
    void AgregaUsuario(const QString& nombre, const QString& clave, int admin = 0,
                       const QString& sistema = QStringLiteral("kd000vz"), const QString& base = QStringLiteral("DEMO")) {
        const auto lit = [](const QString& t) { return QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); };
        EjecutaEnBase(Base(base), QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador) VALUES (") +
                                      lit(nombre) + QLatin1Char(',') + lit(sistema) + QLatin1Char(',') +
                                      lit(Util().Encripta(clave)) + QLatin1Char(',') + QString::number(admin) + QLatin1Char(')'));
    }
    QStringList Filas(const QString& sql, const QString& base = QStringLiteral("DEMO")) const {
        return ConsultaEnBase(Base(base), sql);
    }
    int Cuenta(const QString& tabla, const QString& base = QStringLiteral("DEMO")) const {
        return Filas(QStringLiteral("SELECT COUNT(*) FROM ") + tabla, base).value(0).toInt();
    }
    static void Inicia(const QString& cadena) {
        QString conexion;
        ModGlobal::IniciaAplicacion(false, cadena, conexion, 3);
    }
    // What the person types in the connection dialog, one answer per showing; Conectar puts
    // the user and password into the session, as the dialog's button does.
    struct Tecleo {
        QString base, servidor, usuario, clave;
        bool acepta = true;
    };
    void Teclea(std::vector<Tecleo> tecleos) {
        auto cola = std::make_shared<std::vector<Tecleo>>(std::move(tecleos));
        auto vez = std::make_shared<size_t>(0);
        dialogo->alMostrar = [cola, vez](DialogoConexion& d) {
            ASSERT_LT(*vez, cola->size()) << "the connection dialog was shown once too often";
            const Tecleo& t = (*cola)[(*vez)++];
            d.TxtDbName = t.base;
            d.TxtServidor = t.servidor;
            d.TxtUserId = t.usuario;
            d.TxtUserPassword = t.clave;
            d.Aceptar = t.acepta;
            if (t.acepta) {
                SesionGlobal().gUsuarioLogeado = t.usuario;
                SesionGlobal().gClaveUsuario = t.clave;
            }
        };
    }
    // The texts of the message boxes asked so far.
    QStringList Cajas() const {
        QStringList r;
        for (const auto& p : guion->preguntas())
            if (p.clase == DialogosGuion::Clase::MsgBox) r << p.texto;
        return r;
    }
};

}  // namespace kv::prueba
