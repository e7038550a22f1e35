/*
 * Makes a Windows shortcut (.lnk) at `ruta` through the shell's link object and returns an empty
 * string on success, or the reason in Spanish otherwise; on other systems it only returns a
 * reason. COM stays up for the whole call through ComDelHilo, the link's target, arguments, folder
 * and icon are set, then it is saved through its IPersistFile, and each interface is released.
 */
#include "platform/shell/acceso_directo.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#endif

namespace kv {

#ifdef Q_OS_WIN
namespace {

// The pointer is valid only while `texto` lives; the temporaries passed below last until each call
// returns.
const wchar_t* W(const QString& texto) { return reinterpret_cast<const wchar_t*>(texto.utf16()); }

// Eight hex digits, zero-padded: an hr of 0x5 gives "error 0x00000005 del shell".
QString TextoHresult(HRESULT hr) { return QStringLiteral("error 0x%1 del shell").arg(static_cast<quint32>(hr), 8, 16, QLatin1Char('0')); }

// COM for this thread while the shortcut is made; a thread where COM already runs in another
// mode keeps it (the link object works in either).
class ComDelHilo {
public:
    ComDelHilo() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComDelHilo() {
        // Only a successful CoInitializeEx, including S_FALSE, is balanced; RPC_E_CHANGED_MODE
        // leaves COM as it was.
        if (SUCCEEDED(hr_)) CoUninitialize();
    }
    ComDelHilo(const ComDelHilo&) = delete;
    ComDelHilo& operator=(const ComDelHilo&) = delete;

private:
    HRESULT hr_;
};

}  // namespace

QString CreaAccesoDirecto(const QString& ruta, const AccesoDirecto& acceso) {
    ComDelHilo com;
    IShellLinkW* enlace = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, reinterpret_cast<void**>(&enlace));
    if (FAILED(hr)) return QStringLiteral("el shell no pudo hacer el acceso directo (") + TextoHresult(hr) + QLatin1Char(')');
    const QString programa = QDir::toNativeSeparators(acceso.programa);
    enlace->SetPath(W(programa));
    enlace->SetArguments(W(acceso.argumentos));
    enlace->SetWorkingDirectory(W(QDir::toNativeSeparators(acceso.carpetaTrabajo)));
    // With no icon given, the program's own first icon (index 0).
    enlace->SetIconLocation(W(QDir::toNativeSeparators(acceso.icono.isEmpty() ? programa : acceso.icono)), 0);
    IPersistFile* archivo = nullptr;
    hr = enlace->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&archivo));
    if (SUCCEEDED(hr)) {
        hr = archivo->Save(W(QDir::toNativeSeparators(ruta)), TRUE);
        archivo->Release();
    }
    enlace->Release();
    // `hr` holds only QueryInterface's or Save's outcome.
    if (FAILED(hr)) return QStringLiteral("no se pudo guardar ") + QDir::toNativeSeparators(ruta) + QStringLiteral(" (") + TextoHresult(hr) + QLatin1Char(')');
    return {};
}
#else
QString CreaAccesoDirecto(const QString&, const AccesoDirecto&) {
    return QStringLiteral("los accesos directos .lnk son de Windows");
}
#endif

}  // namespace kv
