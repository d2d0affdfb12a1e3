// The level list page on its own: its keys and their replies, the selection's bounds, the
// wheel and a click on a line, and the lines it reads when it opens.
#include "app/level_list_page.h"

#include <gtest/gtest.h>

#include "platform/software_canvas.h"
#include "tests/app/viewer_fixture.h"

namespace kelvarn::viewertest {
namespace {

constexpr Key kVkL = KeyAfter(Key::A, 11);

class LevelListPageTest : public ViewerTest {
protected:
    // The list of the standard archive's three levels, BETA selected.
    void OpenOnBeta() {
        WriteStandardArchive();
        page.Open(u"test.DAT",
                  ReadDatDirectory(StreamSource(u"test.DAT"), TypeCode(DatType::MapInfo)), 1);
    }
    LevelListPage page;
    Screen screen{std::make_shared<SoftwareCanvas>(640, 480), nullptr};
};

// Applied in order from BETA (1 of 0 .. 2).
TEST_F(LevelListPageTest, KeysMoveTheSelectionWithinTheListAndSayWhatToDo) {
    OpenOnBeta();
    struct Row {
        Key key;
        bool changed, close;
        std::optional<int32_t> openLevel;
        int32_t selection;
    };
    const Row rows[] = {
        {Key::Up, true, false, std::nullopt, 0},     {Key::Up, true, false, std::nullopt, 0},
        {Key::Down, true, false, std::nullopt, 1},   {Key::Down, true, false, std::nullopt, 2},
        {Key::Down, true, false, std::nullopt, 2},   {Key::Return, true, true, 2, 2},
        {Key::Escape, true, true, std::nullopt, 2},  {kVkL, true, true, std::nullopt, 2},
        {Key::Right, false, false, std::nullopt, 2}, {Key::PageDown, false, false, std::nullopt, 2},
    };
    for (const Row& row : rows) {
        const PageReply reply = page.Press(row.key);
        const std::string key = "key " + std::to_string(KeyCode(row.key));
        EXPECT_EQ(reply.changed, row.changed) << key;
        EXPECT_EQ(reply.close, row.close) << key;
        EXPECT_EQ(reply.openLevel, row.openLevel) << key;
        EXPECT_EQ(page.Selection(), row.selection) << key;
    }
}

TEST_F(LevelListPageTest, TheWheelMovesTheSelectionAndAClickOnALineOpensIt) {
    OpenOnBeta();
    const int lineHeight = BuiltinFont()->Height() + 2;
    const int firstY = 16 + 4 + 2 * lineHeight;
    const LoadedLevel level;
    auto point = [&](const PointerState& state) {
        return page.Point({state, state.x, state.y, state.inside}, screen, level);
    };
    PageReply reply = point(PointerAt(0, 0, false, 0, 5));  // up beyond the first
    EXPECT_TRUE(reply.changed);
    EXPECT_EQ(page.Selection(), 0);
    reply = point(PointerAt(0, 0, false, 0, -1));
    EXPECT_EQ(page.Selection(), 1);
    // A press left of the box, below the last line and outside the picture: nothing.
    for (const PointerState& miss :
         {PointerAt(79, firstY + 1, false, 1), PointerAt(200, firstY + 3 * lineHeight, false, 1),
          PointerState{}}) {
        reply = point(miss);
        EXPECT_FALSE(reply.changed);
        EXPECT_FALSE(reply.openLevel);
    }
    reply = point(PointerAt(200, firstY + 2 * lineHeight + 1, false, 1));
    EXPECT_TRUE(reply.close);
    EXPECT_EQ(reply.openLevel, 2);
}

}  // namespace
}  // namespace kelvarn::viewertest
