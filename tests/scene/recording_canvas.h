// A canvas that draws nothing and logs every drawing call with its arguments and the
// state it was made in, and a font of fixed metrics, for the app tests.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/font.h"

namespace kelvarn::testing {

// Every character is `width` pixels wide (tabs and line feeds too) except those listed
// as narrow, which are 2 pixels; lines are `height` pixels high. No glyph pixels.
class FixedFont : public Font {
public:
    FixedFont(int width, int height, std::u16string narrow = u"")
        : width_(width), height_(height), narrow_(std::move(narrow)) {}
    int Height() const override { return height_; }
    int CharWidth(char16_t code) const override {
        return narrow_.find(code) != std::u16string::npos ? 2 : width_;
    }
    bool GlyphPixel(char16_t, int, int) const override { return false; }

private:
    int width_, height_;
    std::u16string narrow_;
};

struct CanvasCall {
    enum Kind { Clear, Image, Rect, Text, Present } kind = Clear;
    float x = 0, y = 0;
    float w = 0, h = 0;  // Rect: the size as passed (before the canvas's scale)
    int frame = 0;
    const kelvarn::Image* image = nullptr;
    kelvarn::Text text;
    uint32_t color = 0;  // drawing colour 0xRRGGBB at the time of the call
    float scaleX = 0, scaleY = 0;
};

class RecordingCanvas : public Canvas {
public:
    RecordingCanvas(int width = 640, int height = 480) : width_(width), height_(height) {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Clear() override { Log(Call(CanvasCall::Clear, 0, 0)); }
    void DrawImage(const ImagePtr& image, float x, float y, int frame) override {
        CanvasCall c = Call(CanvasCall::Image, x, y);
        c.image = image.get();
        c.frame = frame;
        Log(std::move(c));
    }
    void DrawRect(float x, float y, float w, float h) override {
        CanvasCall c = Call(CanvasCall::Rect, x, y);
        c.w = w;
        c.h = h;
        Log(std::move(c));
    }
    void DrawText(const kelvarn::Text& text, float x, float y) override {
        CanvasCall c = Call(CanvasCall::Text, x, y);
        c.text = text;
        Log(std::move(c));
    }
    void Present() override { Log(Call(CanvasCall::Present, 0, 0)); }

    std::vector<CanvasCall> calls;

    // The calls of one kind, in order.
    std::vector<CanvasCall> Of(CanvasCall::Kind kind) const {
        std::vector<CanvasCall> out;
        for (const CanvasCall& c : calls)
            if (c.kind == kind) out.push_back(c);
        return out;
    }

private:
    static CanvasCall Call(CanvasCall::Kind kind, float x, float y) {
        CanvasCall c;
        c.kind = kind;
        c.x = x;
        c.y = y;
        return c;
    }
    void Log(CanvasCall call) {
        call.color = (uint32_t{color_[0]} << 16) | (uint32_t{color_[1]} << 8) | color_[2];
        call.scaleX = scaleX_;
        call.scaleY = scaleY_;
        calls.push_back(std::move(call));
    }
    int width_, height_;
};

}  // namespace kelvarn::testing
