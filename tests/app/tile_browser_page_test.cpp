// The tile browser page on its own: its keys round the three sets, the frame under the
// pointer and its redraws, and the set it opens on.
#include "app/tile_browser_page.h"

#include <gtest/gtest.h>

#include "platform/software_canvas.h"
#include "tests/app/viewer_fixture.h"

namespace kelvarn::viewertest {
namespace {

constexpr Key kVkT = KeyAfter(Key::A, 19);

class TileBrowserPageTest : public ViewerTest {
protected:
    TileBrowserPage page;
    Screen screen{std::make_shared<SoftwareCanvas>(640, 480), nullptr};
};

TEST_F(TileBrowserPageTest, OpensOnOneOfTheThreeSets) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {2, 2}, {7, 2}, {-1, 0}};
    for (const auto& [asked, set] : cases) {
        page.Open(asked);
        EXPECT_EQ(page.TileSet(), set) << "set " << asked;
    }
}

// Applied in order from the background set.
TEST_F(TileBrowserPageTest, KeysGoRoundTheSetsAndClose) {
    page.Open(0);
    struct Row {
        Key key;
        bool changed, close;
        int32_t set;
    };
    const Row rows[] = {
        {Key::PageUp, true, false, 2},   {Key::PageUp, true, false, 1},
        {Key::PageDown, true, false, 2}, {Key::PageDown, true, false, 0},
        {Key::Escape, true, true, 0},    {kVkT, true, true, 0},
        {Key::Return, false, false, 0},  {KeyAfter(Key::A, 11), false, false, 0},
    };
    for (const Row& row : rows) {
        const PageReply reply = page.Press(row.key);
        const std::string key = "key " + std::to_string(KeyCode(row.key));
        EXPECT_EQ(reply.changed, row.changed) << key;
        EXPECT_EQ(reply.close, row.close) << key;
        EXPECT_FALSE(reply.openLevel) << key;
        EXPECT_EQ(page.TileSet(), row.set) << key;
    }
}

// Frame 31 is the second of the grid's second row; a picture is asked for only when the
// frame under the pointer changes, and another set forgets it.
TEST_F(TileBrowserPageTest, TellsTheFrameUnderThePointerOnceItChanges) {
    WriteStandardArchive();
    SilentMessageBox quiet;
    const LoadedLevel level = LoadLevel(StreamSource(u"test.DAT"), u"ALPHA", nullptr, 0, quiet);
    page.Open(0);
    auto point = [&](int x, int y, bool inPicture = true) {
        return page.Point({PointerAt(x, y), x, y, inPicture}, screen, level);
    };
    EXPECT_TRUE(point(40 + 20 + 5, 20 + 20 + 5).changed);
    EXPECT_EQ(page.HoverTile(), 31);
    EXPECT_FALSE(point(40 + 20 + 19, 20 + 20 + 19).changed);  // the same frame
    EXPECT_TRUE(point(40 + 20 + 5, 20 + 20 + 5, false).changed);
    EXPECT_FALSE(page.HoverTile());
    EXPECT_FALSE(point(39, 20).changed);  // left of the grid: still none
    point(40 + 5, 20 + 5);
    EXPECT_EQ(page.HoverTile(), 0);
    page.Press(Key::PageDown);
    EXPECT_FALSE(page.HoverTile());
    page.Open(2);  // ALPHA's bonus set
    point(40 + 5, 20 + 5);
    EXPECT_EQ(page.HoverTile(), 0);
}

}  // namespace
}  // namespace kelvarn::viewertest
