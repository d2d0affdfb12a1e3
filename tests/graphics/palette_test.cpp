// Palettes and nearest-colour matching.
#include "graphics/palette.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kelvarn {
namespace {

// Holds no state; it is the test base that NearestIndexTest combines with the parameter interface.
class PaletteTest : public ::testing::Test {};

TEST_F(PaletteTest, BuiltInPalettesHoldTheEgaColoursInTheirOrders) {
    const Palette egaOrder = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA,
                              0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
                              0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                              0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};
    // The same sixteen colours, paired dark and bright: entries 2k and 2k + 1 are some EGA colour
    // n and its bright form n + 8. Entries 2 and 3, for example, are EGA 4 and 12.
    const Palette gameOrder = {0xFF000000, 0xFF555555, 0xFFAA0000, 0xFFFF5555,
                               0xFF00AA00, 0xFF55FF55, 0xFFAA5500, 0xFFFFFF55,
                               0xFF0000AA, 0xFF5555FF, 0xFFAA00AA, 0xFFFF55FF,
                               0xFF00AAAA, 0xFF55FFFF, 0xFFAAAAAA, 0xFFFFFFFF};
    EXPECT_EQ(DefaultPalette(), egaOrder);
    EXPECT_EQ(GamePalette(), gameOrder);
}

TEST_F(PaletteTest, DistanceIsTheSumOfComponentDifferences) {
    // The alphas differ (0x12 and 0x00), yet the distance is 3 x 255 = 765 both ways, so alpha
    // takes no part.
    ColorVectorPtr black = ColorVectorFromInt(0x12000000);
    ColorVectorPtr white = ColorVectorFromInt(0x00FFFFFF);
    ColorVectorPtr mixed = ColorVectorFromInt(0xFF10F020);
    EXPECT_EQ(black->DistanceFrom(*white), 765);
    EXPECT_EQ(white->DistanceFrom(*black), 765);
    EXPECT_EQ(mixed->DistanceFrom(*mixed), 0);
    EXPECT_EQ(mixed->r, 0x10);
    EXPECT_EQ(mixed->g, 0xF0);
    EXPECT_EQ(mixed->b, 0x20);
    EXPECT_EQ(mixed->DistanceFrom(*black), 0x10 + 0xF0 + 0x20);
}

struct MatchCase {
    // Also becomes the test's name through the generator below, so it must be unique and hold only
    // letters, digits and underscores.
    const char* what;
    Palette palette;
    uint32_t colour;
    uint8_t expected;
};
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.what;
}

class NearestIndexTest : public PaletteTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(NearestIndexTest, MatchesTheNearestEntry) {
    EXPECT_EQ(NearestPaletteIndex(*ColorVectorFromInt(GetParam().colour), GetParam().palette),
              GetParam().expected);
}

// Multiplying by 0x010101 copies one byte into red, green and blue. Entry 0 is white, entry 254 is
// 0x01, entry 255 is black, and entry 256 wraps round to white.
Palette Greys(int count) {
    Palette p;
    for (int i = 0; i < count; ++i)
        p.push_back(0xFF000000u | (255u - uint32_t(i % 256)) * 0x010101u);
    return p;
}

// In the first case 0xFF000055 is 0x55 away both from black and from entry 1, 0xFF0000AA, so index
// 0 wins. Among 256 greys black matches entry 255 exactly, but 0 is expected because no entry is
// compared; among 257 only entry 0, white, is.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestIndexTest,
    ::testing::Values(MatchCase{"TieGoesToTheLowestIndex", DefaultPalette(), 0xFF000055, 0},
                      MatchCase{"AlphaOfThePixelIsIgnored", DefaultPalette(), 0x00AA5500, 6},
                      MatchCase{"GameWhite", GamePalette(), 0xFFFFFFFF, 15},
                      MatchCase{"GameDarkGrey", GamePalette(), 0xFF555555, 1},
                      MatchCase{
                          "AlphaOfTheEntriesIsIgnored", {0xFF000000, 0x00FFFFFF}, 0xFFF0F0F0, 1},
                      MatchCase{"EmptyPalette", {}, 0xFF808080, 0},
                      // 255 greys from white down: black-ish 0x01 is nearest to the last entry.
                      MatchCase{"255Entries", Greys(255), 0xFF010101, 254},
                      // The count is held in 8 bits: 256 entries count as none, 257 as one.
                      MatchCase{"256EntriesCountAsNone", Greys(256), 0xFF000000, 0},
                      MatchCase{"257EntriesCountAsOne", Greys(257), 0xFF000000, 0}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace kelvarn
