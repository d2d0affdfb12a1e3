// Writing Tiled maps: the bytes of a map with every kind of layer, object and escaped
// text, of a map without objects, and the coordinates that have fractions.
#include "tiled/tmx_writer.h"

#include <gtest/gtest.h>

namespace kelvarn {
namespace {

// Builds maps and single objects in memory and compares the text from TmxText and TemplateText
// with what Tiled files should hold. Where whole texts are compared, the indentation, the
// attribute order and the attributes left out are all fixed, so a change in the writer's layout
// has to be made here as well. The test of fractions searches for single fragments instead.
TEST(TmxWriterTest, WritesLayersObjectsAndEscapedTexts) {
    TiledMap map;
    map.width = 2;
    map.height = 2;
    // Tab, line feed and carriage return become character references, as an XML parser would turn
    // them into spaces in an attribute. XML 1.0 cannot hold \x01 at all, so U+FFFD, the bytes EF
    // BF BD, replaces it. The apostrophe stays, since attributes are in double quotes.
    map.properties = {{"bgtile", "B\tG'\"<&>\x01\n\r", ""}, {"n", "5", "int"}};
    map.tilesets = {{1, "../tilesets/a'b&c.tsx"}};
    // The first layer's last cell is missing: it is written as 0.
    map.layers = {{"background", true, {1, 2, 3}}, {"flags", false, {0, 0, 9, 0}}};
    // An empty name leaves out the name attribute. With neither properties nor text, the object
    // still gets separate start and end tags.
    const TiledObject tile{1, "", 7, -3, 40, 8, 6, {}, std::nullopt, ""};
    // gid 0 means no tile, so the gid attribute is left out. The line feed in the name is escaped
    // like those in property values.
    const TiledObject text{2,
                           "GH\nOST",
                           0,
                           12,
                           8,
                           40,
                           8,
                           {{"ActorType", "2", "int"}},
                           TiledText{"A&B \"c\"\t", 8, "#ffffff"},
                           ""};
    // The text is present but empty, unlike the nullopt of the first object, so its element is
    // still written.
    const TiledObject empty{3, "E", 0, 0, 0, 1, 8, {}, TiledText{"", 8, "#ffffff"}, ""};
    // Tile layers and object layers share one run of ids: 1 and 2 for the tile layers, 3 for this
    // one, hence nextlayerid 4. The object ids end at 3, so nextobjectid is 4.
    map.objectLayers = {{"act\"ors", {tile, text, empty}}};
    EXPECT_EQ(TmxText(map),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" "
              "width=\"2\" height=\"2\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" "
              "nextlayerid=\"4\" nextobjectid=\"4\">\n"
              " <properties>\n"
              "  <property name=\"bgtile\" value=\"B&#9;G'&quot;&lt;&amp;&gt;\xEF\xBF\xBD"
              "&#10;&#13;\"/>\n"
              "  <property name=\"n\" type=\"int\" value=\"5\"/>\n"
              " </properties>\n"
              " <tileset firstgid=\"1\" source=\"../tilesets/a'b&amp;c.tsx\"/>\n"
              " <layer id=\"1\" name=\"background\" width=\"2\" height=\"2\">\n"
              "  <data encoding=\"csv\">\n"
              "1,2,\n"
              "3,0\n"
              "</data>\n"
              " </layer>\n"
              " <layer id=\"2\" name=\"flags\" width=\"2\" height=\"2\" visible=\"0\">\n"
              "  <data encoding=\"csv\">\n"
              "0,0,\n"
              "9,0\n"
              "</data>\n"
              " </layer>\n"
              " <objectgroup id=\"3\" name=\"act&quot;ors\" draworder=\"index\">\n"
              "  <object id=\"1\" gid=\"7\" x=\"-3\" y=\"40\" width=\"8\" height=\"6\">\n"
              "  </object>\n"
              "  <object id=\"2\" name=\"GH&#10;OST\" x=\"12\" y=\"8\" width=\"40\" height=\"8\">\n"
              "   <properties>\n"
              "    <property name=\"ActorType\" type=\"int\" value=\"2\"/>\n"
              "   </properties>\n"
              "   <text pixelsize=\"8\" color=\"#ffffff\">A&amp;B &quot;c&quot;&#9;</text>\n"
              "  </object>\n"
              "  <object id=\"3\" name=\"E\" x=\"0\" y=\"0\" width=\"1\" height=\"8\">\n"
              "   <text pixelsize=\"8\" color=\"#ffffff\"></text>\n"
              "  </object>\n"
              " </objectgroup>\n"
              "</map>\n");
}

TEST(TmxWriterTest, WritesAnObjectLayerWithoutObjectsWithItsEndTag) {
    TiledMap map;
    // With no objects nextobjectid is 1, while the layer itself takes id 1 and moves nextlayerid
    // to 2.
    map.objectLayers = {{"actors", {}}};
    EXPECT_EQ(TmxText(map),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" "
              "width=\"0\" height=\"0\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" "
              "nextlayerid=\"2\" nextobjectid=\"1\">\n"
              " <objectgroup id=\"1\" name=\"actors\" draworder=\"index\">\n"
              " </objectgroup>\n"
              "</map>\n");
}

TEST(TmxWriterTest, WritesFractionsOfCoordinatesOnly) {
    TiledMap map;
    // 1.5 and -0.25 are exact in binary, so their digits are certain. Whole numbers get no decimal
    // point, and 100000 must not turn into exponent form.
    map.objectLayers = {{"actors", {TiledObject{9, "", 3, 1.5, -0.25, 100000, 16, {}, {}, ""}}}};
    const std::string text = TmxText(map);
    EXPECT_NE(text.find("<object id=\"9\" gid=\"3\" x=\"1.5\" y=\"-0.25\" width=\"100000\" "
                        "height=\"16\">"),
              std::string::npos)
        << text;
    // The next id follows the id in use, 9 + 1, and not the number of objects, which would give 2.
    EXPECT_NE(text.find("nextobjectid=\"10\""), std::string::npos) << text;
}

TEST(TmxWriterTest, WritesATemplateOfAnObjectWithItsType) {
    // The id 4 and the position 99, 98 belong to a placed object and must not show up in the
    // template. The type does, and the gid is written unchanged beside the tile set it counts
    // from.
    TiledObject robot{4, "ROBOT", 2, 99, 98, 16, 24, {{"ActorType", "2", "int"}}, {}, "Actor2"};
    EXPECT_EQ(TemplateText(robot, TiledTilesetRef{1, "../tilesets/sprites.tsx"}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<template>\n"
              " <tileset firstgid=\"1\" source=\"../tilesets/sprites.tsx\"/>\n"
              " <object name=\"ROBOT\" type=\"Actor2\" gid=\"2\" width=\"16\" height=\"24\">\n"
              "  <properties>\n"
              "   <property name=\"ActorType\" type=\"int\" value=\"2\"/>\n"
              "  </properties>\n"
              " </object>\n"
              "</template>\n");
    // An empty type and an empty color leave out their attributes.
    TiledObject ghost{1, "GHOST", 0, 0, 0, 60, 12, {}, TiledText{"GHOST", 12, ""}, ""};
    // Without a tile set the template has no tileset element, which suits an object with gid 0.
    EXPECT_EQ(TemplateText(ghost, std::nullopt),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<template>\n"
              " <object name=\"GHOST\" width=\"60\" height=\"12\">\n"
              "  <text pixelsize=\"12\">GHOST</text>\n"
              " </object>\n"
              "</template>\n");
}

}  // namespace
}  // namespace kelvarn
