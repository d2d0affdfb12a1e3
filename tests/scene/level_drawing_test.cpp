// Tests of the level drawing: which frames of which image land where, over a recording
// canvas.
#include "scene/level_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

#include "scene/virtual_canvas.h"
#include "tests/scene/recording_canvas.h"

namespace kelvarn {
namespace {

using testing::CanvasCall;
using testing::RecordingCanvas;

// A tile sheet of 16 x 16 frames, 20 to a row of 320 pixels. The row count is rounded up so that a
// partly filled last row still has pixels: 140 frames give 159 / 20 = 7 rows, a sheet 112 high.
ImagePtr TileImage(int frames) {
    return CreateImage(CreatePixelImage(320, (frames + 19) / 20 * 16), 16, 16, 0, frames, 0);
}

// Both planes get one zero per cell, stored row by row: the cell at column x, row y is entry y *
// width + x. Zero draws background tile 0 but nothing in the foreground, so a test fills in only
// the plane it is about.
QuarlMapPtr Map(uint8_t width, uint8_t height) {
    auto map = std::make_shared<TQuarlMap>();
    map->Width = width;
    map->Height = height;
    map->Planes[0].assign(size_t{width} * height, 0);
    map->Planes[1].assign(size_t{width} * height, 0);
    return map;
}

// One recorded image draw. The image is compared by address and not owned, so the level or view
// must still hold it when the expected list is built. Positions are window pixels, after the
// virtual scaling, and are compared exactly.
struct Blit {
    const Image* image;
    int frame;
    float x, y;
    bool operator==(const Blit&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Blit& b) {
    return out << "{" << b.image << " frame " << b.frame << " at " << b.x << "," << b.y << "}";
}

class LevelDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen draws into this same canvas, so the tests read here what the drawing did.
        // Window and virtual resolution are equal, which makes the scale 1 until a test sets
        // another resolution.
        canvas = std::make_shared<RecordingCanvas>(640, 480);
        screen = VirtualCanvas(canvas);
        screen.SetVirtualResolution(640, 480);
        // More than 512 frames on purpose: cell 519 must draw tile 7, and if the flag bits were
        // left in, frame 519 would exist and show up as a wrong draw instead of vanishing.
        level.bgTiles = TileImage(520);
        level.fgTiles = TileImage(140);
        // Bonus frames go past 127, so the switch to the foreground set at cell 128 is decided by
        // the cell value and not by the bonus set running out of frames.
        level.bonusTiles = TileImage(140);
        view.flagDigits = CreateImage(CreatePixelImage(128, 8), 8, 8, 0, 16, 0);
    }
    // The image draws in recorded order, without the texts. A null argument selects every image,
    // so passing a tile set that a test has removed does not give an empty list.
    std::vector<Blit> Blits(const ImagePtr& only = nullptr) const {
        std::vector<Blit> out;
        for (const CanvasCall& c : canvas->Of(CanvasCall::Image))
            if (!only || c.image == only.get()) out.push_back({c.image, c.frame, c.x, c.y});
        return out;
    }
    std::shared_ptr<RecordingCanvas> canvas;
    VirtualCanvas screen;
    LoadedLevel level;
    LevelView view;
};

TEST_F(LevelDrawing, CellsRowByRowBackgroundThenForeground) {
    level.map = Map(2, 2);
    // A background cell is flag value * 512 + tile: 5 * 512 + 5 is tile 5 with flag value 5, while
    // 1 and 511 have flag value 0 and get no digits.
    level.map->Planes[0] = {5 * 512 + 5, 1, 511, 519};
    // From 128 on, the foreground set is used at frame cell - 128 (200 gives 72, 128 gives 0); 1
    // to 127 take the bonus frame of the same number, and 0 draws nothing.
    level.map->Planes[1] = {200, 0, 5, 128};
    view.showFlags = true;
    DrawLevelContents(screen, level, view);
    const Image* bg = level.bgTiles.get();
    const Image* fg = level.fgTiles.get();
    const Image* bonus = level.bonusTiles.get();
    const Image* digits = view.flagDigits.get();
    const std::vector<Blit> expected = {
        {bg, 5, 0, 0},
        {fg, 72, 0, 0},
        {bg, 1, 16, 0},
        {bg, 511, 0, 16},
        {bonus, 5, 0, 16},
        {bg, 7, 16, 16},
        {fg, 0, 16, 16},
        // The overlay after all cells: flag value 5 as the digits 0 0 / 0 5; 519 is
        // tile 7 with flag value 1.
        {digits, 0, 0, 0},
        {digits, 0, 8, 0},
        {digits, 0, 0, 8},
        {digits, 5, 8, 8},
        {digits, 0, 16, 16},
        {digits, 0, 24, 16},
        {digits, 0, 16, 24},
        {digits, 1, 24, 24},
    };
    EXPECT_EQ(Blits(), expected);
}

// An empty frame means that the set must not be drawn from at all, which differs from frame 0, the
// result for cell 128.
struct ForegroundCase {
    uint16_t cell;
    bool fgPresent, bonusPresent;
    std::optional<int> fgFrame, bonusFrame;
};
void PrintTo(const ForegroundCase& c, std::ostream* os) {
    *os << "cell " << c.cell << (c.fgPresent ? ", foreground set" : ", no foreground set")
        << (c.bonusPresent ? ", bonus set" : ", no bonus set");
}

class ForegroundCells : public LevelDrawing,
                        public ::testing::WithParamInterface<ForegroundCase> {};

TEST_P(ForegroundCells, Frame) {
    const ForegroundCase& c = GetParam();
    level.map = Map(1, 1);
    level.map->Planes[1] = {c.cell};
    if (!c.fgPresent) level.fgTiles = nullptr;
    if (!c.bonusPresent) level.bonusTiles = nullptr;
    DrawLevelContents(screen, level, view);
    // The background plane stays zero, and tile 0 is a real tile there, so this draw comes first
    // in every case.
    std::vector<Blit> expected = {{level.bgTiles.get(), 0, 0, 0}};
    if (c.fgFrame) expected.push_back({level.fgTiles.get(), *c.fgFrame, 0, 0});
    if (c.bonusFrame) expected.push_back({level.bonusTiles.get(), *c.bonusFrame, 0, 0});
    EXPECT_EQ(Blits(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    LevelDrawing, ForegroundCells,
    ::testing::Values(
        ForegroundCase{0, true, true, {}, {}}, ForegroundCase{200, true, true, 72, {}},
        ForegroundCase{5, true, true, {}, 5}, ForegroundCase{127, true, true, {}, 127},
        ForegroundCase{128, true, true, 0, {}}, ForegroundCase{255, true, true, 127, {}},
        // Below 128 without bonus tiles: a negative foreground frame, nothing.
        ForegroundCase{5, true, false, {}, {}}, ForegroundCase{200, false, true, {}, {}},
        // Beyond the set's 140 frames: nothing.
        ForegroundCase{300, true, true, {}, {}}));

TEST_F(LevelDrawing, FlagDigitsOnlyForFlaggedCellsWhenShown) {
    level.map = Map(3, 1);
    // Flag values 0, 1 and 127. The last is the highest that fits a 16-bit cell (127 * 512 + 511 =
    // 65535) and reads 007F in hexadecimal, hence frames 0, 0, 7 and 15.
    level.map->Planes[0] = {511, 512, 127 * 512 + 3};
    view.showFlags = true;
    DrawLevelContents(screen, level, view);
    const std::vector<Blit> digits = Blits(view.flagDigits);
    const Image* d = view.flagDigits.get();
    const std::vector<Blit> expected = {{d, 0, 16, 0}, {d, 0, 24, 0}, {d, 0, 16, 8},
                                        {d, 1, 24, 8}, {d, 0, 32, 0}, {d, 0, 40, 0},
                                        {d, 7, 32, 8}, {d, 15, 40, 8}};
    EXPECT_EQ(digits, expected);

    // The canvas keeps adding to its calls, so they are cleared before each further draw that is
    // checked.
    canvas->calls.clear();
    view.showFlags = false;
    DrawLevelContents(screen, level, view);
    EXPECT_TRUE(Blits(view.flagDigits).empty());

    view.showFlags = true;
    view.flagDigits = nullptr;
    canvas->calls.clear();
    DrawLevelContents(screen, level, view);
    EXPECT_EQ(Blits().size(), 3u);  // the tiles alone
}

TEST_F(LevelDrawing, FlagValueShowsTheLowSixteenBitsAsFourDigits) {
    // Half the window size, so everything doubles: the point 10,20 lands at 20,40, and the digits,
    // 8 apart, land 16 apart. Of 0x1ABCD the leading 1 is dropped.
    screen.SetVirtualResolution(320, 240);
    DrawFlagValue(screen, view.flagDigits, 10, 20, 0x1ABCD);
    const Image* d = view.flagDigits.get();
    const std::vector<Blit> expected = {
        {d, 0xA, 20, 40}, {d, 0xB, 36, 40}, {d, 0xC, 20, 56}, {d, 0xD, 36, 56}};
    EXPECT_EQ(Blits(), expected);
    canvas->calls.clear();
    DrawFlagValue(screen, nullptr, 0, 0, 0x1234);
    EXPECT_TRUE(canvas->calls.empty());
}

TEST_F(LevelDrawing, ActorsLastAllOfThemSpriteOrWhiteName) {
    level.map = Map(2, 2);
    auto withSprite = std::make_shared<TQuarlActor>();
    withSprite->PosX = 40;
    withSprite->PosY = 50;
    ImagePtr spriteImage = CreateImage(CreatePixelImage(8, 8), 8, 8, 0, 1, 0);
    spriteImage->SetHandle(3, 4);
    // Sprites pair with actors by index. The null actor at index 1 is passed over without shifting
    // the pairs, and the third actor, having no sprite, is shown by its name.
    level.sprites = {spriteImage, nullptr, nullptr};
    auto named = std::make_shared<TQuarlActor>();
    named->PosX = 2000;  // far outside the view: still drawn
    named->PosY = 7;
    named->SpriteFile = u"ROBOT";
    level.map->Actors = {withSprite, nullptr, named};
    // Scrolling counts cells while actor positions are pixels, so one cell takes 16 off each
    // coordinate: 40,50 becomes 24,34.
    view.scrollX = 1;
    view.scrollY = 1;
    DrawLevelContents(screen, level, view);

    // Guards the size() - 2 below, which would wrap around on a shorter list.
    ASSERT_GE(canvas->calls.size(), 2u);
    const CanvasCall& sprite = canvas->calls[canvas->calls.size() - 2];
    EXPECT_EQ(sprite.kind, CanvasCall::Image);
    EXPECT_EQ(sprite.image, spriteImage.get());
    EXPECT_EQ(sprite.frame, 0);
    EXPECT_EQ(sprite.x, 24);  // the canvas places the handle on this point
    EXPECT_EQ(sprite.y, 34);
    const CanvasCall& name = canvas->calls.back();
    EXPECT_EQ(name.kind, CanvasCall::Text);
    EXPECT_EQ(name.text, u"ROBOT");
    EXPECT_EQ(name.x, 2000 - 16);
    EXPECT_EQ(name.y, 7 - 16);
    EXPECT_EQ(name.color, 0xFFFFFFu);
    EXPECT_EQ(canvas->Of(CanvasCall::Text).size(), 1u);  // plain text, no outline
}

// Which columns and rows DrawLevelContents touches, from the positions it draws at.
struct Extent {
    int64_t firstCol, lastCol, firstRow, lastRow, cells;
    bool operator==(const Extent&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Extent& e) {
    return out << "cols " << e.firstCol << ".." << e.lastCol << " rows " << e.firstRow << ".."
               << e.lastRow << " cells " << e.cells;
}

struct RangeCase {
    uint8_t width, height;
    int32_t scrollX, scrollY, columns, rows;
    Extent extent;  // last column and row inclusive
};
// Width and height are cast because a uint8_t would be streamed as a character.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << int(c.width) << " x " << int(c.height) << " scrolled to " << c.scrollX << ","
        << c.scrollY << " showing " << c.columns << " x " << c.rows;
}

class VisibleCells : public LevelDrawing, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(VisibleCells, OneColumnAndRowMoreThanFitWithinTheMap) {
    const RangeCase& c = GetParam();
    level.map = Map(c.width, c.height);
    view.scrollX = c.scrollX;
    view.scrollY = c.scrollY;
    view.visibleColumns = c.columns;
    view.visibleRows = c.rows;
    level.fgTiles = level.bonusTiles = nullptr;
    DrawLevelContents(screen, level, view);
    const auto blits = Blits(level.bgTiles);
    // With no draws the starting extremes below would remain and be compared as if they were
    // cells.
    ASSERT_FALSE(blits.empty());
    Extent e{INT64_MAX, INT64_MIN, INT64_MAX, INT64_MIN, static_cast<int64_t>(blits.size())};
    for (const Blit& b : blits) {
        // Turns a drawn position back into a map column by adding the scroll. This holds only at
        // scale 1, as SetUp leaves it.
        const int64_t col = static_cast<int64_t>(b.x) / 16 + c.scrollX;
        const int64_t row = static_cast<int64_t>(b.y) / 16 + c.scrollY;
        e.firstCol = std::min(e.firstCol, col);
        e.lastCol = std::max(e.lastCol, col);
        e.firstRow = std::min(e.firstRow, row);
        e.lastRow = std::max(e.lastRow, row);
    }
    EXPECT_EQ(e, c.extent);
}

// The last column is scroll + visible columns, cut at the map's edge: 3 + 40 = 43, but 45 + 40
// stops at 49 in a map 50 wide. With scroll -2 and 4 columns it is 2, so columns 0 to 2 are drawn.
INSTANTIATE_TEST_SUITE_P(
    LevelDrawing, VisibleCells,
    ::testing::Values(RangeCase{100, 100, 0, 0, 40, 30, {0, 40, 0, 30, 41 * 31}},
                      RangeCase{100, 100, 3, 2, 40, 30, {3, 43, 2, 32, 41 * 31}},
                      RangeCase{50, 40, 45, 35, 40, 30, {45, 49, 35, 39, 5 * 5}},
                      RangeCase{10, 5, 0, 0, 40, 30, {0, 9, 0, 4, 50}},
                      RangeCase{255, 255, 0, 0, 13, 10, {0, 13, 0, 10, 14 * 11}},
                      // A scroll position before the map starts at its first cell.
                      RangeCase{20, 20, -2, -1, 4, 3, {0, 2, 0, 2, 9}}));

TEST_F(LevelDrawing, ZoomThreeCoversThirteenWholeColumnsAndAPartialFourteenth) {
    // Integer division gives 213 x 160, so the scale across is 640 / 213, slightly more than 3. 13
    // tiles take 208 of the 213 units, and the 14th starts near pixel 625.
    screen.SetVirtualResolution(640 / 3, 480 / 3);
    level.map = Map(30, 30);
    view.visibleColumns = 13;
    view.visibleRows = 10;
    level.fgTiles = level.bonusTiles = nullptr;
    DrawLevelContents(screen, level, view);
    float lastX = -1;
    for (const Blit& b : Blits()) lastX = std::max(lastX, b.x);
    const float tileWidth = 16 * canvas->ScaleX();
    EXPECT_EQ(lastX, static_cast<float>(13 * 16 * (640.0 / 213.0)));
    EXPECT_LT(lastX, 640);              // the 14th column starts inside the window
    EXPECT_GT(lastX + tileWidth, 640);  // and is cut by its right edge
    // Ten rows fill the 160 units exactly, yet the extra row is still drawn, starting at the
    // bottom edge.
    EXPECT_EQ(Blits().size(), 14u * 11u);
}

TEST_F(LevelDrawing, ShortPlanesAreNotReadBeyondTheirEnd) {
    level.map = Map(4, 4);
    // The map has 16 cells, but the planes hold 5 and 2. Each plane ends on its own: the cells
    // past the foreground's second entry still get background and digits (513 is tile 1 with flag
    // value 1).
    level.map->Planes[0].assign(5, 512 + 1);
    level.map->Planes[1].assign(2, 130);
    view.showFlags = true;
    DrawLevelContents(screen, level, view);
    EXPECT_EQ(Blits(level.bgTiles).size(), 5u);
    EXPECT_EQ(Blits(level.fgTiles).size(), 2u);
    EXPECT_EQ(Blits(view.flagDigits).size(), 5u * 4u);
}

TEST_F(LevelDrawing, AbsentBackgroundTilesLeaveTheCellsAndDrawTheRest) {
    level.map = Map(2, 1);
    level.map->Planes[0] = {3, 4};
    level.map->Planes[1] = {0, 129};
    level.bgTiles = nullptr;
    DrawLevelContents(screen, level, view);
    const std::vector<Blit> expected = {{level.fgTiles.get(), 1, 16, 0}};
    EXPECT_EQ(Blits(), expected);

    canvas->calls.clear();
    level.map = nullptr;
    DrawLevelContents(screen, level, view);
    EXPECT_TRUE(canvas->calls.empty());
}

}  // namespace
}  // namespace kelvarn
