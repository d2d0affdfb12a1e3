// The built-in bitmap font over the glyph table of font_data.cpp, and text widths.
#include "platform/font.h"

#include "platform/font_data.h"

namespace kelvarn {

int Font::TextWidth(const Text& text) const {
    int width = 0;
    for (char16_t c : text) width += CharWidth(c);
    return width;
}

namespace {

// Fixed 6 x 12 cells for codes 32-255; codes 0-31 and above 255 have width 0 and
// draw nothing.
class BuiltinBitmapFont : public Font {
public:
    BuiltinBitmapFont() : glyphs_(font_data::BuildBuiltinGlyphs()) {}

    int Height() const override { return font_data::kHeight; }
    int CharWidth(char16_t code) const override { return code < 256 ? glyphs_[code].width : 0; }
    bool GlyphPixel(char16_t code, int x, int y) const override {
        if (code >= 256 || x < 0 || y < 0 || y >= font_data::kHeight) return false;
        const font_data::GlyphBits& glyph = glyphs_[code];
        return x < glyph.width && x < 8 && ((glyph.rows[static_cast<size_t>(y)] >> x) & 1) != 0;
    }

private:
    std::array<font_data::GlyphBits, 256> glyphs_;
};

}  // namespace

FontPtr BuiltinFont() {
    static const FontPtr font = std::make_shared<BuiltinBitmapFont>();
    return font;
}

}  // namespace kelvarn
