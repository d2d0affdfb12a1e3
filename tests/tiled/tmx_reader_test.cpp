// Reading Tiled maps back: the export's own text, layer data in every form Tiled saves
// it in, and the maps that are refused with a message.
#include "tiled/tmx_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "tiled/base64.h"
#include "tiled/tmx_writer.h"

namespace kelvarn {
namespace {

// Feeds map texts to ReadTmx and checks either the map that comes back or the message that refuses
// it. SmallMap goes through TmxText and back, so writer and reader are checked as a pair.
// MapWithData and Objects build small texts by hand for the forms that the round trip does not
// cover: packed layer data, object counts at the limit and broken input. The refusals are a table
// of Refused cases that one parameterized test runs through.
TiledMap SmallMap() {
    TiledMap map;
    map.width = 3;
    map.height = 2;
    map.properties = {{"bgtile", "BG", ""}};
    map.tilesets = {{1, "../tilesets/BG.tsx"}, {521, "../tilesets/sprites.tsx"}};
    // The top bit of a gid is Tiled's flag for a horizontal flip, so the last cell is tile 6
    // mirrored. The reader has to return all 32 bits, flag included.
    map.layers = {{"background", true, {1, 2, 3, 4, 5, 0x80000006u}},
                  {"flags", false, {0, 0, 9, 0, 0, 0}}};
    // The gid is the first one of the second tile set. The negative x and the property value with
    // a non-ASCII letter and markup characters have to survive both the writing and the reading.
    TiledObject sprite{1,
                       "HERO",
                       521,
                       -3,
                       40,
                       8,
                       6,
                       {{"ActorType", "7", "int"}, {"SpriteFile", "HÉRO & <1>", ""}},
                       std::nullopt,
                       ""};
    // A text object has gid 0, meaning no tile, and carries a TiledText instead.
    TiledObject text{
        2, "GHOST", 0, 12, 8, 40, 8, {{"ActorType", "2", "int"}}, TiledText{"GHOST", 8, "#ffffff"},
        ""};
    map.objectLayers = {{"actors", {sprite, text}}};
    return map;
}

TEST(TmxReaderTest, ReadsWhatTheExportWrites) {
    const TmxReading reading = ReadTmx(TmxText(SmallMap()));
    // ASSERT rather than EXPECT, as the next line dereferences the map. The size checks below
    // guard their indexing in the same way.
    ASSERT_TRUE(reading.map) << reading.error;
    const TiledMap& map = *reading.map;
    EXPECT_EQ(map.width, 3);
    EXPECT_EQ(map.height, 2);
    EXPECT_EQ(map.tileWidth, 16);
    EXPECT_EQ(PropertyValue(map.properties, "bgtile"), "BG");
    ASSERT_EQ(map.tilesets.size(), 2u);
    EXPECT_EQ(map.tilesets[1].firstGid, 521u);
    EXPECT_EQ(map.tilesets[1].source, "../tilesets/sprites.tsx");
    ASSERT_EQ(map.layers.size(), 2u);
    EXPECT_EQ(map.layers[0].gids, (std::vector<uint32_t>{1, 2, 3, 4, 5, 0x80000006u}));
    EXPECT_EQ(map.layers[1].name, "flags");
    EXPECT_FALSE(map.layers[1].visible);
    ASSERT_EQ(map.objectLayers.size(), 1u);
    const std::vector<TiledObject>& objects = map.objectLayers[0].objects;
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].id, 1);
    EXPECT_EQ(objects[0].gid, 521u);
    EXPECT_EQ(objects[0].x, -3);
    EXPECT_EQ(objects[0].y, 40);
    EXPECT_FALSE(objects[0].text);
    EXPECT_EQ(PropertyValue(objects[0].properties, "SpriteFile"), "HÉRO & <1>");
    EXPECT_EQ(objects[1].id, 2);
    ASSERT_TRUE(objects[1].text);
    EXPECT_EQ(objects[1].text->text, "GHOST");
    EXPECT_EQ(objects[1].text->pixelSize, 8);
    EXPECT_EQ(PropertyValue(objects[1].properties, "ActorType"), "2");
    // A property that the object lacks gives nullopt, which a caller can tell from a property with
    // an empty value.
    EXPECT_EQ(PropertyValue(objects[1].properties, "SpriteFile"), std::nullopt);
}

// windowBits 15: zlib, 31: gzip.
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes, int windowBits) {
    // The braces zero the struct. deflateInit2 reads zalloc, zfree and opaque, and null there
    // selects zlib's own allocator.
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The output has to fit in one go, since deflate is called once with Z_FINISH and must report
    // Z_STREAM_END. The 64 spare bytes cover the header and trailer of either format for the short
    // inputs used here: 24 bytes of cells get a buffer of 88.
    std::vector<uint8_t> out(bytes.size() + 64);
    // zlib declares next_in without const by default, though deflate only reads through it.
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // avail_out now counts the unused bytes at the end, so this cuts the buffer down to what was
    // written.
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

// The layer sits inside a group, so a reader that looks only at the direct children of the map
// finds no layer. The width and height parameters change the map element alone; the layer element
// says 3 x 2 whatever they are.
std::string MapWithData(const std::string& data, int width = 3, int height = 2) {
    return "<?xml version=\"1.0\"?>\n<map width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) +
           "\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n <group name=\"g\">\n"
           "  <layer id=\"1\" name=\"background\" width=\"3\" height=\"2\">\n   " +
           data + "\n  </layer>\n </group>\n</map>\n";
}

TEST(TmxReaderTest, ReadsBase64LayersPlainAndPacked) {
    // The values reach into different bytes of a cell: 70000 needs three bytes, and 0x40000002
    // sets a flag bit in the fourth, so a reader that drops high bytes or swaps their order fails.
    const std::vector<uint32_t> gids = {1, 0, 70000, 0x40000002u, 0, 9};
    std::vector<uint8_t> bytes;
    // Tiled stores each cell as four bytes, lowest first: 70000 is 0x11170 and becomes 70 11 01 00
    // in hex.
    for (uint32_t g : gids)
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(g >> (8 * k)));
    const std::pair<const char*, std::string> forms[] = {
        {"", Base64Encoded(bytes)},
        {" compression=\"zlib\"", Base64Encoded(Deflated(bytes, 15))},
        {" compression=\"gzip\"", Base64Encoded(Deflated(bytes, 31))}};
    for (const auto& [compression, text] : forms) {
        // The line breaks around the digits are as in files that Tiled saves, so the reader also
        // has to get past white space before and after the base64 text.
        const TmxReading reading = ReadTmx(MapWithData(std::string("<data encoding=\"base64\"") +
                                                       compression + ">\n" + text + "\n</data>"));
        ASSERT_TRUE(reading.map) << compression << reading.error;
        ASSERT_EQ(reading.map->layers.size(), 1u);
        EXPECT_EQ(reading.map->layers[0].gids, gids) << compression;
    }
}

// The text count times.
std::string Repeated(const std::string& text, size_t count) {
    std::string out;
    // Reserving first avoids repeated growth, as the refusal cases ask for up to a million copies.
    out.reserve(text.size() * count);
    for (size_t i = 0; i < count; ++i) out += text;
    return out;
}

// A 1 x 1 map with object layers of that many objects each, the first one "actors".
std::string Objects(std::vector<size_t> counts) {
    std::string text = "<map width=\"1\" height=\"1\">";
    for (size_t k = 0; k < counts.size(); ++k) {
        text += "<objectgroup name=\"" + std::string(k == 0 ? "actors" : "more") + "\">";
        // The ids start again at 1 in each layer, so a map with two layers repeats ids. The limit
        // test below still expects such a map to be read.
        for (size_t i = 0; i < counts[k]; ++i)
            text += "<object id=\"" + std::to_string(i + 1) + "\"/>";
        text += "</objectgroup>";
    }
    return text + "</map>";
}

TEST(TmxReaderTest, ReadsTheMostObjectsThatAnActorListHolds) {
    // 1000 and 489 objects add up to exactly the limit of 1489, which must still be accepted; the
    // refusal cases go one above it.
    const TmxReading reading = ReadTmx(Objects({1000, kTmxMostObjects - 1000}));
    ASSERT_TRUE(reading.map) << reading.error;
    ASSERT_EQ(reading.map->objectLayers.size(), 2u);
    EXPECT_EQ(
        reading.map->objectLayers[0].objects.size() + reading.map->objectLayers[1].objects.size(),
        kTmxMostObjects);
    // Pins the constant to the number spelled out in the expected messages below, so a change of
    // the limit shows up here by itself.
    EXPECT_EQ(kTmxMostObjects, 1489u);
}

// The message needs to be only a part of the reader's error, so a case can give just the words
// that matter to it.
struct Refused {
    const char* what;
    std::string text;
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show a parameter.
// Without it a failing case would be shown with its other contents, which for some cases are texts
// of a megabyte or more.
void PrintTo(const Refused& r, std::ostream* os) {
    *os << r.what;
}

class TmxRefusal : public ::testing::TestWithParam<Refused> {};

TEST_P(TmxRefusal, NamesWhatIsWrong) {
    const TmxReading reading = ReadTmx(GetParam().text);
    // A refusal leaves the map unset as well as filling the error; a partly read map must not be
    // returned.
    EXPECT_FALSE(reading.map);
    EXPECT_NE(reading.error.find(GetParam().message), std::string::npos) << reading.error;
}

// A cell takes four bytes, so 28 bytes of base64 are 7 cells and 20 are 5. The base64 message can
// name the total, while the CSV one says only "more than", since reading stops at the seventh
// number. The markup cases repeat an item kTmxMostMarkup times, and the map tag itself takes the
// count over the limit. In the case of two layers, 1000 and 490 objects each fit but their sum of
// 1490 does not. 4294967296 is 2^32, the first value beyond 32 bits. "AAAA" is valid base64 for
// three zero bytes, but no zlib stream.
INSTANTIATE_TEST_SUITE_P(
    Cases, TmxRefusal,
    ::testing::Values(
        Refused{"not XML", "<map width=\"1\"", "not well-formed XML"},
        Refused{"another root", "<tileset/>", "not a Tiled map"},
        Refused{"an infinite map", "<map width=\"3\" height=\"2\" infinite=\"1\"/>",
                "the map is infinite"},
        Refused{"a map too large", "<map width=\"256\" height=\"2\"/>",
                "the map is 256 x 2 cells; a level has at most 255 x 255"},
        Refused{"no size", "<map height=\"2\"/>", "no valid width and height"},
        Refused{"an embedded tile set",
                "<map width=\"3\" height=\"2\"><tileset firstgid=\"1\" name=\"BG\"/></map>",
                "the tile set 'BG' is embedded in the map"},
        Refused{"too few cells", MapWithData("<data encoding=\"csv\">1,2,3</data>"),
                "layer 'background' holds 3 cells; the map has 6"},
        Refused{"a cell more than the map",
                MapWithData("<data encoding=\"csv\">1,2,3,4,5,6,7</data>"),
                "layer 'background' holds more than the 6 cells of the 3 x 2 map"},
        // Refused at the seventh number: the rest is not read.
        Refused{"a million cells more than the map",
                MapWithData("<data encoding=\"csv\">" + Repeated("0,", 1000000) + "</data>"),
                "layer 'background' holds more than the 6 cells of the 3 x 2 map"},
        Refused{"base64 of a cell more than the map",
                MapWithData("<data encoding=\"base64\">" +
                            Base64Encoded(std::vector<uint8_t>(28, 1)) + "</data>"),
                "layer 'background' holds 7 cells; the map has 6"},
        Refused{"base64 of fewer cells than the map",
                MapWithData("<data encoding=\"base64\">" +
                            Base64Encoded(std::vector<uint8_t>(20, 1)) + "</data>"),
                "layer 'background' holds 5 cells; the map has 6"},
        // Counted before the text is parsed.
        Refused{"more tags than a level's map holds",
                "<map width=\"1\" height=\"1\">" + Repeated("<a/>", kTmxMostMarkup) + "</map>",
                "the file holds more than 262144 tags and attributes"},
        Refused{"more attributes than a level's map holds",
                "<map width=\"1\" height=\"1\"" + Repeated(" a=\"\"", kTmxMostMarkup) + "/>",
                "the file holds more than 262144 tags and attributes"},
        Refused{"more objects in a layer than an actor list holds", Objects({kTmxMostObjects + 1}),
                "object layer 'actors' holds more than 1489 objects; an actor list holds at most "
                "1489 actors"},
        Refused{"more objects in the map's layers than an actor list holds",
                Objects({1000, kTmxMostObjects - 1000 + 1}),
                "the map's object layers hold more than 1489 objects; an actor list holds at most "
                "1489 actors"},
        Refused{"a word in the cells", MapWithData("<data encoding=\"csv\">1,2,x,4,5,6</data>"),
                "not a list of tile numbers"},
        Refused{"a gid beyond 32 bits",
                MapWithData("<data encoding=\"csv\">1,2,3,4,5,4294967296</data>"),
                "beyond 32 bits"},
        Refused{"a gid beyond 64 bits",
                MapWithData("<data encoding=\"csv\">1,2,3,4,5,99999999999999999999999</data>"),
                "beyond 32 bits"},
        Refused{"zstd", MapWithData("<data encoding=\"base64\" compression=\"zstd\">AAAA</data>"),
                "stored as base64 with zstd; save the map with CSV or base64"},
        Refused{"a character outside base64", MapWithData("<data encoding=\"base64\">AA*A</data>"),
                "layer 'background' holds data that is not base64"},
        Refused{"XML tiles", MapWithData("<data><tile gid=\"1\"/></data>"),
                "stored as XML elements"},
        Refused{"packed data that does not unpack",
                MapWithData("<data encoding=\"base64\" compression=\"zlib\">AAAA</data>"),
                "does not unpack to its cells"},
        Refused{"chunks", MapWithData("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\"/></data>"),
                "stored in chunks"},
        Refused{"a bad object coordinate",
                "<map width=\"1\" height=\"1\"><objectgroup name=\"actors\"><object id=\"4\" "
                "x=\"nan\"/>"
                "</objectgroup></map>",
                "object 4 has the x coordinate 'nan'"}));

}  // namespace
}  // namespace kelvarn
