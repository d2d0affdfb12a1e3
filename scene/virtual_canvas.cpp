// Drawing on a canvas in a virtual resolution: packed colours, images and rectangles at
// virtual positions, outlined and wrapped text.
#include "scene/virtual_canvas.h"

#include <algorithm>

namespace kelvarn {

namespace {

uint32_t PackRGB(int r, int g, int b) {
    return (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) |
           static_cast<uint32_t>(b & 255);
}

}  // namespace

FontPtr VirtualCanvas::CurrentFont() const {
    return canvas_ ? canvas_->GetFont() : BuiltinFont();
}

void VirtualCanvas::Release() {
    canvas_ = nullptr;
}

// A width or height of 0 or less would give an infinite factor; such a call changes
// nothing.
void VirtualCanvas::SetVirtualResolution(int32_t width, int32_t height) {
    if (!canvas_ || width <= 0 || height <= 0) return;
    virtualScaleX_ = static_cast<double>(canvas_->Width()) / static_cast<double>(width);
    virtualScaleY_ = static_cast<double>(canvas_->Height()) / static_cast<double>(height);
    canvas_->SetScale(static_cast<float>(virtualScaleX_), static_cast<float>(virtualScaleY_));
}

void VirtualCanvas::SetScaleVirtual(float sx, float sy) {
    if (!canvas_) return;
    canvas_->SetScale(static_cast<float>(sx * virtualScaleX_),
                      static_cast<float>(sy * virtualScaleY_));
}

uint32_t VirtualCanvas::GetColorRGB() const {
    if (!canvas_) return 0;
    int r, g, b;
    canvas_->GetColor(r, g, b);
    return PackRGB(r, g, b);
}

void VirtualCanvas::SetColorRGB(uint32_t rgb) {
    if (!canvas_) return;
    canvas_->SetColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

uint32_t VirtualCanvas::GetClearColorRGB() const {
    if (!canvas_) return 0;
    int r, g, b;
    canvas_->GetClearColor(r, g, b);
    return PackRGB(r, g, b);
}

void VirtualCanvas::SetClearColorRGB(uint32_t rgb) {
    if (!canvas_) return;
    canvas_->SetClearColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

// An absent image or a frame outside its frames draws nothing.
void VirtualCanvas::DrawImageVirtual(const ImagePtr& image, float x, float y, int32_t frame) {
    if (!canvas_ || !image || !image->HasFrame(frame)) return;
    canvas_->DrawImage(image, static_cast<float>(x * virtualScaleX_),
                       static_cast<float>(y * virtualScaleY_), frame);
}

// The size is multiplied here and again by the canvas's scale, so under a virtual
// resolution a rectangle comes out larger than its virtual size.
void VirtualCanvas::DrawRectVirtual(float x, float y, float w, float h) {
    if (!canvas_) return;
    canvas_->DrawRect(
        static_cast<float>(x * virtualScaleX_), static_cast<float>(y * virtualScaleY_),
        static_cast<float>(w * virtualScaleX_), static_cast<float>(h * virtualScaleY_));
}

void VirtualCanvas::DrawTextVirtual(const Text& text, float x, float y, TextStyle style,
                                    uint32_t outline) {
    if (!canvas_) return;
    const float X = static_cast<float>(x * virtualScaleX_);
    const float Y = static_cast<float>(y * virtualScaleY_);
    if (style != TextStyle::Plain) {
        const uint32_t color = GetColorRGB();
        const double dX = virtualScaleX_;
        const double dY = virtualScaleY_;
        struct Step {
            int dx, dy;
        };
        static constexpr Step kEight[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                          {0, 1},   {1, -1}, {1, 0},  {1, 1}};
        static constexpr Step kFour[] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
        auto drawOutline = [&](const Step* steps, size_t count) {
            SetColorRGB(outline);
            for (size_t i = 0; i < count; ++i)
                canvas_->DrawText(text, static_cast<float>(X + steps[i].dx * dX),
                                  static_cast<float>(Y + steps[i].dy * dY));
        };
        if (style == TextStyle::Outline)
            drawOutline(kEight, std::size(kEight));
        else if (style == TextStyle::EdgeOutline)
            drawOutline(kFour, std::size(kFour));
        SetColorRGB(color);
    }
    canvas_->DrawText(text, X, Y);
}

void VirtualCanvas::DrawTextOutlined(const Text& text, float x, float y, uint32_t outline) {
    if (!canvas_) return;
    const uint32_t color = GetColorRGB();
    SetColorRGB(outline);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0) DrawTextVirtual(text, x + dx, y + dy, TextStyle::Plain, 0);
    SetColorRGB(color);
    DrawTextVirtual(text, x, y, TextStyle::Plain, 0);
}

// With no screen canvas the table is built from the font itself (the built-in font
// for a null font).
void VirtualCanvas::BuildCharWidthTable(const FontPtr& font) {
    FontPtr measured = font ? font : BuiltinFont();
    if (canvas_) {
        canvas_->SetFont(measured);
        measured = canvas_->GetFont();
    }
    lineHeight_ = 0;
    for (int c = 0; c < 256; ++c) {
        const Text one(1, static_cast<char16_t>(c));
        charWidths_[c] = static_cast<uint8_t>(measured->TextWidth(one) & 255);
        lineHeight_ = std::max(lineHeight_, static_cast<uint8_t>(measured->TextHeight(one) & 255));
    }
    tableFont_ = measured;
}

// Characters 0-255 are measured through charWidths_; a character above 255 takes the
// width the current font draws it with (0 for the built-in font, which has no glyphs
// there), so the wrap agrees with what is drawn.
std::vector<Text> VirtualCanvas::WrapTextByWidth(const Text& text, float maxWidth) {
    const FontPtr font = CurrentFont();
    if (font != tableFont_) BuildCharWidthTable(font);
    auto widthOf = [&](char16_t c) -> int { return c < 256 ? charWidths_[c] : font->CharWidth(c); };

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
// 0 for Start, the room left over for End (and any other value), half of it
// (truncated towards zero) for 2.
int AlignOffset(TextAlign align, double room) {
    if (align == TextAlign::Start) return 0;
    // Clamped so that the conversion stays defined for absurd sizes.
    const int over = static_cast<int>(std::clamp(room, -2147483647.0, 2147483647.0));
    return align == TextAlign::Centre ? over / 2 : over;
}

}  // namespace

void VirtualCanvas::DrawTextBlock(const Text& text, float x, float y, float width, float height,
                                  TextAlign hAlign, TextAlign vAlign, TextStyle style,
                                  uint32_t outline) {
    if (!canvas_) return;
    const std::vector<Text> lines = WrapTextByWidth(text, width);
    const int lineHeight = lineHeight_;
    const int vOffset =
        AlignOffset(vAlign, static_cast<double>(height) - static_cast<double>(lines.size()) *
                                                              static_cast<double>(lineHeight));
    for (size_t k = 0; k < lines.size(); ++k) {
        // Right alignment leaves the line one pixel further right than its width.
        const int hOffset =
            AlignOffset(hAlign, static_cast<double>(width) - (canvas_->TextWidth(lines[k]) - 1));
        DrawTextVirtual(lines[k], x + static_cast<float>(hOffset),
                        y + static_cast<float>(vOffset) +
                            static_cast<float>(static_cast<long long>(k) * lineHeight),
                        style, outline);
    }
}

}  // namespace kelvarn
