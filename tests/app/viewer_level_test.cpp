// Level switching in the running headless viewer: the log lines and the window title of
// every load, the wrap at both ends, fresh images on every load, the scroll position across levels,
// and a level whose map cannot be read when the user switches to it.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/app/viewer_fixture.h"

namespace kelvarn::viewertest {
namespace {

using ViewerLevels = ViewerTest;

struct Switching {
    const char* name;
    std::vector<KeyTurn> turns;
    std::vector<const char*> loads;  // the levels loaded after the first, in order
    int finalLevel;
};
void PrintTo(const Switching& c, std::ostream* os) {
    *os << c.name;
}

class ViewerLevelSwitching : public ViewerTest, public ::testing::WithParamInterface<Switching> {};

TEST_P(ViewerLevelSwitching, LoadsEveryLevelAgainWithItsSixLogLinesAndTitle) {
    const Switching& c = GetParam();
    WriteStandardArchive();
    const ViewerRun run = Run(c.turns);
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> expected = LoadLines("ALPHA");
    for (const char* level : c.loads) {
        const bool gamma = std::string(level) == "GAMMA";
        const auto lines = LoadLines(level, gamma ? "NOBONUS" : "BONUS", gamma ? "error" : "done");
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    expected.push_back("");
    expected.push_back("Closed: 05 Mar 2024 - 14:03:59");
    EXPECT_EQ(LinesAfterDirectory(), expected);
    EXPECT_EQ(viewer->CurrentLevel(), c.finalLevel);
    // The window's title names the level shown; the boxes' caption does not.
    static const char* const kNames[] = {"ALPHA", "BETA", "GAMMA"};
    const std::string title = "Kelvarn Level Viewer v1.0 - test.DAT";
    EXPECT_EQ(BytesFromText(run.window->Window()->Title()), title + " - " + kNames[c.finalLevel]);
    EXPECT_EQ(BytesFromText(viewer->Title()), title);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewerLevelSwitching,
    ::testing::Values(
        Switching{"PageUpFromTheFirstShowsTheLast", Taps(Key::PageUp, 1), {"GAMMA"}, 2},
        Switching{"PageDownFromTheLastShowsTheFirst",
                  Taps(Key::PageDown, 3),
                  {"BETA", "GAMMA", "ALPHA"},
                  0},
        Switching{"DownThenUpReturns",
                  Then(Taps(Key::PageDown, 1), Taps(Key::PageUp, 1)),
                  {"BETA", "ALPHA"},
                  0},
        // Held: a switch at the press (the first turn), 150 ms later (the fifth, after
        // three idle waits of 50 ms) and a 60th of a second after that (the seventh: the
        // sixth draws).
        Switching{"HeldPageDownRepeats",
                  Repeat(Turn({Key::PageDown}), 7),
                  {"BETA", "GAMMA", "ALPHA"},
                  0}),
    [](const ::testing::TestParamInfo<Switching>& info) { return info.param.name; });

TEST_F(ViewerLevels, OneLevelReloadsOnBothKeys) {
    ArchiveWriter writer;
    GridLevel("ONLY", 20, 20, "BONUS").AddTo(writer);
    AddGraphics(writer);
    WriteArchive(writer);
    const ViewerRun run = Run(Then(Taps(Key::PageDown, 1), Taps(Key::PageUp, 1)));
    std::vector<std::string> expected;
    for (int load = 0; load < 3; ++load) {
        const auto lines = LoadLines("ONLY");
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    expected.push_back("");
    expected.push_back("Closed: 05 Mar 2024 - 14:03:59");
    EXPECT_EQ(LinesAfterDirectory(), expected);
    EXPECT_EQ(viewer->CurrentLevel(), 0);
}

// What a level's values hold while the loop runs, seen from the keyboard at each turn.
struct Seen {
    int level;
    std::weak_ptr<Image> bg, fg, bonus;
    std::weak_ptr<TQuarlMap> map;
};

TEST_F(ViewerLevels, EveryLoadMakesFreshImagesAndDropsThePreviousLevel) {
    WriteStandardArchive();
    std::vector<Seen> seen;
    ViewerRun run;
    // ALPHA, then GAMMA (no bonus tiles), then ALPHA again.
    run.keyboard = std::make_shared<HookedKeyboard>(
        Then(Taps(Key::PageUp, 1), Taps(Key::PageDown, 1)), [&](int) {
            seen.push_back({viewer->CurrentLevel(), viewer->Level().bgTiles,
                            viewer->Level().fgTiles, viewer->Level().bonusTiles,
                            viewer->Level().map});
        });
    run = RunWith(std::move(run), {"kelvarn-viewer", "test.DAT"});
    ASSERT_EQ(seen.size(), 5u);
    const Seen& first = seen[0];  // ALPHA, before any switch
    const Seen& gamma = seen[2];
    EXPECT_EQ(gamma.level, 2);
    EXPECT_TRUE(gamma.bonus.expired()) << "the previous level's bonus tiles were kept";
    EXPECT_TRUE(first.bg.expired() && first.fg.expired() && first.map.expired());
    ASSERT_TRUE(viewer->Level().bgTiles && viewer->Level().bonusTiles);
    EXPECT_EQ(viewer->CurrentLevel(), 0);
    // Images made after the window opened are hard-edged.
    EXPECT_EQ(viewer->Level().bgTiles->Flags(), 0u);
    EXPECT_EQ(viewer->Level().bonusTiles->Flags(), 0u);
}

TEST_F(ViewerLevels, ScrollPositionIsKeptAndLimitedByEachLevel) {
    WriteStandardArchive();
    // ALPHA (50 x 35) to (7, 4); GAMMA (45 x 32) allows at most (5, 2); back on ALPHA the
    // position stays (5, 2). Then BETA (10 x 8) cannot scroll at all.
    const auto turns =
        Then(Then(Taps(Key::Right, 7), Taps(Key::Down, 4)),
             Then(Then(Taps(Key::PageUp, 1), Taps(Key::PageDown, 1)),
                  Then(Taps(Key::PageDown, 1), Repeat(Turn({Key::Right, Key::Down}), 3))));
    const ViewerRun run = Run(turns);
    const auto& pictures = run.Pictures();
    ASSERT_EQ(pictures.size(), 16u);  // the held arrows act on their first turn only
    EXPECT_EQ(ShownScroll(*pictures[11]), std::make_pair(7, 4));
    EXPECT_EQ(ShownScroll(*pictures[12]), std::make_pair(5, 2));  // GAMMA
    EXPECT_EQ(ShownScroll(*pictures[13]), std::make_pair(5, 2));  // ALPHA
    EXPECT_EQ(ShownScroll(*pictures[14]), std::make_pair(0, 0));  // BETA
    // Right of and below the 10 x 8 map lies the clear colour, also after the arrows.
    for (size_t i = 14; i < pictures.size(); ++i) {
        EXPECT_EQ(ShownScroll(*pictures[i]), std::make_pair(0, 0));
        EXPECT_EQ(pictures[i]->ReadPixel(159, 127), Colour(7));  // the last cell, row 7
        EXPECT_EQ(pictures[i]->ReadPixel(160, 1), kClearColour);
        EXPECT_EQ(pictures[i]->ReadPixel(1, 128), kClearColour);
        EXPECT_EQ(pictures[i]->ReadPixel(639, 479), kClearColour);
    }
}

// The archive goes away while the viewer runs: the level switched to cannot be loaded.
// The viewer tells it once, shows the level's name on the clear colour and keeps
// reading keys; once the archive is back the next switch loads again.
TEST_F(ViewerLevels, LevelThatCannotBeLoadedAfterASwitchKeepsTheViewerAlive) {
    WriteStandardArchive();
    WriteDigits();
    ViewerRun run;
    const auto turns =
        Then(Then({Turn({})}, Taps(Key::PageDown, 1)),
             Then({Turn({Key::Right}, {Key::Tab, Key::F6}), Turn({})}, Taps(Key::PageDown, 1)));
    run.keyboard = std::make_shared<HookedKeyboard>(turns, [](int turn) {
        if (turn == 2) std::filesystem::rename("test.DAT", "away.DAT");
        if (turn == 6) std::filesystem::rename("away.DAT", "test.DAT");
    });
    run = RunWith(std::move(run), {"kelvarn-viewer", "test.DAT"});
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.dialogs->messages.size(), 1u);
    EXPECT_EQ(run.dialogs->messages[0].text, u"ERROR: Couldn't load level BETA!");
    EXPECT_TRUE(run.dialogs->messages[0].error);

    std::vector<std::string> expected = LoadLines("ALPHA");
    expected.push_back("loading level file BETA... error");
    const auto gamma = LoadLines("GAMMA", "NOBONUS", "error");
    expected.insert(expected.end(), gamma.begin(), gamma.end());
    expected.push_back("");
    expected.push_back("Closed: 05 Mar 2024 - 14:03:59");
    EXPECT_EQ(LinesAfterDirectory(), expected);

    // The notice picture: clear colour, white text in the middle; the keys still act
    // (zoom 2 and the arrows), and GAMMA is shown afterwards.
    const auto& pictures = run.Pictures();
    ASSERT_EQ(pictures.size(), 4u);
    for (size_t i : {1u, 2u}) {
        const PixelImage& notice = *pictures[i];
        EXPECT_EQ(notice.ReadPixel(0, 0), kClearColour);
        EXPECT_EQ(notice.ReadPixel(639, 479), kClearColour);
        int white = 0;
        for (int y = 200; y < 280; ++y)
            for (int x = 0; x < 640; ++x) white += notice.ReadPixel(x, y) == kWhite;
        EXPECT_GT(white, 50) << "picture " << i;
    }
    EXPECT_EQ(viewer->View().ZoomFactor, 2);
    EXPECT_EQ(ShownScroll(*pictures[3], 2), std::make_pair(0, 0));
    ASSERT_TRUE(viewer->Level().map);
    EXPECT_EQ(viewer->CurrentLevel(), 2);
}

}  // namespace
}  // namespace kelvarn::viewertest
