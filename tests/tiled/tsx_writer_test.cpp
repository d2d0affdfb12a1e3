// Writing Tiled tile sets: the bytes of an atlas, of an image collection and of an
// empty collection.
#include "tiled/tsx_writer.h"

#include <gtest/gtest.h>

namespace kelvarn {
namespace {

// Each case pairs a tile set, built by AtlasTileset or CollectionTileset, with the exact text that
// TsxText must give for it. The single parameterized test compares the two, so a new case needs
// only another entry in the list.
struct TsxCase {
    const char* what;
    TiledTileset tileset;
    const char* text;
};

// GoogleTest prints a failing parameter through this overload, which keeps the output to the
// case's label.
void PrintTo(const TsxCase& c, std::ostream* os) {
    *os << c.what;
}

class TsxWriting : public ::testing::TestWithParam<TsxCase> {};

TEST_P(TsxWriting, WritesTheTileSet) {
    EXPECT_EQ(TsxText(GetParam().tileset), GetParam().text);
}

// The atlas is 320 pixels wide, so 320 / 16 gives 20 columns; its 26 rows have room for 520 tiles,
// but tilecount stays at the 512 passed in. A collection has 0 columns and takes the largest width
// and the largest height separately: 40 from B and 32 from A. Its tilecount is the number of
// tiles, 2, although the ids are 0 and 4. Without tiles the size is 1 x 1 rather than 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TsxWriting,
    ::testing::Values(
        TsxCase{"an atlas",
                AtlasTileset("B&G", 512, {"B&G.png", 320, 416}, {{"Kind", "background", ""}}),
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<tileset version=\"1.8\" name=\"B&amp;G\" tilewidth=\"16\" tileheight=\"16\" "
                "tilecount=\"512\" columns=\"20\">\n"
                " <properties>\n"
                "  <property name=\"Kind\" value=\"background\"/>\n"
                " </properties>\n"
                " <image source=\"B&amp;G.png\" width=\"320\" height=\"416\"/>\n"
                "</tileset>\n"},
        TsxCase{"a collection",
                CollectionTileset("sprites",
                                  {{0, {{"HotSpotX", "3", "int"}}, {"../sprites/A.png", 24, 32}},
                                   {4, {}, {"../sprites/B.png", 40, 8}}}),
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<tileset version=\"1.8\" name=\"sprites\" tilewidth=\"40\" tileheight=\"32\" "
                "tilecount=\"2\" columns=\"0\">\n"
                " <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n"
                " <tile id=\"0\">\n"
                "  <properties>\n"
                "   <property name=\"HotSpotX\" type=\"int\" value=\"3\"/>\n"
                "  </properties>\n"
                "  <image source=\"../sprites/A.png\" width=\"24\" height=\"32\"/>\n"
                " </tile>\n"
                " <tile id=\"4\">\n"
                "  <image source=\"../sprites/B.png\" width=\"40\" height=\"8\"/>\n"
                " </tile>\n"
                "</tileset>\n"},
        TsxCase{"an empty collection", CollectionTileset("sprites", {}),
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<tileset version=\"1.8\" name=\"sprites\" tilewidth=\"1\" tileheight=\"1\" "
                "tilecount=\"0\" columns=\"0\">\n"
                " <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n"
                "</tileset>\n"}));

}  // namespace
}  // namespace kelvarn
