// The viewer's inspection tools, headless: dragging the map by whole tiles within the
// scroll limits, wheel zoom, the cursor information and its redraws, clicks that hold a
// cell, the level list and the tile browser (F12: viewer_screenshot_test_posix.cpp).
#include <cstdlib>
#include <cstring>

#include "app/cell_info_text.h"
#include "tests/app/viewer_fixture.h"

namespace kelvarn::viewertest {
namespace {

constexpr Key kVkI = KeyAfter(Key::A, 8), kVkL = KeyAfter(Key::A, 11), kVkT = KeyAfter(Key::A, 19);

class ViewerInspection : public ViewerTest {
protected:
    ViewerRun RunPointer(std::vector<KeyTurn> turns, std::vector<PointerState> pointer) {
        ViewerRun run;
        run.keyboard = std::make_shared<ScriptedKeyboard>(std::move(turns), std::move(pointer));
        return RunWith(std::move(run), {"kelvarn-viewer", "test.DAT"});
    }
};

struct DragCase {
    const char* name;
    Key zoomKey;  // F5-F8
    int dx, dy;   // picture pixels the pointer moves with the button down
    int32_t scrollX, scrollY;
};

class ViewerDrag : public ViewerInspection, public ::testing::WithParamInterface<DragCase> {};

// ALPHA is 50 x 35: scroll limits 10, 5 at zoom 1 and 37, 25 at zoom 3.
TEST_P(ViewerDrag, MovesTheMapByWholeTilesWithinTheLimits) {
    const DragCase& c = GetParam();
    WriteStandardArchive();
    const int x = 320, y = 240;
    const ViewerRun run =
        RunPointer({Turn({}, {c.zoomKey}), Turn({}), Turn({}), Turn({})},
                   {PointerAt(x, y), PointerAt(x, y, true, 1), PointerAt(x + c.dx, y + c.dy, true),
                    PointerAt(x + c.dx, y + c.dy, false)});
    EXPECT_EQ(viewer->View().ScrollX, c.scrollX);
    EXPECT_EQ(viewer->View().ScrollY, c.scrollY);
    const int z = viewer->View().ZoomFactor;
    EXPECT_EQ(ShownScroll(*run.window->LastPicture(), z),
              std::make_pair(c.scrollX % 16, c.scrollY % 16));
    EXPECT_FALSE(viewer->Inspection().held);  // a drag is no click
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewerDrag,
    ::testing::Values(DragCase{"OneTileLeftScrollsOneColumnRight", Key::F5, -16, 0, 1, 0},
                      DragCase{"LessThanATileDoesNothing", Key::F5, -15, 0, 0, 0},
                      DragCase{"WholeTilesOnly", Key::F5, -47, 0, 2, 0},
                      DragCase{"RightStopsAtColumnZero", Key::F5, 100, 0, 0, 0},
                      DragCase{"OutsideTheWindowStopsAtTheLimit", Key::F5, -640, 0, 10, 0},
                      DragCase{"UpScrollsDown", Key::F5, 0, -32, 0, 2},
                      DragCase{"DownLimit", Key::F5, -20, -200, 1, 5},
                      DragCase{"ZoomThreeTakesThreeTimesTheDistance", Key::F7, -48, 0, 1, 0},
                      DragCase{"ZoomThreeLessThanATile", Key::F7, -47, -47, 0, 0},
                      DragCase{"ZoomThreeBothWays", Key::F7, -96, -96, 2, 2}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// A wheel step in the read that ends a drag zooms after it, about the pointer: the drag
// is measured at the zoom it was made in. While the button stays held, the drag goes on
// from where the zoom changed, at the new zoom, so the map does not jump back.
TEST_F(ViewerInspection, AWheelStepDuringADragZoomsAfterWhatTheDragMoved) {
    struct Case {
        const char* what;
        std::vector<PointerState> pointer;  // after the press at (400, 240) at zoom 2
        int32_t scrollX;
    };
    const Case cases[] = {
        // 80 pixels at zoom 2: two columns (at zoom 3 it would be one); then the wheel
        // about x 320, cell 2 + 10, at zoom 3 six columns in: scroll 6.
        {"with the release", {PointerAt(320, 240, false, 0, 1)}, 6},
        // 32 pixels at zoom 2: one column; the wheel about x 368, cell 1 + 11, at zoom 3
        // seven columns in: scroll 5; then 48 pixels at zoom 3: one more.
        {"while held",
         {PointerAt(368, 240, true), PointerAt(368, 240, true, 0, 1), PointerAt(320, 240, true),
          PointerAt(320, 240, false)},
         6},
    };
    for (const Case& c : cases) {
        WriteStandardArchive();
        std::vector<PointerState> pointer{PointerAt(400, 240), PointerAt(400, 240, true, 1)};
        pointer.insert(pointer.end(), c.pointer.begin(), c.pointer.end());
        std::vector<KeyTurn> turns{Turn({}, {Key::F6})};
        const std::vector<KeyTurn> more = Repeat(Turn({}), static_cast<int>(pointer.size()) - 1);
        turns.insert(turns.end(), more.begin(), more.end());
        RunPointer(turns, pointer);
        EXPECT_EQ(viewer->View().ZoomFactor, 3) << c.what;
        EXPECT_EQ(viewer->View().ScrollX, c.scrollX) << c.what;
    }
}

struct WheelCase {
    const char* name;
    std::vector<int> steps;  // wheel steps per turn
    int zoom;
};

class ViewerWheel : public ViewerInspection, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(ViewerWheel, ZoomsWithinOneToFour) {
    WriteStandardArchive();
    std::vector<PointerState> pointer;
    for (int step : GetParam().steps) pointer.push_back(PointerAt(100, 100, false, 0, step));
    RunPointer(Repeat(Turn({}), static_cast<int>(pointer.size())), pointer);
    const int z = GetParam().zoom;
    EXPECT_EQ(viewer->View().ZoomFactor, z);
    EXPECT_EQ(viewer->View().VisibleColumns, 640 / (16 * z));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewerWheel,
    ::testing::Values(WheelCase{"UpZoomsIn", {1}, 2}, WheelCase{"StopsAtFour", {1, 1, 1, 1}, 4},
                      WheelCase{"DownStopsAtOne", {-1}, 1}, WheelCase{"TwoStepsAtOnce", {2}, 3},
                      WheelCase{"InThenOut", {3, -1}, 3}),
    [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

// The wheel zooms about the pointer: the cell under picture pixel (px, py) at zoom z,
// (sx + px div 16z, sy + py div 16z), is under it at zoom z' too, the scroll becoming
// (cx - px div 16z', cy - py div 16z') within the limits of z'. ALPHA is 50 x 35: scroll
// limits 10, 5 at zoom 1; 30, 20 at zoom 2; 40, 28 at zoom 4.
struct AboutCase {
    const char* name;
    std::vector<KeyTurn> before;  // the zoom and scroll before the wheel
    int px, py, wheel;
    int zoom;
    int32_t scrollX, scrollY;
};
void PrintTo(const AboutCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewerWheelAbout : public ViewerInspection,
                         public ::testing::WithParamInterface<AboutCase> {};

TEST_P(ViewerWheelAbout, KeepsTheCellUnderThePointer) {
    const AboutCase& c = GetParam();
    WriteStandardArchive();
    std::vector<PointerState> pointer(c.before.size(), PointerAt(c.px, c.py));
    pointer.push_back(PointerAt(c.px, c.py, false, 0, c.wheel));
    const ViewerRun run = RunPointer(Then(c.before, {Turn({})}), pointer);
    EXPECT_EQ(viewer->View().ZoomFactor, c.zoom);
    EXPECT_EQ(viewer->View().ScrollX, c.scrollX);
    EXPECT_EQ(viewer->View().ScrollY, c.scrollY);
    EXPECT_EQ(ShownScroll(*run.window->LastPicture(), c.zoom),
              std::make_pair(c.scrollX % 16, c.scrollY % 16));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewerWheelAbout,
    ::testing::Values(
        // Cell (6, 6) under (100, 100): at zoom 2 it is 3 cells in.
        AboutCase{"InAtTheMiddle", {}, 100, 100, 1, 2, 3, 3},
        AboutCase{"InAtTheTopLeft", {}, 0, 0, 3, 4, 0, 0},
        // Cell (39, 29) under (639, 479).
        AboutCase{"InAtTheBottomRight", {}, 639, 479, 1, 2, 20, 15},
        AboutCase{"TwoStepsAtTheBottomRight", {}, 639, 479, 3, 4, 30, 22},
        // Cell (2 + 9, 1 + 7) at zoom 4 under (600, 470): at zoom 1 it would need scroll
        // (11 - 37, 8 - 29), held at 0, 0.
        AboutCase{"OutHeldAtTheLimit",
                  Then({Turn({}, {Key::F8})}, Then(Taps(Key::Right, 2), Taps(Key::Down, 1))), 600,
                  470, -3, 1, 0, 0},
        // Cell (30 + 9, 20 + 7) at zoom 4 under (600, 470): at zoom 2 (39 - 18, 27 - 14).
        AboutCase{"OutFromFarIn",
                  Then(Then({Turn({}, {Key::F8})}, Taps(Key::Right, 30)), Taps(Key::Down, 20)), 600,
                  470, -2, 2, 21, 13},
        // Cell (40 + 9, 28 + 7) under (639, 479) at zoom 4 lies past the zoom 1 limits.
        AboutCase{"OutAtTheFarCorner",
                  Then(Then({Turn({}, {Key::F8})}, Taps(Key::Right, 45)), Taps(Key::Down, 35)), 639,
                  479, -3, 1, 10, 5},
        AboutCase{"NoStepPastFourKeepsTheScroll", Then({Turn({}, {Key::F8})}, Taps(Key::Right, 3)),
                  300, 300, 1, 4, 3, 0}),
    [](const ::testing::TestParamInfo<AboutCase>& info) { return std::string(info.param.name); });

// With the information off, a pointer sweeping the window draws nothing new, and the
// pictures are those of a run without it.
TEST_F(ViewerInspection, PointerWithoutInformationChangesNothing) {
    WriteStandardArchive();
    const std::vector<KeyTurn> turns = {Turn({Key::Right}), Turn({}), Turn({}), Turn({})};
    const ViewerRun plain = Run(turns);
    const std::vector<PixelImagePtr> expected = plain.Pictures();
    const ViewerRun swept = RunPointer(
        turns, {PointerAt(0, 0), PointerAt(100, 50), PointerAt(300, 200), PointerAt(639, 479)});
    ASSERT_EQ(swept.Pictures().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::memcmp(swept.Pictures()[i]->Data(), expected[i]->Data(), 640 * 480 * 4), 0);
}

// With the information on, a picture is drawn when the cell under the pointer changes,
// and not while it stays in one cell.
TEST_F(ViewerInspection, InformationRedrawsOncePerCellChange) {
    WriteStandardArchive();
    const ViewerRun run =
        RunPointer(Then({Turn({}, {kVkI})}, Repeat(Turn({}), 6)),
                   {PointerAt(1, 1), PointerAt(2, 2), PointerAt(9, 9), PointerAt(15, 15),
                    PointerAt(17, 1), PointerAt(20, 3), PointerAt(40, 3)});
    // The first picture, the one after I, then cells (1, 0) and (2, 0).
    EXPECT_EQ(run.window->PresentedCount(), 4);
    ASSERT_TRUE(viewer->Inspection().hover);
    EXPECT_EQ(*viewer->Inspection().hover, (CellPosition{2, 0}));
    // The outline of cell (2, 0) in the last picture, the map inside it.
    const PixelImage& last = *run.window->LastPicture();
    EXPECT_EQ(last.ReadPixel(32, 0), 0xFFFFFF00u);
    EXPECT_EQ(last.ReadPixel(47, 8), 0xFFFFFF00u);
    EXPECT_EQ(last.ReadPixel(36, 4), Colour(2));
}

TEST_F(ViewerInspection, StatusLineTellsWhatInspectSays) {
    WriteStandardArchive();
    RunPointer({Turn({}, {kVkI})}, {PointerAt(2 * 16 + 5, 16 + 5)});
    ASSERT_TRUE(viewer->Inspection().hover);
    const auto cell = InspectCell(viewer->Level(), 2, 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(CellInfoText(*cell), u"Cell 2,1  bg 5  flag 5  fg -");
    const auto actors = InspectCell(viewer->Level(), 6, 1);
    ASSERT_TRUE(actors);
    EXPECT_EQ(CellInfoText(*actors), u"Cell 6,1  bg 22  flag 0  fg -  actors: 1 HERO");
    const auto fg = InspectCell(viewer->Level(), 4, 0);
    EXPECT_EQ(CellInfoText(*fg), u"Cell 4,0  bg 4  flag 0  fg foreground 72");
}

// A click holds the cell's information while the pointer goes elsewhere; the next click
// lets it go.
TEST_F(ViewerInspection, ClickHoldsTheCellUntilTheNextClick) {
    WriteStandardArchive();
    const int x = 5 * 16 + 3, y = 3 * 16 + 3;
    ViewerRun run;
    auto keyboard = std::make_shared<ScriptedKeyboard>(
        std::vector<KeyTurn>{Turn({}, {kVkI}), Turn({}), Turn({}), Turn({})},
        std::vector<PointerState>{PointerAt(x, y), PointerAt(x, y, false, 1), PointerAt(300, 300),
                                  PointerAt(300, 300, false, 1)});
    run.keyboard = keyboard;
    RunWith(std::move(run), {"kelvarn-viewer", "test.DAT"});
    EXPECT_FALSE(viewer->Inspection().held);
    // The same run cut after the move: held there.
    ViewerRun cut;
    cut.keyboard = std::make_shared<ScriptedKeyboard>(
        std::vector<KeyTurn>{Turn({}, {kVkI}), Turn({}), Turn({})},
        std::vector<PointerState>{PointerAt(x, y), PointerAt(x, y, false, 1), PointerAt(300, 300)});
    RunWith(std::move(cut), {"kelvarn-viewer", "test.DAT"});
    ASSERT_TRUE(viewer->Inspection().held);
    EXPECT_EQ(*viewer->Inspection().held, (CellPosition{5, 3}));
}

// Press, release and a move on, all within one read: a click where the button went down
// and up, not a drag to where the pointer is now. A drag likewise ends at its release.
TEST_F(ViewerInspection, TheReleaseEndsTheDragWhereTheButtonWentUp) {
    WriteStandardArchive();
    const int x = 5 * 16 + 3, y = 3 * 16 + 3;
    auto clickThenMove = [](int pressX, int pressY, int releaseX, int releaseY) {
        PointerState p = PointerAt(20, 20, false, 1);  // the pointer now: up and left of the press
        p.pressX = pressX;
        p.pressY = pressY;
        p.leftReleases = 1;
        p.releaseX = releaseX;
        p.releaseY = releaseY;
        return p;
    };
    RunPointer({Turn({}, {kVkI}), Turn({}), Turn({})},
               {PointerAt(x, y), clickThenMove(x, y, x, y)});
    EXPECT_EQ(viewer->View().ScrollX, 0);
    EXPECT_EQ(viewer->View().ScrollY, 0);
    ASSERT_TRUE(viewer->Inspection().held);
    EXPECT_EQ(*viewer->Inspection().held, (CellPosition{5, 3}));

    RunPointer({Turn({}), Turn({}), Turn({})}, {PointerAt(x, y), clickThenMove(x, y, x - 33, y)});
    EXPECT_EQ(viewer->View().ScrollX, 2);
    EXPECT_EQ(viewer->View().ScrollY, 0);
}

// Opening a level from the list logs exactly what Page Down logs.
TEST_F(ViewerInspection, LevelListOpensALevelAsASwitchDoes) {
    WriteStandardArchive();
    Run(Taps(Key::PageDown, 1));
    const std::vector<std::string> switched = LogLines();
    Run({Turn({}, {kVkL}), Turn({}, {Key::Down}), Turn({}, {Key::Return})});
    const std::vector<std::string> listed = LogLines();
    ASSERT_GE(switched.size(), 19u);
    ASSERT_GE(listed.size(), 19u);
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 19),
              std::vector<std::string>(switched.begin(), switched.begin() + 19));
    EXPECT_EQ(viewer->CurrentLevel(), 1);
    EXPECT_EQ(viewer->OpenPage(), InspectionPage::Map);
}

// Esc closes the list without ending the viewer; the keys then act on the map again.
TEST_F(ViewerInspection, EscClosesTheListOnly) {
    WriteStandardArchive();
    const ViewerRun run =
        Run({Turn({}, {kVkL}), Turn({Key::Right}, {Key::Escape}), Turn({}), Turn({Key::Right})});
    EXPECT_EQ(run.keyboard->TurnsPolled(), 5);  // four turns and the script's end
    EXPECT_EQ(viewer->View().ScrollX, 1);       // Right while the list was open did nothing
    EXPECT_EQ(viewer->CurrentLevel(), 0);
    EXPECT_EQ(viewer->OpenPage(), InspectionPage::Map);
}

TEST_F(ViewerInspection, WheelAndClickInTheList) {
    WriteStandardArchive();
    const int lineHeight = BuiltinFont()->Height() + 2;
    const int firstY = 16 + 4 + 2 * lineHeight;
    RunPointer({Turn({}, {kVkL}), Turn({}), Turn({})},
               {PointerAt(0, 0), PointerAt(0, 0, false, 0, -1),
                PointerAt(200, firstY + 2 * lineHeight + 1, false, 1)});
    EXPECT_EQ(viewer->CurrentLevel(), 2);
    EXPECT_EQ(viewer->OpenPage(), InspectionPage::Map);
    const std::vector<std::string> lines = LinesAfterDirectory();
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[6], "loading level file GAMMA... done");
}

TEST_F(ViewerInspection, TileBrowserShowsTheSetsAndTheFrameUnderThePointer) {
    WriteStandardArchive();
    const ViewerRun run = RunPointer({Turn({}, {kVkT}), Turn({}), Turn({}, {Key::PageDown}),
                                      Turn({}, {Key::Escape}), Turn({Key::Right})},
                                     {PointerAt(0, 0), PointerAt(40 + 20 + 5, 20 + 20 + 5),
                                      PointerAt(0, 0), PointerAt(0, 0), PointerAt(0, 0)});
    // Turn 2's picture: the background set, frame 18 (colours 2 over 1) at column 18.
    const PixelImage& browser = *run.Pictures()[2];
    EXPECT_EQ(browser.ReadPixel(40 + 18 * 20 + 4, 20 + 4), Colour(2));
    EXPECT_EQ(browser.ReadPixel(40 + 18 * 20 + 4, 20 + 12), Colour(1));
    EXPECT_EQ(run.keyboard->TurnsPolled(), 6);
    EXPECT_EQ(viewer->TileBrowser().TileSet(), 1);
    EXPECT_EQ(viewer->OpenPage(), InspectionPage::Map);
    EXPECT_EQ(viewer->View().ScrollX, 1);
}

TEST_F(ViewerInspection, TileBrowserTellsTheFrameUnderThePointer) {
    WriteStandardArchive();
    RunPointer({Turn({}, {kVkT}), Turn({})},
               {PointerAt(0, 0), PointerAt(40 + 20 + 5, 20 + 20 + 5)});
    ASSERT_TRUE(viewer->TileBrowser().HoverTile());
    EXPECT_EQ(*viewer->TileBrowser().HoverTile(), 31);
}

}  // namespace
}  // namespace kelvarn::viewertest
