#pragma once
// The login of the person using the program, kept for the life of the process. The start-up
// fills it; the data layer reads it (the administrator look-up, the connection dialog) without
// depending on the start-up module.
#include <QString>

namespace kv {

struct Sesion {
    QString gUsuarioLogeado;  // the application user (a row of TA_USUARIOS)
    QString gClaveUsuario;    // that user's plain password
    // Confidential tables are read through their synonym views in every statement, not only
    // in those that leave MV_ASIENTOS alone (the configuration key SS_CONFIDENCIALIDAD).
    bool gSSConfidencialidad = false;
};

// The process-wide login.
Sesion& SesionGlobal();

}  // namespace kv
