// The viewer loop in the running headless viewer: the key table and its reading order,
// auto-repeat of the arrows, scroll limits for every zoom, the flag overlay, actors and
// the information box.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/software_canvas.h"
#include "tests/app/viewer_fixture.h"

namespace kelvarn::viewertest {
namespace {

using ViewerLoop = ViewerTest;

// Once round the three levels, back on ALPHA with hard-edged images, which the software
// canvas draws faster than smoothed ones; for the tests that scroll many turns.
std::vector<KeyTurn> RoundTheLevels() {
    return Taps(Key::PageDown, 3);
}

std::vector<std::pair<int, int>> Scrolls(const ViewerRun& run, int zoom = 1) {
    std::vector<std::pair<int, int>> out;
    for (const PixelImagePtr& p : run.Pictures()) out.push_back(ShownScroll(*p, zoom));
    return out;
}

// The repeat on the clock in the scripted loop: a scroll at the press (turn 1), 150 ms
// later (turn 5, after the idle waits of turns 2 to 4, 50 ms each), then 60 times a second
// (turns 7 and 9, at 167 and 184 ms: turns 6 and 8 draw the scroll and wait for the next
// repeat).
TEST_F(ViewerLoop, HeldArrowScrollsAtThePressThen150msLaterThenEvery16ms) {
    WriteStandardArchive();
    const ViewerRun run = Run(Repeat(Turn({Key::Right}), 10));
    // Each picture is drawn at the start of the turn after the one that scrolled.
    EXPECT_EQ(Scrolls(run),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(run.clock->sleeps, 6);     // turns 2, 3, 4, 6, 8 and 10 changed nothing
    EXPECT_EQ(run.clock->sleptMs, 200);  // 50 + 50 + 50 + 17 + 17 + 16
}

TEST_F(ViewerLoop, ArrowsTogetherScrollDiagonally) {
    WriteStandardArchive();
    const ViewerRun run =
        Run({Turn({Key::Right, Key::Down}), Turn({}), Turn({Key::Left, Key::Down})});
    EXPECT_EQ(Scrolls(run), (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {0, 2}}));
}

TEST_F(ViewerLoop, ArrowAtTheLimitRedrawsTheSamePicture) {
    WriteStandardArchive();
    const ViewerRun run = Run({Turn({Key::Left, Key::Up})});
    ASSERT_EQ(run.Pictures().size(), 2u);
    const PixelImage& a = *run.Pictures()[0];
    const PixelImage& b = *run.Pictures()[1];
    EXPECT_TRUE(std::equal(a.Data(), a.Data() + 640 * 480 * 4, b.Data()));
    EXPECT_EQ(viewer->View().ScrollX, 0);
    EXPECT_EQ(viewer->View().ScrollY, 0);
}

struct ZoomCase {
    Key key;
    int zoom, columns, rows;
    std::pair<int, int> limit;  // largest scroll on ALPHA (50 x 35)
};
void PrintTo(const ZoomCase& c, std::ostream* os) {
    *os << "zoom " << c.zoom;
}

class ViewerZoom : public ViewerTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ViewerZoom, ZoomKeySetsTheViewAndItsScrollLimits) {
    const ZoomCase& c = GetParam();
    WriteStandardArchive();
    // Held long enough to reach the largest scroll, 40 columns at zoom 4: a scroll at
    // the press, after 150 ms and then on every other turn.
    const ViewerRun run = Run(Then(Then(RoundTheLevels(), {Turn({}, {c.key})}),
                                   Repeat(Turn({Key::Right, Key::Down}), 90)));
    EXPECT_EQ(viewer->View().ZoomFactor, c.zoom);
    EXPECT_EQ(viewer->View().VisibleColumns, c.columns);
    EXPECT_EQ(viewer->View().VisibleRows, c.rows);
    EXPECT_EQ(std::make_pair(viewer->View().MaxScrollX, viewer->View().MaxScrollY), c.limit);
    EXPECT_EQ(ShownScroll(*run.Pictures().back(), c.zoom),
              std::make_pair(c.limit.first % 16, c.limit.second % 16));
    EXPECT_DOUBLE_EQ(viewer->GetScreen().VirtualScaleX(), 640.0 / (640 / c.zoom));
    EXPECT_DOUBLE_EQ(viewer->GetScreen().VirtualScaleY(), 480.0 / (480 / c.zoom));
}

INSTANTIATE_TEST_SUITE_P(Keys, ViewerZoom,
                         ::testing::Values(ZoomCase{Key::F5, 1, 40, 30, {10, 5}},
                                           ZoomCase{Key::F6, 2, 20, 15, {30, 20}},
                                           ZoomCase{Key::F7, 3, 13, 10, {37, 25}},
                                           ZoomCase{Key::F8, 4, 10, 7, {40, 28}}));

// 213 virtual pixels are 13 whole columns and a third of the 14th.
TEST_F(ViewerLoop, ZoomThreeShowsAPartOfTheFourteenthColumn) {
    WriteStandardArchive();
    const ViewerRun run = Run({Turn({}, {Key::F7})});
    const PixelImage& p = *run.Pictures().back();
    EXPECT_EQ(p.ReadPixel(624, 1), Colour(12));  // column 13 starts at 208 * 640 / 213 = 624.98
    EXPECT_EQ(p.ReadPixel(625, 1), Colour(13));
    EXPECT_EQ(p.ReadPixel(639, 1), Colour(13));
    EXPECT_EQ(p.ReadPixel(1, 479), Colour(9));  // the bottom half of row 9, the last
}

TEST_F(ViewerLoop, ZoomingOutPullsTheViewBackInsideTheMap) {
    WriteStandardArchive();
    const ViewerRun run = Run(Then(Then(Then(RoundTheLevels(), {Turn({}, {Key::F6})}),
                                        Repeat(Turn({Key::Right, Key::Down}), 40)),
                                   {Turn({}, {Key::F5})}));
    EXPECT_EQ(ShownScroll(*run.Pictures().back()), std::make_pair(10, 5));
}

// The arrows of one read move from where the scroll was, limited once the zoom keys of
// that read have set the limits: Left and Right together at the edge cancel out, and
// Right at zoom 1's limit with F6 goes one column past it.
TEST_F(ViewerLoop, TheArrowsOfOneReadAreLimitedAfterItsZoomKeys) {
    struct Case {
        const char* what;
        std::vector<KeyTurn> turns;
        int32_t scrollX;
        int zoom;
    };
    const Case cases[] = {
        {"Left and Right at column 0", {Turn({Key::Left, Key::Right})}, 0, 1},
        {"Right at the limit with F6",
         Then(Then(Repeat(Turn({Key::Right}), 24), {Turn({})}), {Turn({Key::Right}, {Key::F6})}),
         11, 2},
    };
    for (const Case& c : cases) {
        WriteStandardArchive();
        Run(c.turns);
        EXPECT_EQ(viewer->View().ScrollX, c.scrollX) << c.what;
        EXPECT_EQ(viewer->View().ZoomFactor, c.zoom) << c.what;
    }
}

// ScrollTo and SetZoom, as kelvarn view calls them: the scroll never leaves the limits
// of the zoom and the map (ALPHA, 50 x 35).
TEST_F(ViewerLoop, ScrollToAndSetZoomKeepTheScrollWithinTheLimits) {
    WriteStandardArchive();
    ViewerContext context;
    context.log = std::make_shared<ViewerLog>();
    context.log->SetEnabled(false);
    context.messageBox = std::make_shared<SilentMessageBox>();
    Viewer shown(context);
    shown.ReadLevelList(u"test.DAT");
    shown.SelectLevel(0);
    shown.AttachScreen(std::make_shared<SoftwareCanvas>(640, 480), nullptr);
    shown.SetZoom(2);
    struct Case {
        int32_t x, y;
        std::pair<int32_t, int32_t> scroll;
    };
    const Case cases[] = {
        {7, 3, {7, 3}}, {1000, -5, {30, 0}}, {INT32_MIN, INT32_MAX, {0, 20}}, {30, 20, {30, 20}}};
    for (const Case& c : cases) {
        shown.ScrollTo(c.x, c.y);
        EXPECT_EQ(std::make_pair(shown.View().ScrollX, shown.View().ScrollY), c.scroll)
            << c.x << "," << c.y;
    }
    shown.SetZoom(1);
    EXPECT_EQ(std::make_pair(shown.View().ScrollX, shown.View().ScrollY), std::make_pair(10, 5));
}

// Cell (2, 1) holds 5 * 512 + 5: tile 5, flag value 5; cell (3, 1) holds 7.
TEST_F(ViewerLoop, TabShowsTheFlagValueOfEveryFlaggedCell) {
    WriteStandardArchive();
    WriteDigits();
    const ViewerRun run = Run({Turn({}, {Key::Tab}), Turn({}, {Key::Tab})});
    ASSERT_EQ(run.Pictures().size(), 3u);
    const PixelImage& off = *run.Pictures()[0];
    const PixelImage& on = *run.Pictures()[1];
    EXPECT_EQ(off.ReadPixel(34, 18), Colour(5));
    EXPECT_EQ(off.ReadPixel(34, 26), Colour(0));
    EXPECT_EQ(on.ReadPixel(34, 18), DigitRgb(0));
    EXPECT_EQ(on.ReadPixel(45, 21), DigitRgb(0));
    EXPECT_EQ(on.ReadPixel(34, 26), DigitRgb(0));
    EXPECT_EQ(on.ReadPixel(45, 29), DigitRgb(5));
    // Cells below 512 get no digits.
    EXPECT_EQ(on.ReadPixel(50, 18), Colour(7));
    EXPECT_EQ(on.ReadPixel(1, 1), Colour(0));
    const PixelImage& offAgain = *run.Pictures()[2];
    EXPECT_TRUE(std::equal(off.Data(), off.Data() + 640 * 480 * 4, offAgain.Data()));
}

TEST_F(ViewerLoop, DrawsTilesActorsAndTheNamesOfMissingSprites) {
    WriteStandardArchive();
    const ViewerRun run = Run({});
    const PixelImage& p = *run.Pictures().back();
    // Foreground cell 200 (tile 72) and bonus cell 5: their right halves over the tiles.
    EXPECT_EQ(p.ReadPixel(4 * 16 + 12, 2), Colour(14));
    EXPECT_EQ(p.ReadPixel(4 * 16 + 3, 2), Colour(4));
    EXPECT_EQ(p.ReadPixel(5 * 16 + 12, 2), Colour(14));
    // HERO at (96, 32) and (128, 32), hot spot (3, 1).
    for (int x : {96, 128}) {
        EXPECT_EQ(p.ReadPixel(x - 3, 31), Colour(12));
        EXPECT_EQ(p.ReadPixel(x + 4, 32), Colour(12));
        EXPECT_NE(p.ReadPixel(x + 5, 32), Colour(12));
    }
    // NOSUCH has no sprite entry: its name in white from (160, 64).
    int white = 0;
    for (int y = 64; y < 80; ++y)
        for (int x = 160; x < 220; ++x) white += p.ReadPixel(x, y) == kWhite;
    EXPECT_GT(white, 20);
    EXPECT_NE(p.ReadPixel(159, 64), kWhite);
}

TEST_F(ViewerLoop, F1ShowsTheMapSizeAndTileSetsAndSwallowsTheKeysOfItsTurn) {
    WriteStandardArchive();
    const ViewerRun run = Run({Turn({}, {Key::F1, Key::F8, Key::Tab, Key::Escape}), Turn({})});
    ASSERT_EQ(run.dialogs->messages.size(), 1u);
    const auto& box = run.dialogs->messages[0];
    EXPECT_EQ(box.caption, u"Kelvarn Level Viewer v1.0 - test.DAT");
    EXPECT_EQ(box.text, u"Map size:\t\t50 x 35\n\nBG - FG - BONUS");
    EXPECT_FALSE(box.error);
    // F8, Tab and Esc of that turn did nothing: the run ended by the script's close.
    EXPECT_EQ(viewer->View().ZoomFactor, 1);
    EXPECT_FALSE(viewer->View().ShowFlags);
    EXPECT_EQ(run.keyboard->TurnsPolled(), 3);
    EXPECT_EQ(run.window->PresentedCount(), 2);  // redrawn after the box
}

// Right is read before F1: it scrolls on turn 1, not on turn 2 (its repeat delay), and
// the box resets the repeat counters, so turn 3 counts as a first press again.
TEST_F(ViewerLoop, F1ResetsTheKeyRepeat) {
    WriteStandardArchive();
    Run({Turn({Key::Right}), Turn({Key::Right}, {Key::F1}), Turn({Key::Right})});
    EXPECT_EQ(viewer->View().ScrollX, 2);
}

TEST_F(ViewerLoop, ReadsTheKeyTableInOrderAndEscOnlyWithoutACloseRequest) {
    WriteStandardArchive();
    ViewerRun run;
    auto keyboard = std::make_shared<HookedKeyboard>(
        std::vector<KeyTurn>{Turn({}), Turn({}, {Key::Escape}, true)});
    run.keyboard = keyboard;
    run = RunWith(std::move(run), {"kelvarn-viewer", "test.DAT"});
    const std::vector<std::string> table = {"down 37", "down 39", "down 38", "down 40", "down 33",
                                            "down 34", "hit 112", "hit 116", "hit 117", "hit 118",
                                            "hit 119", "hit 9",   "close"};
    ASSERT_EQ(keyboard->queries.size(), 2u);
    std::vector<std::string> first = table;
    first.push_back("hit 27");
    EXPECT_EQ(keyboard->queries[0], first);
    EXPECT_EQ(keyboard->queries[1], table);
}

}  // namespace
}  // namespace kelvarn::viewertest
