// The screen helpers over the screen canvas and keyboard: virtual-resolution drawing,
// packed colours, outlined and wrapped text, and keys with auto-repeat.
#include "app/screen_helpers.h"

#include <algorithm>

namespace kelvarn {

double VirtualScaleX = 1.0;
double VirtualScaleY = 1.0;
std::array<uint8_t, 256> CharWidths{};
uint8_t LineHeight = 0;
std::array<uint8_t, 256> KeyRepeatCounters{};

namespace {

CanvasPtr gCanvas;
KeyboardPtr gKeyboard;
// The font CharWidths and LineHeight were built for; null until the first build.
FontPtr gTableFont;

uint32_t PackRGB(int r, int g, int b) {
    return (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) |
           static_cast<uint32_t>(b & 255);
}

// The font the canvas draws with: the built-in font while no canvas is set.
FontPtr CurrentFont() {
    return gCanvas ? gCanvas->GetFont() : BuiltinFont();
}

}  // namespace

void SetScreenCanvas(CanvasPtr canvas) {
    gCanvas = std::move(canvas);
}
const CanvasPtr& ScreenCanvas() {
    return gCanvas;
}
void SetScreenKeyboard(KeyboardPtr keyboard) {
    gKeyboard = std::move(keyboard);
}
const KeyboardPtr& ScreenKeyboard() {
    return gKeyboard;
}

// A width or height of 0 or less would give an infinite factor; such a call changes
// nothing.
void SetVirtualResolution(int32_t width, int32_t height) {
    if (!gCanvas || width <= 0 || height <= 0) return;
    VirtualScaleX = static_cast<double>(gCanvas->Width()) / static_cast<double>(width);
    VirtualScaleY = static_cast<double>(gCanvas->Height()) / static_cast<double>(height);
    gCanvas->SetScale(static_cast<float>(VirtualScaleX), static_cast<float>(VirtualScaleY));
}

void SetScaleVirtual(float sx, float sy) {
    if (!gCanvas) return;
    gCanvas->SetScale(static_cast<float>(sx * VirtualScaleX),
                      static_cast<float>(sy * VirtualScaleY));
}

uint32_t GetColorRGB() {
    if (!gCanvas) return 0;
    int r, g, b;
    gCanvas->GetColor(r, g, b);
    return PackRGB(r, g, b);
}

void SetColorRGB(uint32_t rgb) {
    if (!gCanvas) return;
    gCanvas->SetColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

uint32_t GetClearColorRGB() {
    if (!gCanvas) return 0;
    int r, g, b;
    gCanvas->GetClearColor(r, g, b);
    return PackRGB(r, g, b);
}

void SetClearColorRGB(uint32_t rgb) {
    if (!gCanvas) return;
    gCanvas->SetClearColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

// An absent image or a frame outside its frames draws nothing.
void DrawImageVirtual(const ImagePtr& image, float x, float y, int32_t frame) {
    if (!gCanvas || !image || !image->HasFrame(frame)) return;
    gCanvas->DrawImage(image, static_cast<float>(x * VirtualScaleX),
                       static_cast<float>(y * VirtualScaleY), frame);
}

// The size is multiplied here and again by the canvas's scale, so under a virtual
// resolution a rectangle comes out larger than its virtual size.
void DrawRectVirtual(float x, float y, float w, float h) {
    if (!gCanvas) return;
    gCanvas->DrawRect(static_cast<float>(x * VirtualScaleX), static_cast<float>(y * VirtualScaleY),
                      static_cast<float>(w * VirtualScaleX), static_cast<float>(h * VirtualScaleY));
}

// Style 1 outlines on all eight neighbours, style 2 on the four edge neighbours, one
// virtual pixel away; other styles draw the text alone.
void DrawTextVirtual(const Text& text, float x, float y, uint8_t style, uint32_t outline) {
    if (!gCanvas) return;
    const float X = static_cast<float>(x * VirtualScaleX);
    const float Y = static_cast<float>(y * VirtualScaleY);
    if (style != 0) {
        const uint32_t color = GetColorRGB();
        const double dX = VirtualScaleX;
        const double dY = VirtualScaleY;
        struct Step {
            int dx, dy;
        };
        static constexpr Step kEight[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                          {0, 1},   {1, -1}, {1, 0},  {1, 1}};
        static constexpr Step kFour[] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
        auto drawOutline = [&](const Step* steps, size_t count) {
            SetColorRGB(outline);
            for (size_t i = 0; i < count; ++i)
                gCanvas->DrawText(text, static_cast<float>(X + steps[i].dx * dX),
                                  static_cast<float>(Y + steps[i].dy * dY));
        };
        if (style == 1)
            drawOutline(kEight, std::size(kEight));
        else if (style == 2)
            drawOutline(kFour, std::size(kFour));
        SetColorRGB(color);
    }
    gCanvas->DrawText(text, X, Y);
}

void DrawTextOutlined(const Text& text, float x, float y, uint32_t outline) {
    if (!gCanvas) return;
    const uint32_t color = GetColorRGB();
    SetColorRGB(outline);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0) DrawTextVirtual(text, x + dx, y + dy, 0, 0);
    SetColorRGB(color);
    DrawTextVirtual(text, x, y, 0, 0);
}

// With no screen canvas the table is built from the font itself (the built-in font
// for a null font).
void BuildCharWidthTable(const FontPtr& font) {
    FontPtr measured = font ? font : BuiltinFont();
    if (gCanvas) {
        gCanvas->SetFont(measured);
        measured = gCanvas->GetFont();
    }
    LineHeight = 0;
    for (int c = 0; c < 256; ++c) {
        const Text one(1, static_cast<char16_t>(c));
        CharWidths[c] = static_cast<uint8_t>(measured->TextWidth(one) & 255);
        LineHeight = std::max(LineHeight, static_cast<uint8_t>(measured->TextHeight(one) & 255));
    }
    gTableFont = measured;
}

// Characters 0-255 are measured through CharWidths; a character above 255 takes the
// width the current font draws it with (0 for the built-in font, which has no glyphs
// there), so the wrap agrees with what is drawn.
std::vector<Text> WrapTextByWidth(const Text& text, float maxWidth) {
    const FontPtr font = CurrentFont();
    if (font != gTableFont) BuildCharWidthTable(font);
    auto widthOf = [&](char16_t c) -> int { return c < 256 ? CharWidths[c] : font->CharWidth(c); };

    std::vector<Text> lines;
    size_t start = 0;
    long long lastBreak = -1;
    long long width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == 32 || c == 9 || c == 10) lastBreak = static_cast<long long>(i);
        const int cw = widthOf(c);
        if ((static_cast<float>(width + cw) > maxWidth && lastBreak != -1) || c == 10) {
            lines.push_back(text.substr(start, static_cast<size_t>(lastBreak) - start));
            width = 0;
            start = static_cast<size_t>(lastBreak) + 1;
            lastBreak = -1;
        } else {
            width += cw;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

namespace {

// The offset that places content of the given size in the room along one axis:
// 0 for alignment 0, the room left over for 1 (and any other value), half of it
// (truncated towards zero) for 2.
int AlignOffset(uint8_t align, double room) {
    if (align == 0) return 0;
    // Clamped so that the conversion stays defined for absurd sizes.
    const int over = static_cast<int>(std::clamp(room, -2147483647.0, 2147483647.0));
    return align == 2 ? over / 2 : over;
}

}  // namespace

void DrawTextBlock(const Text& text, float x, float y, float width, float height, uint8_t hAlign,
                   uint8_t vAlign, uint8_t style, uint32_t outline) {
    if (!gCanvas) return;
    const std::vector<Text> lines = WrapTextByWidth(text, width);
    const int lineHeight = LineHeight;
    const int vOffset =
        AlignOffset(vAlign, static_cast<double>(height) - static_cast<double>(lines.size()) *
                                                              static_cast<double>(lineHeight));
    for (size_t k = 0; k < lines.size(); ++k) {
        // Right alignment leaves the line one pixel further right than its width.
        const int hOffset =
            AlignOffset(hAlign, static_cast<double>(width) - (gCanvas->TextWidth(lines[k]) - 1));
        DrawTextVirtual(lines[k], x + static_cast<float>(hOffset),
                        y + static_cast<float>(vOffset) +
                            static_cast<float>(static_cast<long long>(k) * lineHeight),
                        style, outline);
    }
}

bool KeyHitRepeat(uint8_t key, uint8_t delay, uint8_t rate) {
    uint8_t& counter = KeyRepeatCounters[key];
    if (!gKeyboard || !gKeyboard->KeyDown(key)) {
        counter = 0;
        return false;
    }
    const bool result = counter == 0 || counter == delay;
    if (counter == delay) counter = static_cast<uint8_t>(counter - rate);
    counter = static_cast<uint8_t>(counter + 1);
    return result;
}

void FlushKeysAndRepeats() {
    if (gKeyboard) gKeyboard->Flush();
    KeyRepeatCounters.fill(0);
}

}  // namespace kelvarn
