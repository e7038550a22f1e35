#pragma once
// The window in which a person names the server, the database and the login. The data layer
// only asks for it through this interface; the window itself lives above the data layer and
// installs itself here.
#include <QString>
#include <memory>

namespace kv {

class DialogoConexion {
public:
    virtual ~DialogoConexion() = default;

    // The boxes of the window. The caller fills them before Mostrar and reads them after.
    QString TxtDbName;
    QString TxtServidor;
    QString TxtUserId;
    QString TxtUserPassword;
    int CboPlataformaDB_ListIndex = 0;  // 0 SQL Server, 1 ORACLE
    bool Aceptar = false;               // the person accepted the values

    // Shows the window modal with the values of the boxes above and writes back what was
    // typed and whether it was accepted.
    virtual void Mostrar() = 0;
    // Hides the window while it may still be on screen (a failed registration retried).
    virtual void Ocultar() {}
    // Releases the window once its values have been read.
    virtual void Descarga() {}
};

// The installed window; null until one is installed (then the connection is never asked for).
DialogoConexion* DialogoConexionActual();
void EstableceDialogoConexion(std::shared_ptr<DialogoConexion> dialogo);

}  // namespace kv
