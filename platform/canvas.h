// Canvas: the drawing layer. Scale, drawing and clear colours, current font and the
// text metrics live here; the backends (OpenGL, software) do the drawing.
#pragma once

#include <cstdint>
#include <memory>

#include "archive/text.h"
#include "platform/font.h"
#include "platform/image.h"

namespace kelvarn {

class Canvas {
public:
    virtual ~Canvas() = default;

    // The drawing surface in pixels (the window's client area).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The window the picture is shown in, in pixels; where it is larger, the picture is
    // shown at the whole multiple that FitPicture (platform/picture_fit.h) gives. The
    // canvas's own size where nothing scales it.
    virtual int WindowWidth() const { return Width(); }
    virtual int WindowHeight() const { return Height(); }
    // Full screen on or off; false where the window cannot change (nothing changes then).
    virtual bool SetFullscreen(bool on) {
        (void)on;
        return false;
    }
    virtual bool Fullscreen() const { return false; }
    // The window's caption; nothing where the canvas has no window.
    virtual void SetTitle(const Text& title) { (void)title; }

    // Scale applied to images, text glyphs and rectangle sizes (not to positions).
    void SetScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    float ScaleX() const { return scaleX_; }
    float ScaleY() const { return scaleY_; }

    // Colours as three components 0-255; drawing colour white, clear colour black at start.
    void SetColor(int r, int g, int b);
    void GetColor(int& r, int& g, int& b) const;
    void SetClearColor(int r, int g, int b);
    void GetClearColor(int& r, int& g, int& b) const;

    // The current font; the built-in font at start. Never null.
    void SetFont(FontPtr font) { font_ = font ? std::move(font) : BuiltinFont(); }
    const FontPtr& GetFont() const { return font_; }
    // Unscaled width and height in pixels of a text in the current font.
    int TextWidth(const Text& text) const { return font_->TextWidth(text); }
    int TextHeight(const Text& text) const { return font_->TextHeight(text); }

    // Fills the whole surface with the clear colour.
    virtual void Clear() = 0;
    // Draws a frame of the image so that its handle lies on (x, y), scaled. Pixels with
    // alpha below one half are skipped. An absent image or a frame outside the image's
    // frames draws nothing.
    virtual void DrawImage(const ImagePtr& image, float x, float y, int frame) = 0;
    // A filled rectangle in the drawing colour: top left (x, y) unscaled, size w x h
    // multiplied by the scale.
    virtual void DrawRect(float x, float y, float w, float h) = 0;
    // Text in the current font and drawing colour, top left at (x, y), glyphs scaled.
    virtual void DrawText(const Text& text, float x, float y) = 0;
    // Shows the picture at once; it does not wait for the refresh (see WaitForFrame).
    virtual void Present() = 0;
    // Waits until the next tick of the refresh rate the canvas was opened with, counted on
    // from the previous wait, so that a host that calls it after every Present presents at
    // that rate. A host that cannot wait (a frame callback) does not call it. Returns at
    // once on canvases without a rate (the software canvas, an unpaced OpenGL canvas).
    virtual void WaitForFrame() {}

protected:
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    uint8_t color_[3] = {255, 255, 255};
    uint8_t clear_[3] = {0, 0, 0};
    FontPtr font_ = BuiltinFont();
};
using CanvasPtr = std::shared_ptr<Canvas>;

}  // namespace kelvarn
