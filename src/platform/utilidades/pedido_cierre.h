#pragma once
// The desktop's request to close a window, as the platform's native event carries it (the X
// window system's delete-window message, Windows' WM_CLOSE), for the windows that must hear it
// when Qt would drop it (widgets/cierre_bloqueado.h).
#include <QByteArray>
#include <QtGlobal>

namespace kv {

// Whether the native event (Qt's native event filter's type and message) asks to close the
// window `ventana` (its native id). False on any other platform.
bool EsPedidoDeCierre(const QByteArray& tipo, void* mensaje, quintptr ventana);

}  // namespace kv
