// Drawing on a canvas in a virtual resolution, with packed 0xRRGGBB colours and outlined
// and wrapped text: what the viewer's screen and the offline pictures draw with.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "archive/text.h"
#include "platform/canvas.h"

namespace kelvarn {

// How DrawTextVirtual outlines a text, one virtual pixel away in the outline colour. Any
// other value draws the text alone, as Plain does.
enum class TextStyle : uint8_t {
    Plain = 0,
    Outline = 1,      // on all eight neighbours
    EdgeOutline = 2,  // on the four edge neighbours
};

// Where DrawTextBlock places its lines along one axis. Any other value acts as End.
enum class TextAlign : uint8_t {
    Start = 0,  // left or top
    End = 1,    // right or bottom
    Centre = 2,
};

// Owns its virtual-resolution factors and the character width table; shares the canvas
// with whoever made it (a window, or a picture in memory). The canvas may be null:
// drawing operations then draw nothing and colours read 0.
class VirtualCanvas {
public:
    VirtualCanvas() = default;
    explicit VirtualCanvas(CanvasPtr canvas) : canvas_(std::move(canvas)) {}

    const CanvasPtr& GetCanvas() const { return canvas_; }
    // Releases the canvas.
    void Release();

    // Window pixels per virtual pixel; 1.0 at start.
    double VirtualScaleX() const { return virtualScaleX_; }
    double VirtualScaleY() const { return virtualScaleY_; }
    // Width in pixels of each character code of the font the table was built for, and
    // that font's line height; built by BuildCharWidthTable.
    const std::array<uint8_t, 256>& CharWidths() const { return charWidths_; }
    uint8_t LineHeight() const { return lineHeight_; }

    // Factors window size / (width, height), in 64-bit floats, and the canvas's scale
    // set to them. A width or height of 0 or less changes nothing.
    void SetVirtualResolution(int32_t width, int32_t height);
    void SetScaleVirtual(float sx, float sy);
    uint32_t GetColorRGB() const;
    // Bits 24-31 are ignored.
    void SetColorRGB(uint32_t rgb);
    uint32_t GetClearColorRGB() const;
    void SetClearColorRGB(uint32_t rgb);
    // The frame placed by the image's handle; an absent image or a frame outside its
    // frames draws nothing.
    void DrawImageVirtual(const ImagePtr& image, float x, float y, int32_t frame);
    void DrawRectVirtual(float x, float y, float w, float h);
    void DrawTextVirtual(const Text& text, float x, float y, TextStyle style, uint32_t outline);
    void DrawTextOutlined(const Text& text, float x, float y, uint32_t outline);
    void BuildCharWidthTable(const FontPtr& font);
    std::vector<Text> WrapTextByWidth(const Text& text, float maxWidth);
    void DrawTextBlock(const Text& text, float x, float y, float width, float height,
                       TextAlign hAlign, TextAlign vAlign, TextStyle style, uint32_t outline);

private:
    // The font the canvas draws with: the built-in font without a canvas.
    FontPtr CurrentFont() const;

    CanvasPtr canvas_;
    double virtualScaleX_ = 1.0;
    double virtualScaleY_ = 1.0;
    std::array<uint8_t, 256> charWidths_{};
    uint8_t lineHeight_ = 0;
    // The font charWidths_ and lineHeight_ were built for; null until the first build.
    FontPtr tableFont_;
};

}  // namespace kelvarn
