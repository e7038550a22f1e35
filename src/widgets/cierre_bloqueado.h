#pragma once
// The close that the desktop asks of a window while a modal window blocks it (its close box, or
// Alt+F4 sent by the window manager). Qt drops that request without a word; a window that must
// answer it (the main window, during a modal check's run) is told here instead.
#include <QWidget>
#include <functional>

namespace kv {

// Calls `pedido` whenever the desktop asks to close `ventana` while a modal window blocks it.
// On the X window system and on Windows; elsewhere nothing is called. The watch ends with the
// window.
void AlPedirCierreBloqueado(QWidget* ventana, std::function<void()> pedido);

}  // namespace kv
