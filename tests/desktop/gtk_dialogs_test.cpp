// The GTK message box and file requester driven by xdotool under X, their fallback
// without a display, and the requester's file filter.
#include "platform/desktop/gtk_dialogs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "platform/desktop/dialog_size.h"
#include "platform/desktop/sdl_window_system.h"
#include "platform/file_filter.h"
#include "tests/desktop/desktop_support.h"

namespace kelvarn {
namespace {

using namespace desktop_test;
namespace fs = std::filesystem;

// Checks the file filter through plain calls and the dialogs as a user meets them. A dialog call
// blocks until its window closes, so a test that opens one first starts a driver in the
// background, which finds the window by its caption and sends it keys, then a watchdog, and only
// then makes the call. Afterwards it collects the driver's result next to the dialog's own. The
// cases without a display and for the locale run in a child process, because they change the
// environment and need GTK not to have started yet.
struct MatchCase {
    const char* filter;
    const char* fileName;
    bool listed;
};
// Without this GoogleTest would print the case as raw bytes, pointers included, in failure
// messages and test listings.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.filter << " " << c.fileName;
}

class FileFilterMatch : public ::testing::TestWithParam<MatchCase> {};

// The match itself, and the GTK filter group that the requester lists files with.
TEST_P(FileFilterMatch, ListsTheExtensionInAnyLetterCase) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(FilterMatches(ParseFileFilter(T(c.filter)), c.fileName), c.listed)
        << c.filter << " / " << c.fileName;
    // The new filter starts with a floating reference. Sinking it makes this test the owner, so
    // that the unref at the end releases it.
    GtkFileFilter* group = NewGtkFileFilter(T(c.filter));
    g_object_ref_sink(group);
    GtkFileFilterInfo info{};
    // GTK skips a rule when a field it needs is not marked as present, so the flags are taken from
    // the group itself. Just the display name is filled in; a rule that needs another field would
    // find it null here.
    info.contains = gtk_file_filter_get_needed(group);
    info.display_name = c.fileName;
    EXPECT_EQ(gtk_file_filter_filter(group, &info) != FALSE, c.listed)
        << "GTK filter " << c.filter << " / " << c.fileName;
    g_object_unref(group);
}

// The extension must be the whole part after the last dot: "GAME.DATA" is too long,
// "archive.dat.txt" ends in another one, and "GAMEDAT" and "DAT" have no dot at all. A semicolon
// separates several extensions, and a filter with no colon or with "*" lists everything.
INSTANTIATE_TEST_SUITE_P(Cases, FileFilterMatch,
                         ::testing::Values(MatchCase{"DAT Files (*.DAT):DAT", "GAME.DAT", true},
                                           MatchCase{"DAT Files (*.DAT):DAT", "game.dat", true},
                                           MatchCase{"DAT Files (*.DAT):DAT", "Game.DaT", true},
                                           MatchCase{"DAT Files (*.DAT):DAT", "GAME.DATA", false},
                                           MatchCase{"DAT Files (*.DAT):DAT", "GAMEDAT", false},
                                           MatchCase{"DAT Files (*.DAT):DAT", "archive.dat.txt",
                                                     false},
                                           MatchCase{"DAT Files (*.DAT):DAT", "DAT", false},
                                           MatchCase{"Pictures:png;PIC", "a.PNG", true},
                                           MatchCase{"Pictures:png;PIC", "b.pic", true},
                                           MatchCase{"Pictures:png;PIC", "c.dat", false},
                                           MatchCase{"Everything", "anything.at.all", true},
                                           MatchCase{"Everything:*", "x", true}));

// A split at the first colon would give the name "Maps" and leave " old:DAT" as the extension.
TEST(FileFilterParse, SplitsTheNameAtTheLastColon) {
    FileFilter filter = ParseFileFilter(T("Maps: old:DAT"));
    EXPECT_EQ(filter.name, "Maps: old");
    EXPECT_EQ(filter.extensions, std::vector<std::string>{"DAT"});
}

// Without a display the message goes to standard error, the requester answers with the
// empty text and no window opens. A fresh process, so that GTK and SDL start there.
TEST(DialogsWithoutDisplay, FallBackToStandardError) {
    // This style runs the test program anew for the child, where the "fast" style would fork the
    // current process along with whatever GTK or SDL state earlier tests left in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The variables are unset in the child alone, so later tests still have their display. The two
    // yes-or-no answers come back through the exit code, and the message is matched against what
    // the child wrote to standard error.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            GtkDialogs dialogs;
            dialogs.Message(T("Caption"), T("ERROR: Couldn't load tile graphics!"), true);
            bool empty =
                dialogs.OpenFile(T("Open DAT File"), T("DAT Files (*.DAT):DAT"), Text()).empty();
            bool noWindow = !SdlWindowSystem().OpenWindow(WindowRequest{});
            std::exit(empty && noWindow ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "ERROR: Couldn't load tile graphics!");
}

// Starting GTK leaves the process in the C locale, whatever the environment asks for,
// so that nothing else (numbers, dates in the log) changes with it. A fresh process.
TEST(DialogsLocale, GtkLeavesTheLocaleAlone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // LC_ALL names a locale other than "C", so a setlocale(LC_ALL, "") during the start of GTK
    // would show up. Passing nullptr to setlocale queries the name without changing it. The empty
    // pattern accepts whatever the child prints, which leaves the exit code to decide.
    EXPECT_EXIT(
        {
            setenv("LC_ALL", "C.UTF-8", 1);
            GtkReady();
            const char* locale = std::setlocale(LC_ALL, nullptr);
            std::exit(locale && std::string(locale) == "C" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class GtkMessageBox : public ::testing::TestWithParam<bool> {};

// The box shows under its caption, Return closes it, the call then returns and the box
// is gone from the screen.
TEST_P(GtkMessageBox, ReturnsWhenClosedAndDisappears) {
    KELVARN_REQUIRE_DISPLAY();
    const bool error = GetParam();
    const std::string caption = UniqueCaption(error ? "Kelvarn warning box" : "Kelvarn info box");
    // Started before Message, which does not return until the box is closed; a driver started
    // after it would never run.
    std::future<bool> driver = DriveWindow(caption, {"key Return"});
    DialogWatchdog watchdog(30);
    GtkDialogs().Message(T(caption), T("Map size:\t\t64 x 32\n\nbg - fg - bonus"), error);
    EXPECT_TRUE(driver.get());
    EXPECT_FALSE(watchdog.Fired()) << "the box was not closed by Return";
    EXPECT_TRUE(WindowGoneWithin(caption, std::chrono::seconds(10)));
}

INSTANTIATE_TEST_SUITE_P(Icons, GtkMessageBox, ::testing::Values(false, true));

class GtkRequester : public ::testing::Test {
protected:
    void SetUp() override {
        KELVARN_REQUIRE_DISPLAY();
        dir = fs::temp_directory_path() / ("kelvarn-requester-" + std::to_string(getpid()));
        fs::create_directories(dir);
        for (const char* name : {"LEVELS.DAT", "other.dat", "notes.txt"})
            std::ofstream(dir / name) << "x";
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Runs the requester while xdotool performs the actions in it, once it is ready.
    Text Run(std::vector<DriveStep> steps, const Text& initialPath, WindowReady ready = nullptr) {
        std::future<bool> driver = DriveWindow(caption, std::move(steps), std::move(ready));
        DialogWatchdog watchdog(30);
        Text chosen = GtkDialogs().OpenFile(T(caption), T("DAT Files (*.DAT):DAT"), initialPath);
        EXPECT_TRUE(driver.get());
        EXPECT_FALSE(watchdog.Fired()) << "the requester did not close";
        EXPECT_TRUE(WindowGoneWithin(caption, std::chrono::seconds(10)));
        return chosen;
    }
    fs::path dir;
    std::string caption = UniqueCaption("Open Kelvarn archive");
};

TEST_F(GtkRequester, ReturnsTheTypedPath) {
    std::string path = (dir / "LEVELS.DAT").string();
    EXPECT_EQ(Run({"key ctrl+l", TypeIntoEntry(path), "key Return"}, Text()), TextFromBytes(path));
}

TEST_F(GtkRequester, OpensInTheInitialFolder) {
    EXPECT_EQ(
        Run({"key ctrl+l", TypeIntoEntry("other.dat"), "key Return"}, TextFromBytes(dir.string())),
        TextFromBytes((dir / "other.dat").string()));
}

// Each dimension is nine tenths of the work area, at most 800 x 600 and at least 1, independently
// of the other: 1280 x 400 gives 800 x 360, and 0 x 0 gives 1 x 1.
TEST(RequesterSize, FitsTheWorkArea) {
    struct Case {
        int workWidth, workHeight, width, height;
    } cases[] = {{1920, 1050, 800, 600}, {1024, 740, 800, 600}, {800, 600, 720, 540},
                 {640, 480, 576, 432},   {1280, 400, 800, 360}, {0, 0, 1, 1}};
    for (const Case& c : cases) {
        const DialogSize size = RequesterSize(c.workWidth, c.workHeight);
        EXPECT_EQ(size.width, c.width) << c.workWidth << "x" << c.workHeight;
        EXPECT_EQ(size.height, c.height) << c.workWidth << "x" << c.workHeight;
    }
}

// The requester's window on the test display has the size made for it: it is resized
// after it is mapped, so the test looks until the size is there (or the deadline passes).
TEST_F(GtkRequester, OpensAtASizeThatFitsTheScreen) {
    const std::string screen = RunCommand("xdotool getdisplaygeometry").output;
    int screenWidth = 0, screenHeight = 0;
    ASSERT_EQ(std::sscanf(screen.c_str(), "%d %d", &screenWidth, &screenHeight), 2) << screen;
    const DialogSize want = RequesterSize(screenWidth, screenHeight);
    const std::string width = "WIDTH=" + std::to_string(want.width) + "\n";
    const std::string height = "HEIGHT=" + std::to_string(want.height) + "\n";
    std::string shape;
    std::future<bool> closed = std::async(std::launch::async, [&] {
        const std::string id = FindWindow(caption);
        if (id.empty()) return false;
        WaitUntil([&] {
            shape = RunCommand("xdotool getwindowgeometry --shell " + id).output;
            return shape.find(width) != std::string::npos &&
                   shape.find(height) != std::string::npos;
        });
        return DriveReadyWindow(caption, id, {"key Escape"});
    });
    DialogWatchdog watchdog(30);
    EXPECT_EQ(
        GtkDialogs().OpenFile(T(caption), T("DAT Files (*.DAT):DAT"), TextFromBytes(dir.string())),
        Text());
    EXPECT_TRUE(closed.get());
    EXPECT_FALSE(watchdog.Fired()) << "the requester was not closed by Escape";
    EXPECT_NE(shape.find(width), std::string::npos) << shape;
    EXPECT_NE(shape.find(height), std::string::npos) << shape;
}

TEST_F(GtkRequester, EscapeGivesTheEmptyText) {
    EXPECT_EQ(Run({"key Escape"}, TextFromBytes(dir.string())), Text());
}

// A file name that is not UTF-8 comes back byte for byte. Return is pressed once the
// requester has selected the initial file.
TEST_F(GtkRequester, KeepsTheBytesOfTheChosenName) {
    std::string path = (dir / "caf\xE9.dat").string();
    std::ofstream(path) << "x";
    auto selected = [path](GtkWindow* window) {
        gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(window));
        const bool same = name && path == name;
        g_free(name);
        return same;
    };
    EXPECT_EQ(Run({"key Return"}, TextFromBytes(path), selected), TextFromBytes(path));
}

}  // namespace
}  // namespace kelvarn
