// `kelvarn import-level` with a map of another size than its level: the planes take the
// map's size, cells both sizes hold keep their values, and a size beyond what a level or
// an entry holds is refused.
#include <gtest/gtest.h>

#include "tests/tools/import_level_fixture.h"
#include "tiled/tmx_reader.h"
#include "tiled/tmx_writer.h"

namespace kelvarn::tooltest {
namespace {

// The export's map of LEVEL1 made width x height cells: each layer's cells laid out
// again, new cells empty.
std::string Resized(const std::string& tmx, int width, int height) {
    TmxReading reading = ReadTmx(tmx);
    EXPECT_TRUE(reading.map) << reading.error;
    if (!reading.map) return {};
    TiledMap& map = *reading.map;
    for (TiledTileLayer& layer : map.layers) {
        std::vector<uint32_t> gids(static_cast<size_t>(width) * height, 0);
        for (int y = 0; y < std::min(height, map.height); ++y)
            for (int x = 0; x < std::min(width, map.width); ++x)
                gids[static_cast<size_t>(y) * width + x] = layer.gids[y * map.width + x];
        layer.gids = std::move(gids);
    }
    map.width = width;
    map.height = height;
    return TmxText(map);
}

TEST_F(ImportLevelTest, StoresAMapOfAnotherSizeAtThatSize) {
    Export();
    const QuarlMapPtr before = Level(archive_, "LEVEL1");  // 5 x 4
    ASSERT_TRUE(before);
    MapText map(Resized(Map("LEVEL1").Text(), 7, 3));
    map.SetCell("background", 6, 0, map.FirstGid("BG.tsx") + 2);
    const ToolRun run = ImportEdited(map);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "LEVEL1: 1 cell and 0 actors changed\n");
    const QuarlMapPtr after = Level(output_, "LEVEL1");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Width, 7);
    EXPECT_EQ(after->Height, 3);
    EXPECT_EQ(after->bgFlags, before->bgFlags);
    EXPECT_EQ(after->fgFlags, before->fgFlags);
    for (int p = 0; p < 2; ++p)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) {
                const uint16_t want =
                    x < 5 ? before->Planes[p][y * 5 + x] : (p == 0 && y == 0 && x == 6 ? 2 : 0);
                EXPECT_EQ(after->Planes[p][y * 7 + x], want) << p << " " << x << "," << y;
            }
    // The planes' entries hold exactly the new size.
    EXPECT_EQ(OpenDatEntry(TextFromBytes(output_), u"LEVEL1", 1)->Size(), 8 + 2 * 21);
    EXPECT_EQ(OpenDatEntry(TextFromBytes(output_), u"LEVEL1", 2)->Size(), 2 + 21);
}

TEST_F(ImportLevelTest, RefusesASizeBeyondALevelOrAnEntry) {
    Export();
    const struct {
        int width, height;
        std::string message;
    } cases[] = {
        {256, 2, "the map is 256 x 2 cells; a level has at most 255 x 255"},
        {200, 200,
         "the map's 200 x 200 cells make a background plane of 80008 bytes, more than the "
         "65,535 bytes an entry holds"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(
            WriteFileBytes(MapPath("LEVEL1"), Resized(Map("LEVEL1").Text(), c.width, c.height)));
        const ToolRun run = Import(MapPath("LEVEL1"));
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_NE(run.err.find(": " + c.message + "\n"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(output_));
        Export();
    }
    // The largest map of full rows that fits: 255 x 128 cells, 65,288 bytes.
    ASSERT_TRUE(WriteFileBytes(MapPath("LEVEL1"), Resized(Map("LEVEL1").Text(), 255, 128)));
    const ToolRun run = Import(MapPath("LEVEL1"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(OpenDatEntry(TextFromBytes(output_), u"LEVEL1", 1)->Size(), 8 + 2 * 255 * 128);
}

}  // namespace
}  // namespace kelvarn::tooltest
