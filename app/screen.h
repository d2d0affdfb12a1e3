// The screen of the viewer: the drawing layer and keyboard it works on, with drawing in a
// virtual resolution, packed 0xRRGGBB colours, outlined and wrapped text, and keys with
// auto-repeat.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "archive/text.h"
#include "platform/canvas.h"
#include "platform/keyboard.h"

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

// Owns its virtual-resolution factors, the character width table and the key-repeat
// counters; shares the canvas and keyboard with the window that made them. Either may be
// null: drawing operations then draw nothing, colours read 0, keys read as up.
class Screen {
public:
    Screen() = default;
    Screen(CanvasPtr canvas, KeyboardPtr keyboard)
        : canvas_(std::move(canvas)), keyboard_(std::move(keyboard)) {}

    const CanvasPtr& GetCanvas() const { return canvas_; }
    const KeyboardPtr& GetKeyboard() const { return keyboard_; }
    // Releases the canvas and keyboard (the window goes with them).
    void Release();

    // Window pixels per virtual pixel; 1.0 at start.
    double VirtualScaleX() const { return virtualScaleX_; }
    double VirtualScaleY() const { return virtualScaleY_; }
    // Width in pixels of each character code of the font the table was built for, and
    // that font's line height; built by BuildCharWidthTable.
    const std::array<uint8_t, 256>& CharWidths() const { return charWidths_; }
    uint8_t LineHeight() const { return lineHeight_; }
    // One counter per key code (the low 8 bits of the code), all 0 at start.
    const std::array<uint8_t, 256>& KeyRepeatCounters() const { return keyRepeatCounters_; }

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
    // A hit when first down, again after delay turns held, then every rate turns.
    bool KeyHitRepeat(Key key, uint8_t delay, uint8_t rate);
    void FlushKeysAndRepeats();

private:
    // The font the canvas draws with: the built-in font without a canvas.
    FontPtr CurrentFont() const;

    CanvasPtr canvas_;
    KeyboardPtr keyboard_;
    double virtualScaleX_ = 1.0;
    double virtualScaleY_ = 1.0;
    std::array<uint8_t, 256> charWidths_{};
    uint8_t lineHeight_ = 0;
    // The font charWidths_ and lineHeight_ were built for; null until the first build.
    FontPtr tableFont_;
    std::array<uint8_t, 256> keyRepeatCounters_{};
};

}  // namespace kelvarn
