#include "platform/basic/consola.h"

#include <QIODevice>
#include <algorithm>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kv {

#ifdef _WIN32
QByteArray ACodigoPagina(const QString& texto, unsigned pagina) {
    if (texto.isEmpty()) return {};
    const auto* w = reinterpret_cast<const wchar_t*>(texto.utf16());
    const int largo = static_cast<int>(texto.size());
    const int n = WideCharToMultiByte(pagina, 0, w, largo, nullptr, 0, nullptr, nullptr);
    QByteArray bytes(n, Qt::Uninitialized);
    WideCharToMultiByte(pagina, 0, w, largo, bytes.data(), n, nullptr, nullptr);
    return bytes;
}

QString DeCodigoPagina(const QByteArray& bytes, unsigned pagina) {
    if (bytes.isEmpty()) return {};
    const int largo = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(pagina, 0, bytes.constData(), largo, nullptr, 0);
    QString texto(n, Qt::Uninitialized);
    MultiByteToWideChar(pagina, 0, bytes.constData(), largo, reinterpret_cast<wchar_t*>(texto.data()), n);
    return texto;
}

namespace {
// A program without a console has no output code page (0): its output is read in the OEM one.
UINT PaginaConsola() {
    const UINT pagina = GetConsoleOutputCP();
    return pagina != 0 ? pagina : GetOEMCP();
}

// True when the text went to a console through its wide-character API.
bool EscribeEnLaConsola(DWORD flujo, const QString& texto) {
    const HANDLE h = GetStdHandle(flujo);
    DWORD modo = 0;
    if (h == nullptr || h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &modo)) return false;
    // A console moves down a line on LF alone, but a line of text ends in CR LF on Windows.
    QString lineas = texto;
    lineas.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const auto* w = reinterpret_cast<const wchar_t*>(lineas.utf16());
    qsizetype resta = lineas.size();
    while (resta > 0) {
        DWORD escritos = 0;
        const DWORD tramo = static_cast<DWORD>(std::min<qsizetype>(resta, 8192));
        if (!WriteConsoleW(h, w, tramo, &escritos, nullptr) || escritos == 0) break;
        w += escritos;
        resta -= escritos;
    }
    return true;
}
}  // namespace

QByteArray BytesConsola(const QString& texto) { return ACodigoPagina(texto, PaginaConsola()); }
QString TextoConsola(const QByteArray& bytes) { return DeCodigoPagina(bytes, PaginaConsola()); }
#else
QByteArray BytesConsola(const QString& texto) { return texto.toUtf8(); }
QString TextoConsola(const QByteArray& bytes) { return QString::fromUtf8(bytes); }
#endif

SalidaConsola::SalidaConsola(Flujo flujo) : flujo_(flujo), texto_(&pendiente_, QIODevice::WriteOnly) {}

SalidaConsola::~SalidaConsola() { flush(); }

void SalidaConsola::flush() {
    texto_.flush();
    if (pendiente_.isEmpty()) return;
    std::FILE* destino = flujo_ == Flujo::Salida ? stdout : stderr;
#ifdef _WIN32
    if (EscribeEnLaConsola(flujo_ == Flujo::Salida ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE, pendiente_)) {
        pendiente_.clear();
        return;
    }
#endif
    // Through the C library, whose text mode gives Windows' CR LF line ends.
    const QByteArray bytes = BytesConsola(pendiente_);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), destino);
    std::fflush(destino);
    pendiente_.clear();
}

}  // namespace kv
