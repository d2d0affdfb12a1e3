// The built-in bitmap font (character codes 32-255), compiled into the program.
#pragma once

#include <cstdint>
#include <memory>

#include "archive/text.h"

namespace kelvarn {

class Font {
public:
    virtual ~Font() = default;
    // Line height in pixels.
    virtual int Height() const = 0;
    // Advance width in pixels of one character (codes without a glyph: 0).
    virtual int CharWidth(char16_t code) const = 0;
    // Whether pixel (x, y) of the glyph cell (CharWidth(code) x Height()) is set.
    virtual bool GlyphPixel(char16_t code, int x, int y) const = 0;

    // Sum of the character widths.
    int TextWidth(const Text& text) const;
    // Height() for any text, as the drawing layer reports a line's height.
    int TextHeight(const Text&) const { return Height(); }
};
using FontPtr = std::shared_ptr<const Font>;

// The one built-in font; the same object on every call.
FontPtr BuiltinFont();

}  // namespace kelvarn
