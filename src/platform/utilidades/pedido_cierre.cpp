/*
 * Decides whether a native event that Qt hands to the application is a request to close one given
 * window. On Windows it looks for a WM_CLOSE message whose handle is that window. Under X through
 * xcb it looks for a 32-bit client message to that window whose type is the WM_PROTOCOLS atom and
 * whose first datum is WM_DELETE_WINDOW. Other platforms always answer false.
 */
#include "platform/utilidades/pedido_cierre.h"

#include <QGuiApplication>
#include <QLibrary>
#include <cstdint>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#elif QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#endif

namespace kv {

namespace {

#if !defined(_WIN32) && QT_CONFIG(xcb)
// The X window system's close request: a client message of the protocols atom carrying the
// delete-window atom. Its atoms are asked of the display's own library, which the desktop's
// platform plugin has loaded; the program itself does not link it.
struct MensajeCliente {
    // Mirrors xcb's 32-byte client message event: 1 + 1 + 2 + 4 + 4 + 20 bytes.
    std::uint8_t tipo;
    std::uint8_t formato;
    std::uint16_t secuencia;
    std::uint32_t ventana;
    std::uint32_t atomo;
    std::uint32_t datos[5];
};
constexpr std::uint8_t MensajeDeCliente = 33;

// Gives 0 when there is no X11 application, no connection, no library symbols or no reply, so
// callers treat 0 as unknown.
std::uint32_t Atomo(const char* nombre) {
    // Mirror the xcb cookie and reply layouts, so the resolved functions can be called without xcb
    // headers.
    struct Pedido {
        unsigned int secuencia;
    };
    struct Respuesta {
        std::uint8_t tipo, relleno;
        std::uint16_t secuencia;
        std::uint32_t largo;
        std::uint32_t atomo;
    };
    using Pide = Pedido (*)(xcb_connection_t*, std::uint8_t, std::uint16_t, const char*);
    using Lee = Respuesta* (*)(xcb_connection_t*, Pedido, void**);
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return 0;
    // Major version 1 so the runtime name libxcb.so.1 is found.
    QLibrary xcb(QStringLiteral("xcb"), 1);
    const auto pide = reinterpret_cast<Pide>(xcb.resolve("xcb_intern_atom"));
    const auto lee = reinterpret_cast<Lee>(xcb.resolve("xcb_intern_atom_reply"));
    if (!pide || !lee) return 0;
    const QByteArray n(nombre);
    // The flag 1 asks only for an atom that already exists; xcb allocates the reply with malloc,
    // hence std::free below.
    Respuesta* r = lee(x11->connection(), pide(x11->connection(), 1, std::uint16_t(n.size()), n.constData()), nullptr);
    if (!r) return 0;
    const std::uint32_t atomo = r->atomo;
    std::free(r);
    return atomo;
}
#endif

}  // namespace

bool EsPedidoDeCierre(const QByteArray& tipo, void* mensaje, quintptr ventana) {
#ifdef _WIN32
    if (tipo != "windows_generic_MSG") return false;
    const MSG* m = static_cast<const MSG*>(mensaje);
    return m->message == WM_CLOSE && reinterpret_cast<quintptr>(m->hwnd) == ventana;
#elif QT_CONFIG(xcb)
    if (tipo != "xcb_generic_event_t") return false;
    const auto* m = static_cast<const MensajeCliente*>(mensaje);
    // Masking 0x7f ignores the flag X sets on events sent by another client, which a window
    // manager's close request is.
    if ((m->tipo & 0x7f) != MensajeDeCliente || m->formato != 32 || m->ventana != ventana) return false;
    // Looked up once, at the first client message for the window; a 0 from a failed lookup is kept
    // for the rest of the run.
    static const std::uint32_t protocolos = Atomo("WM_PROTOCOLS");
    static const std::uint32_t borrar = Atomo("WM_DELETE_WINDOW");
    // Checking protocolos first means a failed lookup never matches a message whose atom is 0.
    return protocolos && m->atomo == protocolos && m->datos[0] == borrar;
#else
    Q_UNUSED(tipo);
    Q_UNUSED(mensaje);
    Q_UNUSED(ventana);
    return false;
#endif
}

}  // namespace kv
