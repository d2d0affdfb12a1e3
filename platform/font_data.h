// The glyph bitmaps of the built-in font: a 6 x 12 cell per character, made from the
// drawings in font_data.cpp.
#pragma once

#include <array>
#include <cstdint>

namespace kelvarn::font_data {

// Every drawn character is kCellWidth pixels wide (5 glyph columns and one column of
// spacing) and kHeight pixels high. Rows 0-1 hold the accents of capitals, rows 3-9
// the capitals and digits, rows 5-9 the small letters, rows 10-11 the descenders.
constexpr int kCellWidth = 6;
constexpr int kHeight = 12;

struct GlyphBits {
    uint8_t width = 0;                    // advance in pixels; 0 for codes without a glyph
    std::array<uint8_t, kHeight> rows{};  // bit x set: pixel (x, row) is drawn
};

// The glyphs of codes 0-255: codes 0-31 have width 0 and no pixels, 127-159 show a
// hollow box, the others their Latin-1 character.
std::array<GlyphBits, 256> BuildBuiltinGlyphs();

}  // namespace kelvarn::font_data
