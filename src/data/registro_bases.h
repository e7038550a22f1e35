#pragma once
// The registration of a typed connection in BASES.TXT, as the connection dialog's Registrar
// (and its Conectar, when the file does not exist yet) asks for it: the connection is opened
// on a connection of its own (the database's name as its login first, then the typed login),
// and only one that opens is appended. A company that another program holds is waited for
// once: the typed login is not tried again on it. What the dialog shows (its boxes, its list)
// is the dialog's: the registration is handed the typed texts and gives back what became of
// them.
#include "data/falla_conexion.h"
#include "platform/dialogos/dialogos.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kv {

// The dialog's boxes, as typed.
struct DatosRegistroBases {
    QString usuario;
    QString clave;
    QString base;
    QString servidor;  // with any ":" and port
    QString puerto;    // the port box
};

struct ServiciosRegistroBases {
    Dialogos& dialogos;
    QString carpetaPrograma;  // where the suite's ODBC.exe may be
    // How long a company another program holds is waited for, in seconds.
    int segundosEspera = 30;
    // The server field of the registered line named so; empty when there is none.
    std::function<QString(const QString& nombre)> buscaServidor;
    // The boxes trimmed, as the registration trims them before it opens anything: the dialog
    // shows them so at once (what is typed while it waits then stays).
    std::function<void(const DatosRegistroBases& recortados)> recorta = {};
    // Starts a program without waiting for it; empty: QProcess::startDetached.
    std::function<void(const QString& programa, const QStringList& argumentos)> inicia = {};
};

struct ResultadoRegistroBases {
    bool registrada = false;
    // The closing steps ran (ODBC.exe was offered the connection): the list is read again.
    bool cierre = false;
    // The port value, once the registration read the port box.
    std::optional<QString> puerto;
};

// Whether the database opens with this login, tried on a connection of its own that waits
// `segundosEspera` for a lock; `causa` gets why it did not.
bool ExisteBaseDeDatos(const QString& servidor, const QString& base, const QString& usuario, const QString& clave,
                       const QString& proveedor, int segundosEspera = 30, CausaConexion* causa = nullptr);

class RegistroBases {
public:
    RegistroBases(DatosRegistroBases datos, ServiciosRegistroBases servicios);
    // Registers the typed connection, telling the user through the dialogs what stopped it.
    // When `conexionSigue` (Conectar), a company that is missing or in use is left for the
    // connection that follows to tell.
    ResultadoRegistroBases Registra(bool conexionSigue);

private:
    DatosRegistroBases datos_;
    ServiciosRegistroBases s_;
};

}  // namespace kv
