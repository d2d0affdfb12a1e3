// The headless viewer of the viewer tests: a scratch folder as the working directory
// (the program's folder), test archives written there with the testkit, and RunViewer
// over the headless window system, a scripted keyboard, recording dialogs and a fake
// clock, with the log closed by the exit hook as the program closes it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/viewer.h"
#include "app/viewer_command_line.h"
#include "app/viewer_log.h"
#include "graphics/palette.h"
#include "platform/headless_window_system.h"
#include "platform/key_codes.h"
#include "platform/png_io.h"
#include "platform/process.h"
#include "tests/app/timed_events.h"
#include "tests/app/viewer_archives.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/temp_folder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn::viewertest {

using testkit::ArchiveWriter;
using testkit::LevelBuilder;

constexpr uint32_t kClearColour = 0xFF800080;  // red 128, green 0, blue 128
constexpr uint32_t kWhite = 0xFFFFFFFF;

inline uint32_t Colour(int number) {
    return GamePalette()[size_t(number)] | 0xFF000000u;
}

// Colour of digit cell d of the test's hexdigits.png (every pixel of the cell).
inline uint32_t DigitRgb(int d) {
    return 0xFF000000u | uint32_t(0x10 + d * 9) << 16 | 0x4020u;
}

// The map column and row (modulo 16) shown at the top left of a picture drawn at zoom z,
// read in the left half (where foreground tiles are clear) of each half of the cell,
// away from where smoothed images blend;
// -1 when the picture shows something else there.
inline std::pair<int, int> ShownScroll(const PixelImage& picture, int z = 1) {
    auto number = [&](uint32_t argb) {
        for (int i = 0; i < 16; ++i)
            if (Colour(i) == argb) return i;
        return -1;
    };
    return {number(picture.ReadPixel(4 * z, 4 * z)), number(picture.ReadPixel(4 * z, 12 * z))};
}

// One turn with keys held and keys hit.
inline KeyTurn Turn(std::set<Key> down, std::set<Key> hits = {}, bool close = false) {
    return KeyTurn{std::move(down), std::move(hits), close};
}
inline std::vector<KeyTurn> Repeat(const KeyTurn& turn, int count) {
    return std::vector<KeyTurn>(size_t(count), turn);
}
// count presses of a key, each followed by a turn with the key up.
inline std::vector<KeyTurn> Taps(Key key, int count) {
    std::vector<KeyTurn> turns;
    for (int i = 0; i < count; ++i) {
        turns.push_back(Turn({key}));
        turns.push_back(Turn({}));
    }
    return turns;
}
inline std::vector<KeyTurn> Then(std::vector<KeyTurn> a, const std::vector<KeyTurn>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The pointer inside the picture at (x, y): the left button held or not, presses since
// the previous read (the latest one where the pointer is), the wheel's steps.
inline PointerState PointerAt(int x, int y, bool down = false, int presses = 0, int wheel = 0) {
    PointerState p;
    p.inside = true;
    p.x = x;
    p.y = y;
    p.leftDown = down;
    p.leftPresses = presses;
    p.pressX = x;
    p.pressY = y;
    p.wheel = wheel;
    return p;
}

// A scripted keyboard that calls a hook before each Poll with the number of the turn
// about to start (from 1), and notes every query of the turns as "down N", "hit N" and
// "close".
class HookedKeyboard : public ScriptedKeyboard {
public:
    HookedKeyboard(std::vector<KeyTurn> turns, std::function<void(int turn)> hook = nullptr)
        : ScriptedKeyboard(std::move(turns)), hook_(std::move(hook)) {}
    void Poll() override {
        if (hook_) hook_(TurnsPolled() + 1);
        queries.emplace_back();
        ScriptedKeyboard::Poll();
    }
    bool KeyDown(Key key) override {
        Note("down " + std::to_string(KeyCode(key)));
        return ScriptedKeyboard::KeyDown(key);
    }
    int KeyHit(Key key) override {
        Note("hit " + std::to_string(KeyCode(key)));
        return ScriptedKeyboard::KeyHit(key);
    }
    bool CloseRequested() override {
        Note("close");
        return ScriptedKeyboard::CloseRequested();
    }
    // The queries of each turn, in order.
    std::vector<std::vector<std::string>> queries;

private:
    void Note(std::string query) {
        if (!queries.empty()) queries.back().push_back(std::move(query));
    }
    std::function<void(int)> hook_;
};

// The results of one headless run.
struct ViewerRun {
    int status = -1;
    std::shared_ptr<HeadlessWindowSystem> window;
    std::shared_ptr<RecordingDialogs> dialogs;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<ScriptedKeyboard> keyboard;
    KeyboardPtr input;  // the window's keyboard when it is not the scripted one
    std::shared_ptr<Viewer> viewer;
    // Pictures presented, in order.
    const std::vector<PixelImagePtr>& Pictures() const { return window->Pictures(); }
};

class ViewerTest : public ::testing::Test {
protected:
    // The local time of the fake clock at start: 05 Mar 2024 14:03:59.
    static std::tm StartTime() {
        std::tm when{};
        when.tm_year = 2024 - 1900;
        when.tm_mon = 2;
        when.tm_mday = 5;
        when.tm_hour = 14;
        when.tm_min = 3;
        when.tm_sec = 59;
        return when;
    }

    void SetUp() override {
        dir_ = testkit::MakeTempFolder("kelvarn-viewer");
        ASSERT_FALSE(dir_.empty());
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }

    void TearDown() override {
        // A test that stopped early leaves its log's hook; it closes here, in the scratch
        // folder.
        RunExitHooks();
        viewer = nullptr;
        std::error_code ec;
        std::filesystem::current_path(previousDir_, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    // The standard archive "test.DAT":
    //   ALPHA 50 x 35: cells CellTile(column, row), except (2, 1) = tile 5 with flag value 5
    //     and (3, 1) = tile 7 without flags; foreground (4, 0) = 200, (5, 0) = 5; actors
    //     HERO at (96, 32) and (128, 32), and NOSUCH (no sprite entry) at (160, 64).
    //   BETA 10 x 8, smaller than the view.
    //   GAMMA 45 x 32; its bonus tile set NOBONUS does not exist.
    static void AddStandardLevels(ArchiveWriter& writer) {
        LevelBuilder alpha = GridLevel("ALPHA", 50, 35, "BONUS");
        alpha.Background(2, 1, 5, 5).Background(3, 1, 7, 0);
        alpha.Foreground(4, 0, 200).Foreground(5, 0, 5);
        alpha.Actor(1, 96, 32, "HERO").Actor(1, 128, 32, "HERO").Actor(2, 160, 64, "NOSUCH");
        alpha.AddTo(writer);
        GridLevel("BETA", 10, 8, "BONUS").AddTo(writer);
        GridLevel("GAMMA", 45, 32, "NOBONUS").AddTo(writer);
    }

    static void WriteArchive(const ArchiveWriter& writer, const std::string& name = "test.DAT") {
        ASSERT_TRUE(writer.WriteFile(name));
    }

    static void WriteStandardArchive() {
        ArchiveWriter writer;
        AddStandardLevels(writer);
        AddGraphics(writer);
        WriteArchive(writer);
    }

    // hexdigits.png in the program's folder: 8 cells a row, 2 rows, cell d all DigitRgb(d).
    static void WriteDigits() {
        auto digits = CreatePixelImage(64, 16);
        for (int d = 0; d < 16; ++d)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    digits->WritePixel((d % 8) * 8 + x, (d / 8) * 8 + y, DigitRgb(d));
        ASSERT_TRUE(WritePng(*digits, u"hexdigits.png"));
    }

    // RunViewer as the program runs it, then the exit hook that closes the log. The viewer
    // stays in `viewer` (also while it runs, for the keyboard hooks).
    ViewerRun Run(std::vector<KeyTurn> turns,
                  std::vector<std::string> args = {"kelvarn-viewer", "test.DAT"},
                  std::shared_ptr<MessageSink> messageBox = nullptr,
                  std::vector<Text> answers = {}) {
        ViewerRun run;
        run.keyboard = std::make_shared<ScriptedKeyboard>(std::move(turns));
        return RunWith(std::move(run), std::move(args), std::move(messageBox), std::move(answers));
    }

    // A run with the keyboard of run.input (else run.keyboard) and, when set, the dialogs
    // of run.dialogs and the clock of run.clock (else one at StartTime).
    ViewerRun RunWith(ViewerRun run, std::vector<std::string> args,
                      std::shared_ptr<MessageSink> messageBox = nullptr,
                      std::vector<Text> answers = {}) {
        run.window = std::make_shared<HeadlessWindowSystem>(
            run.input ? run.input : KeyboardPtr(run.keyboard), true);
        if (!run.dialogs) run.dialogs = std::make_shared<RecordingDialogs>();
        if (!answers.empty()) run.dialogs->answers = std::move(answers);
        if (!run.clock) run.clock = std::make_shared<FakeClock>(StartTime());
        ViewerContext context;
        // The arguments as the program reads them: its options taken out.
        const ViewerCommandLine line = ReadViewerCommandLine(args);
        for (const std::string& a : line.arguments) context.arguments.push_back(TextFromBytes(a));
        context.level = line.level;
        context.startFolder = TextFromBytes(dir_.string());
        context.windowSystem = run.window;
        context.dialogs = run.dialogs;
        context.clock = run.clock;
        context.messageBox = std::move(messageBox);
        context.log = OpenLogClosedAtExit(run.clock);
        viewer = std::make_shared<Viewer>(context);
        run.viewer = viewer;
        run.status = RunViewer(*viewer);
        RunExitHooks();
        return run;
    }

    // RunViewer on test.DAT over a keyboard that plays the events on the run's fake clock
    // (at 0 when the run starts), noting watch(viewer) at each turn.
    std::shared_ptr<WatchedKeyboard> RunTimed(std::vector<TimedEvent> events,
                                              std::function<int(const Viewer&)> watch) {
        ViewerRun run;
        run.clock = std::make_shared<FakeClock>(StartTime());
        auto keyboard = std::make_shared<WatchedKeyboard>(run.clock, std::move(events),
                                                          [this, watch] { return watch(*viewer); });
        run.input = keyboard;
        run = RunWith(std::move(run), {"kelvarn-viewer", "test.DAT"});
        EXPECT_EQ(run.status, 0);
        return keyboard;
    }

    static std::string FileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The log's lines; fails the test when a line feed comes without its carriage return
    // or the last line has no line end.
    static std::vector<std::string> LogLines() {
        const std::string bytes = FileBytes("log.txt");
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\n') continue;
            EXPECT_TRUE(i > start && bytes[i - 1] == '\r') << "bare line feed at byte " << i;
            lines.push_back(bytes.substr(start, i > start ? i - 1 - start : 0));
            start = i + 1;
        }
        EXPECT_EQ(start, bytes.size()) << "the log does not end with a line end";
        return lines;
    }

    // The six lines of a complete level load.
    static std::vector<std::string> LoadLines(const std::string& level,
                                              const std::string& bonus = "BONUS",
                                              const std::string& bonusOutcome = "done") {
        return {"loading level file " + level + "... done",
                "loading background tiles from BG... done",
                "loading foreground tiles from FG... done",
                "loading bonus tiles from " + bonus + "... " + bonusOutcome,
                "loading actor sprites... done",
                ""};
    }

    // The log's lines from the one after the header and the directory lines on.
    static std::vector<std::string> LinesAfterDirectory() {
        std::vector<std::string> lines = LogLines();
        if (lines.size() < 7) return {};
        return std::vector<std::string>(lines.begin() + 7, lines.end());
    }

    // The viewer of the latest Run.
    std::shared_ptr<Viewer> viewer;
    std::filesystem::path dir_;
    std::filesystem::path previousDir_;
};

}  // namespace kelvarn::viewertest
