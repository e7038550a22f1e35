#pragma once
// A vertical colour gradient over a whole surface, from the start colour at the bottom to
// the end colour at the top, with a caption reading upwards along the left edge.
// The surface is any paint device: an image is painted at once; a widget keeps the
// painting as its persistent picture, shown on every repaint until the next Draw.
#include <QString>
#include <memory>

class QPaintDevice;

namespace kv {

class cLogo {
public:
    cLogo();
    ~cLogo();
    cLogo(const cLogo&) = delete;
    cLogo& operator=(const cLogo&) = delete;

    QString Caption() const { return caption_; }
    void Caption(const QString& texto) { caption_ = texto; }  // does not redraw

    // The surface to paint on; it must outlive its use here (a widget may go first).
    void DrawingObject(QPaintDevice* dispositivo);

    // Colours as the runtime gives them: 0x00BBGGRR, or 0x80000000 + a system colour
    // index, taken from the application's palette. Writing a new value redraws when a
    // surface is set; writing the same value again does nothing.
    quint32 StartColor() const { return inicio_.valor; }
    void StartColor(quint32 color) { EscribeColor(inicio_, color); }
    quint32 EndColor() const { return fin_.valor; }
    void EndColor(quint32 color) { EscribeColor(fin_, color); }

    // Paints gradient and caption. Nothing set to paint on, or a surface that cannot be
    // painted, ends the painting silently, keeping whatever was painted so far.
    void Draw();
    void Draw2() { Draw(); }

private:
    struct Color {
        quint32 valor = 0;
        int rojo = 0, verde = 0, azul = 0;
    };
    class Lienzo;

    void EscribeColor(Color& color, quint32 valor);

    QString caption_;
    QPaintDevice* dispositivo_ = nullptr;
    std::unique_ptr<Lienzo> lienzo_;  // only for a widget
    Color inicio_, fin_;
};

}  // namespace kv
