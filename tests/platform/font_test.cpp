// The built-in font: metrics of every code, glyphs that tell the characters apart,
// and the composed accented letters.
#include "platform/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace kelvarn {
namespace {

using Bitmap = std::vector<bool>;

// Draws glyphs of the built-in font into flat bitmaps, row by row, and compares them with each
// other rather than with stored pictures. Pixel x, y is at index y * width + x, and a code of zero
// width gives an empty bitmap. The tests rely on this to find duplicate glyphs, to recognise the
// shared box and to look for a base letter inside its accented form.
Bitmap GlyphBitmap(const Font& font, char16_t code) {
    Bitmap bits;
    for (int y = 0; y < font.Height(); ++y)
        for (int x = 0; x < font.CharWidth(code); ++x) bits.push_back(font.GlyphPixel(code, x, y));
    return bits;
}

// True when every set pixel of inner is also set in outer. Both must have the same width and
// height, as the index alone decides which pixels are compared.
bool Contains(const Bitmap& outer, const Bitmap& inner) {
    for (size_t i = 0; i < inner.size(); ++i)
        if (inner[i] && !outer[i]) return false;
    return true;
}

TEST(BuiltinFont, MetricsOfEveryCode) {
    const FontPtr font = BuiltinFont();
    // Repeated calls return the same font object, not a new one.
    EXPECT_EQ(font, BuiltinFont());
    EXPECT_GT(font->Height(), 0);
    const int width = font->CharWidth('M');
    EXPECT_GT(width, 0);
    // The counter is an int because a char16_t would wrap to 0 after 0xFFFF and the loop would
    // never end.
    for (int code = 0; code < 0x10000; ++code) {
        const auto c = static_cast<char16_t>(code);
        EXPECT_EQ(font->TextHeight(Text(1, c)), font->Height());
        // Control codes and codes beyond Latin-1 take no room and draw nothing.
        const int expected = code >= 32 && code <= 255 ? width : 0;
        ASSERT_EQ(font->CharWidth(c), expected) << code;
        if (expected == 0) {
            ASSERT_TRUE(GlyphBitmap(*font, c).empty()) << code;
        }
    }
    // The tab and U+0100 take no room, so only A, B and U+00E9 count.
    EXPECT_EQ(font->TextWidth(u"A\u0009B\u00E9\u0100"), 3 * width);
    // Coordinates just outside the cell are allowed and read as unset.
    EXPECT_FALSE(font->GlyphPixel('A', -1, 5));
    EXPECT_FALSE(font->GlyphPixel('A', 0, font->Height()));
    EXPECT_FALSE(font->GlyphPixel('A', width, 5));
}

TEST(BuiltinFont, EveryVisibleCharacterHasItsOwnGlyph) {
    const FontPtr font = BuiltinFont();
    // Maps each bitmap to the first code that had it, so a clash can name both codes.
    std::map<Bitmap, int> seen;
    for (int code = 33; code <= 255; ++code) {
        if (code >= 127 && code <= 160) continue;  // the box, and the no-break space
        const Bitmap bits = GlyphBitmap(*font, char16_t(code));
        EXPECT_NE(std::count(bits.begin(), bits.end(), true), 0) << code;
        const auto [it, added] = seen.emplace(bits, code);
        EXPECT_TRUE(added) << code << " looks like " << it->second;
    }
    // Space and the no-break space are blank; 127-159 show the same non-empty box.
    for (char16_t blank : {u' ', u'\u00A0'}) {
        const Bitmap bits = GlyphBitmap(*font, blank);
        EXPECT_EQ(std::count(bits.begin(), bits.end(), true), 0);
    }
    const Bitmap box = GlyphBitmap(*font, 127);
    EXPECT_NE(std::count(box.begin(), box.end(), true), 0);
    for (int code = 128; code < 160; ++code) EXPECT_EQ(GlyphBitmap(*font, char16_t(code)), box);
}

TEST(BuiltinFont, AccentedLettersAreTheirBaseLetterWithAMark) {
    const FontPtr font = BuiltinFont();
    const struct {
        char16_t accented, base;
    } cases[] = {{u'\u00C0', 'A'}, {u'\u00C5', 'A'}, {u'\u00C7', 'C'}, {u'\u00CB', 'E'},
                 {u'\u00D1', 'N'}, {u'\u00D6', 'O'}, {u'\u00DC', 'U'}, {u'\u00DD', 'Y'},
                 {u'\u00E4', 'a'}, {u'\u00E7', 'c'}, {u'\u00E9', 'e'}, {u'\u00F1', 'n'},
                 {u'\u00F4', 'o'}, {u'\u00FA', 'u'}, {u'\u00FF', 'y'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.accented));
        const Bitmap accented = GlyphBitmap(*font, c.accented);
        const Bitmap base = GlyphBitmap(*font, c.base);
        EXPECT_TRUE(Contains(accented, base));
        // Without this, an accented letter drawn with no mark at all would pass the check above.
        EXPECT_NE(accented, base);
    }
    // The small i loses its dot under an accent: the stem stays, the mark differs.
    const Bitmap i = GlyphBitmap(*font, 'i');
    for (char16_t code = 0xEC; code <= 0xEF; ++code) {
        const Bitmap accented = GlyphBitmap(*font, code);
        EXPECT_NE(accented, i);
        const int width = font->CharWidth('i');
        // Only the lower half is compared, since the dot and the accents sit above it.
        for (int y = font->Height() / 2; y < font->Height(); ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(accented[size_t(y * width + x)], i[size_t(y * width + x)]);
    }
}

}  // namespace
}  // namespace kelvarn
