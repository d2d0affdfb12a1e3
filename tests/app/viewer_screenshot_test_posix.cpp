// F12 on POSIX systems, headless: the shown picture saved into the user's pictures folder
// (here the home folder that HOME names, with no user-dirs.dirs), the note that says
// where, a failed save, and the note's end.
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tests/app/viewer_fixture.h"

namespace kelvarn::viewertest {
namespace {

constexpr Key kVkI = KeyAfter(Key::A, 8), kVkF12 = KeyAfter(Key::F1, 11);

// F12 in a folder given by HOME (no user-dirs.dirs there).
class ViewerScreenshot : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            if (const char* value = std::getenv(name)) kept_.emplace_back(name, value);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("HOME");
        ::unsetenv("XDG_CONFIG_HOME");
        for (const auto& [name, value] : kept_) ::setenv(name.c_str(), value.c_str(), 1);
        ViewerTest::TearDown();
    }
    std::vector<std::pair<std::string, std::string>> kept_;
};

TEST_F(ViewerScreenshot, SavesTheShownPictureAndSaysWhere) {
    WriteStandardArchive();
    ::setenv("HOME", dir_.c_str(), 1);
    const ViewerRun run = Run({Turn({}, {kVkI, kVkF12}), Turn({})});
    const std::string path = (dir_ / "test-ALPHA-20240305-140359.png").string();
    const PixelImagePtr saved = ReadPng(TextFromBytes(path));
    ASSERT_TRUE(saved);
    const std::vector<std::string> lines = LinesAfterDirectory();
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[6], "screenshot saved to " + path);
    // The picture with the information on, as turn 2 presented it, without the note.
    ASSERT_GE(run.Pictures().size(), 2u);
    const ViewerRun withInfo = Run({Turn({}, {kVkI}), Turn({})});
    ASSERT_GE(withInfo.Pictures().size(), 2u);
    EXPECT_EQ(std::memcmp(saved->Data(), withInfo.Pictures()[1]->Data(), 640 * 480 * 4), 0);
    EXPECT_NE(std::memcmp(run.Pictures()[1]->Data(), withInfo.Pictures()[1]->Data(), 640 * 480 * 4),
              0);  // the note is drawn in the window
}

TEST_F(ViewerScreenshot, AFailedSaveSaysSoAndChangesNothingElse) {
    WriteStandardArchive();
    ::setenv("HOME", (dir_ / "missing").c_str(), 1);
    const ViewerRun run = Run({Turn({}, {kVkF12}), Turn({Key::Right})});
    const std::vector<std::string> lines = LinesAfterDirectory();
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[6], "could not save the screenshot to " + (dir_ / "missing").string() +
                            "/test-ALPHA-20240305-140359.png");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
    EXPECT_EQ(viewer->View().ScrollX, 1);
    EXPECT_EQ(run.keyboard->TurnsPolled(), 3);
}

// The note goes after two seconds on the viewer's clock.
TEST_F(ViewerScreenshot, TheNoteGoesAfterTwoSeconds) {
    WriteStandardArchive();
    ::setenv("HOME", dir_.c_str(), 1);
    const ViewerRun run = Run(Then({Turn({}, {kVkF12})}, Repeat(Turn({}), 45)));
    EXPECT_TRUE(viewer->Note().empty());
    // The first picture, the one with the note, the one after it.
    EXPECT_EQ(run.window->PresentedCount(), 3);
    EXPECT_EQ(std::memcmp(run.Pictures()[0]->Data(), run.Pictures()[2]->Data(), 640 * 480 * 4), 0);
}

// The note shows for two seconds on the clock from the turn of F12, whether the loop
// waits undisturbed or the pointer wakes it every 7 ms.
TEST_F(ViewerScreenshot, TheNoteShowsTwoSecondsHoweverOftenTheLoopWakes) {
    WriteStandardArchive();
    ::setenv("HOME", dir_.c_str(), 1);
    const auto noteShown = [](const Viewer& v) { return v.Note().empty() ? 0 : 1; };
    for (const std::vector<TimedEvent>& others : {std::vector<TimedEvent>{}, Moves(1, 2200, 7)}) {
        const auto keyboard = RunTimed(Script({Hold(kVkF12, 13, 20), others}, 2300), noteShown);
        EXPECT_EQ(keyboard->ChangeTimes(), (std::vector<uint64_t>{13, 2013}))
            << others.size() << " pointer moves";
    }
}

}  // namespace
}  // namespace kelvarn::viewertest
