// `kelvarn view` run as a user runs it: its picture equals, pixel for pixel, what the
// headless viewer presents after the same keys; wrong arguments end with status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "tests/app/viewer_fixture.h"
#include "tests/tools/run_tool.h"

namespace kelvarn::viewertest {
namespace {

using tooltest::RunProgram;
using tooltest::ToolRun;

// Two independent routes to a picture are compared: the viewer driven by keys through the fixture,
// and the view command given options. SetUp writes the archive and puts a copy of the tool in bin,
// View runs that copy, and each SameState pairs a key sequence with the options that should give
// the same picture. Two further tests cover smoothing, and arguments that must be refused.
// Relative names and dir_ have to mean the same folder, since files are made by the former and the
// tool is started through the latter.
class ViewCommand : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        WriteStandardArchive();
        WriteDigits();
        // A private copy of the tool, with the same hexdigits.png beside it.
        std::filesystem::create_directory("bin");
        std::filesystem::copy_file(KELVARN_TOOL, "bin/kelvarn");
        // The source must exist by now, so the digits are written first; copy_file throws if it
        // does not.
        std::filesystem::copy_file("hexdigits.png", "bin/hexdigits.png");
    }

    // The output is view.png on each call, so a picture must be read before the next call replaces
    // it.
    ToolRun View(std::vector<std::string> extra) {
        std::vector<std::string> args = {"view", "test.DAT", "-o", "view.png"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProgram((dir_ / "bin/kelvarn").string(), args);
    }
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct SameState {
    const char* name;
    std::vector<KeyTurn> keys;
    std::vector<std::string> options;
};
// GoogleTest finds this through the argument's namespace; without it a failing case would be
// printed as raw bytes.
void PrintTo(const SameState& c, std::ostream* os) {
    *os << c.name;
}

class ViewCommandState : public ViewCommand, public ::testing::WithParamInterface<SameState> {};

TEST_P(ViewCommandState, DrawsWhatTheViewerShows) {
    const SameState& c = GetParam();
    const ViewerRun run = Run(c.keys);
    // Calling back() on an empty list would be undefined, so this has to stop the test.
    ASSERT_FALSE(run.Pictures().empty());
    const PixelImage& shown = *run.Pictures().back();

    const ToolRun tool = View(c.options);
    ASSERT_EQ(tool.status, 0) << tool.err;
    const PixelImagePtr drawn = ReadPng(u"view.png");
    ASSERT_TRUE(drawn);
    // The loop below reads a fixed 640 by 480 pixels, so the size is settled first.
    ASSERT_EQ(drawn->Width(), 640);
    ASSERT_EQ(drawn->Height(), 480);
    // Differences are counted so that a wrong picture gives one failure, not up to 307200.
    int different = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) different += drawn->ReadPixel(x, y) != shown.ReadPixel(x, y);
    EXPECT_EQ(different, 0);
}

// The level keys wrap around the three levels: one PageUp from the first matches --level 2, and
// three PageDown match the default. Scroll is given as horizontal, then vertical: two taps of
// Right and one of Down match 2,1. Scrolling out of range is limited, not refused, even for
// 99999999999, which does not fit in 32 bits; 80 turns of Right and Down reach the same place.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewCommandState,
    ::testing::Values(
        // Every level hard-edged: the first one as the viewer opens it, and after a switch.
        SameState{"StartUp", {}, {}},
        SameState{"FirstLevelZoomedAndScrolled",
                  Then(Then({Turn({}, {Key::F7})}, Taps(Key::Right, 2)), Taps(Key::Down, 1)),
                  {"--zoom", "3", "--scroll", "2,1"}},
        SameState{"SwitchedZoomedWithFlags",
                  Then(Then(Taps(Key::Right, 1), Taps(Key::PageDown, 1)),
                       {Turn({}, {Key::F6, Key::Tab})}),
                  {"--level", "1", "--scroll", "1,0", "--zoom", "2", "--flags"}},
        SameState{"ScrollLimitedToTheMap",
                  Then(Then(Taps(Key::PageUp, 1), {Turn({}, {Key::F8})}),
                       Repeat(Turn({Key::Right, Key::Down}), 80)),
                  {"--level", "2", "--zoom", "4", "--scroll", "999,99999999999"}},
        SameState{"HelpOverlay", {Turn({}, {KeyAfter(Key::A, 'H' - 'A')})}, {"--help-overlay"}},
        SameState{"NegativeScroll",
                  Then(Taps(Key::PageDown, 3), {Turn({Key::Left, Key::Up})}),
                  {"--scroll", "-3,-1"}}),
    [](const ::testing::TestParamInfo<SameState>& info) { return info.param.name; });

TEST_F(ViewCommand, SmoothingIsChosenWithFiltered) {
    ASSERT_EQ(View({"--zoom", "2"}).status, 0);
    const PixelImagePtr hard = ReadPng(u"view.png");
    ASSERT_EQ(View({"--zoom", "2", "--filtered"}).status, 0);
    const PixelImagePtr smooth = ReadPng(u"view.png");
    ASSERT_TRUE(hard && smooth);
    // Cell (1, 0) at zoom 2: colour 1 above window row 16, colour 0 from it on. Only the
    // smoothed picture blends the two where they meet.
    EXPECT_EQ(hard->ReadPixel(40, 15), Colour(1));
    EXPECT_EQ(hard->ReadPixel(40, 16), Colour(0));
    // Row 15 is the last one above the edge, so a value equal to neither colour shows the
    // blending.
    EXPECT_NE(smooth->ReadPixel(40, 15), Colour(1));
    EXPECT_NE(smooth->ReadPixel(40, 15), Colour(0));
    EXPECT_FALSE(std::filesystem::exists("log.txt"));
    EXPECT_FALSE(std::filesystem::exists("bin/log.txt"));
}

TEST_F(ViewCommand, WrongArgumentsEndWithStatusOne) {
    // Several values lie just outside the range: level 3 follows the last level, 2, and zoom 5
    // follows 4, which a case above uses. In the last case the output names an existing folder.
    const std::vector<std::vector<std::string>> cases = {
        {"view", "missing.DAT", "-o", "view.png"},
        {"view", "test.DAT"},
        {"view", "test.DAT", "-o", "view.png", "--zoom", "0"},
        {"view", "test.DAT", "-o", "view.png", "--zoom", "5"},
        {"view", "test.DAT", "-o", "view.png", "--level", "3"},
        {"view", "test.DAT", "-o", "view.png", "--level", "-1"},
        {"view", "test.DAT", "-o", "view.png", "--scroll", "4"},
        {"view", "test.DAT", "-o", "view.png", "--scroll", "a,b"},
        {"view", "test.DAT", "-o", "bin"},
    };
    for (const auto& args : cases) {
        // Called directly, because View would add an archive and an output of its own.
        const ToolRun run = RunProgram((dir_ / "bin/kelvarn").string(), args);
        std::string line;
        for (const auto& a : args) line += a + " ";
        // Exactly 1 also rules out a crash (128 and up) and a tool that did not start (-1).
        EXPECT_EQ(run.status, 1) << line;
        EXPECT_FALSE(run.err.empty()) << line;
    }
    EXPECT_FALSE(std::filesystem::exists("view.png"));
}

}  // namespace
}  // namespace kelvarn::viewertest
