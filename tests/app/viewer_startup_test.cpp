// The viewer's start-up and its ends, run headless: the log to the byte, the choice of
// the archive, the early exits and an escaping stream error.
#include <gtest/gtest.h>

#include <ostream>

#include "archive/level_listing.h"
#include "tests/app/viewer_fixture.h"

namespace kelvarn::viewertest {
namespace {

// Runs the viewer headless and checks the traces a run leaves: the exit status, log.txt, the
// title, the window requests and the dialogs. A test first writes its archive into the working
// directory, then runs the viewer on scripted key turns with a clock that stands in for the
// system's, and last reads the results. Tests that need their own clock or window system, or
// expect an exception, fill a ViewerContext by hand and call RunViewer themselves. Where such a
// test passes in a log from OpenLogClosedAtExit, it calls RunExitHooks before it looks for the
// closing lines.
const std::string kTitle = "Kelvarn Level Viewer v1.0 - test.DAT";

// The 47 equals signs hold for test.DAT alone, since the rule is as long as the heading above it.
// The last element is the blank line under the header.
std::vector<std::string> Header(const std::string& created = "05 Mar 2024 - 14:03:59") {
    // "Kelvarn Level Viewer v1.0" (25) + " - test.DAT" (11) + " - Log File" (11).
    return {kTitle + " - Log File", std::string(47, '='), "Created: " + created, ""};
}

// Joins the groups in order. An empty group adds nothing, while a group holding "" adds a blank
// log line.
std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The lines as the log holds them, each ended by CR LF.
std::string Crlf(const std::vector<std::string>& lines) {
    std::string out;
    // The last line gets its CR LF too, so {"a", ""} becomes "a", CR LF, CR LF. A line still
    // unfinished in the log has to be appended after the call, as the stream error test does.
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

using ViewerStartUp = ViewerTest;

TEST_F(ViewerStartUp, WritesTheLogToTheByte) {
    WriteStandardArchive();
    const ViewerRun run = Run({Turn({}, {Key::Escape})});
    EXPECT_EQ(run.status, 0);
    // Spelled out without Header or Crlf, so a mistake in those helpers cannot hide here. Of the
    // two empty lines before "Closed", the first ends the block of the loaded level and the second
    // belongs to the closing; a run whose level fails to load has just one.
    const std::string expected =
        "Kelvarn Level Viewer v1.0 - test.DAT - Log File\r\n"
        "===============================================\r\n"
        "Created: 05 Mar 2024 - 14:03:59\r\n"
        "\r\n"
        "reading level file entries from \"test.DAT\"... done\r\n"
        "number of level files: 3\r\n"
        "\r\n"
        "loading level file ALPHA... done\r\n"
        "loading background tiles from BG... done\r\n"
        "loading foreground tiles from FG... done\r\n"
        "loading bonus tiles from BONUS... done\r\n"
        "loading actor sprites... done\r\n"
        "\r\n"
        "\r\n"
        "Closed: 05 Mar 2024 - 14:03:59\r\n";
    EXPECT_EQ(FileBytes("log.txt"), expected);
}

TEST_F(ViewerStartUp, OpensTheWindowAfterTheFirstLevelWithHardEdgedImages) {
    WriteStandardArchive();
    WriteDigits();
    const ViewerRun run = Run({Turn({}, {Key::Escape})});
    EXPECT_TRUE(run.dialogs->requests.empty());
    ASSERT_EQ(run.window->Requests().size(), 1u);
    const WindowRequest& request = run.window->Requests()[0];
    EXPECT_EQ(request.width, 640);
    EXPECT_EQ(request.height, 480);
    EXPECT_EQ(request.depth, 0);
    EXPECT_EQ(request.hertz, 60);
    EXPECT_EQ(request.flags, 0);
    EXPECT_EQ(BytesFromText(request.title), kTitle + " - ALPHA");
    EXPECT_EQ(BytesFromText(viewer->Title()), kTitle);

    // The first level's images and the digits: hard-edged, as every level's.
    ASSERT_TRUE(viewer->Level().bgTiles && viewer->Level().fgTiles && viewer->Level().bonusTiles &&
                viewer->FlagDigits());
    EXPECT_EQ(viewer->Level().bgTiles->Flags(), 0u);
    EXPECT_EQ(viewer->Level().fgTiles->Flags(), 0u);
    EXPECT_EQ(viewer->Level().bonusTiles->Flags(), 0u);
    EXPECT_EQ(viewer->FlagDigits()->Flags(), 0u);
    EXPECT_EQ(viewer->FlagDigits()->FrameCount(), 16);
    EXPECT_EQ(viewer->ImageFlags(), 0u);
    ASSERT_EQ(viewer->Level().map->Actors.size(), 3u);
    EXPECT_NE(viewer->Level().sprites[0], nullptr);
    EXPECT_NE(viewer->Level().sprites[0], viewer->Level().sprites[1]);
    EXPECT_EQ(run.window->PresentedCount(), 1);
}

// However the loop ends, the log closes with an empty line and the time of the end; a
// turn without a change sleeps 50 ms and draws nothing.
TEST_F(ViewerStartUp, EscAndWindowCloseEndWithTheClosedLine) {
    WriteStandardArchive();
    const std::vector<KeyTurn> idle = Repeat(Turn({}), 20);
    // The third argument of Turn closes the window, so both ways out run through the same checks.
    for (const KeyTurn& end : {Turn({}, {Key::Escape}), Turn({}, {}, true)}) {
        const ViewerRun run = Run(Then(idle, {end}));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.keyboard->TurnsPolled(), 21);
        // The 20 idle turns sleep 50 ms each, 1000 ms in all, and the ending turn does not sleep.
        // The fake clock moves on by what was slept, so a run begun at 14:03:59 closes at
        // 14:04:00. The one picture presented is the first.
        EXPECT_EQ(run.clock->sleeps, 20);
        EXPECT_EQ(run.clock->sleptMs, 1000);
        EXPECT_EQ(run.window->PresentedCount(), 1);
        const std::vector<std::string> lines = LogLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "");
        EXPECT_EQ(lines.back(), "Closed: 05 Mar 2024 - 14:04:00");
    }
}

// A clock that turns midnight between its first and its second reading.
class MidnightClock : public Clock {
public:
    std::tm LocalTime() override {
        // Zeroing the struct matters for the second branch, which leaves the hour, minute and
        // second at 0, that is midnight.
        std::tm when{};
        // The time depends on the number of readings and not on sleeping: the first gives 31 Dec
        // 2024 23:59:59, later ones 1 Jan 2025 00:00:00. In std::tm years count from 1900 and
        // months from 0, so 11 is December.
        if (readings_++ == 0) {
            when.tm_year = 2024 - 1900;
            when.tm_mon = 11;
            when.tm_mday = 31;
            when.tm_hour = 23;
            when.tm_min = 59;
            when.tm_sec = 59;
        } else {
            when.tm_year = 2025 - 1900;
            when.tm_mon = 0;
            when.tm_mday = 1;
        }
        return when;
    }
    void SleepMs(int) override {}
    uint64_t NowMs() override { return 0; }

private:
    int readings_ = 0;
};

// The header takes 23:59:59 from the first reading and 01 Jan 2025 from the second, a moment that
// neither reading gave. Reading the date first would log 31 Dec 2024 - 00:00:00, and a single
// reading 31 Dec 2024 - 23:59:59. One more reading before the header would also change the result.
TEST_F(ViewerStartUp, TakesTheTimeBeforeTheDate) {
    WriteStandardArchive();
    ViewerContext context;
    context.arguments = {u"kelvarn-viewer", u"test.DAT"};
    context.windowSystem = std::make_shared<HeadlessWindowSystem>(
        std::make_shared<ScriptedKeyboard>(std::vector<KeyTurn>{Turn({}, {Key::Escape})}));
    context.dialogs = std::make_shared<RecordingDialogs>();
    context.clock = std::make_shared<MidnightClock>();
    EXPECT_EQ(RunViewer(context), 0);
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "Created: 01 Jan 2025 - 23:59:59");
}

struct ArchiveChoice {
    const char* name;
    std::vector<std::string> args;
    bool requester;      // the requester is shown (and answers "chosen.DAT")
    const char* titled;  // the file name the title ends with
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const ArchiveChoice& c, std::ostream* os) {
    *os << c.name;
}

class ViewerArchiveChoice : public ViewerTest,
                            public ::testing::WithParamInterface<ArchiveChoice> {};

TEST_P(ViewerArchiveChoice, TakesTheArgumentOnlyWhenItIsOneExistingFile) {
    const ArchiveChoice& c = GetParam();
    ArchiveWriter writer;
    AddStandardLevels(writer);
    AddGraphics(writer);
    WriteArchive(writer, "test.DAT");
    WriteArchive(writer, "chosen.DAT");
    std::filesystem::create_directory("sub");
    WriteArchive(writer, "sub/inner.DAT");

    const ViewerRun run = Run({Turn({}, {Key::Escape})}, c.args, nullptr, {u"chosen.DAT"});
    EXPECT_EQ(run.status, 0);
    if (c.requester) {
        ASSERT_EQ(run.dialogs->requests.size(), 1u);
        EXPECT_EQ(run.dialogs->requests[0].title, u"Open DAT File");
        EXPECT_EQ(run.dialogs->requests[0].filter, u"DAT Files (*.DAT):DAT");
        // In the folder the program was started from.
        EXPECT_EQ(run.dialogs->requests[0].initialPath, TextFromBytes(dir_.string()));
    } else {
        EXPECT_TRUE(run.dialogs->requests.empty());
    }
    EXPECT_EQ(BytesFromText(viewer->Title()),
              std::string("Kelvarn Level Viewer v1.0 - ") + c.titled);
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 5u);
    const std::string path = c.requester ? "chosen.DAT" : c.args[1];
    EXPECT_EQ(lines[4], "reading level file entries from \"" + path + "\"... done");
    EXPECT_EQ(lines[5], "number of level files: 3");
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewerArchiveChoice,
    ::testing::Values(
        ArchiveChoice{"OneExistingFile", {"kelvarn-viewer", "test.DAT"}, false, "test.DAT"},
        // Relative to the working directory, which the program makes its own folder.
        ArchiveChoice{"RelativePath", {"kelvarn-viewer", "sub/inner.DAT"}, false, "inner.DAT"},
        ArchiveChoice{"Backslashes", {"kelvarn-viewer", "sub\\inner.DAT"}, false, "inner.DAT"},
        ArchiveChoice{"NoArgument", {"kelvarn-viewer"}, true, "chosen.DAT"},
        ArchiveChoice{"Directory", {"kelvarn-viewer", "sub"}, true, "chosen.DAT"},
        ArchiveChoice{"MissingFile", {"kelvarn-viewer", "missing.DAT"}, true, "chosen.DAT"},
        ArchiveChoice{
            "TwoArguments", {"kelvarn-viewer", "test.DAT", "test.DAT"}, true, "chosen.DAT"}),
    [](const ::testing::TestParamInfo<ArchiveChoice>& info) { return info.param.name; });

TEST_F(ViewerStartUp, CancelledRequesterEndsAtOnceAndKeepsTheOldLog) {
    const std::string old = "an earlier run\r\n";
    {
        std::ofstream out("log.txt", std::ios::binary);
        out << old;
    }
    // No answer is supplied, which makes the requester count as cancelled. The archive must be
    // settled before the log is opened for writing, or the earlier run's text would be lost.
    const ViewerRun run = Run({}, {"kelvarn-viewer"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.dialogs->requests.size(), 1u);
    EXPECT_TRUE(run.window->Requests().empty());
    EXPECT_TRUE(run.dialogs->messages.empty());
    EXPECT_EQ(FileBytes("log.txt"), old);
}

// --level LEVEL opens on the level it names (by the rule of LevelReference); a level it
// does not name is told in a box and the first level shows.
struct StartLevelCase {
    const char* name;
    std::vector<std::string> args;
    int32_t level;     // the level shown
    const char* told;  // the box's text, or empty
};
void PrintTo(const StartLevelCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewerStartLevel : public ViewerTest, public ::testing::WithParamInterface<StartLevelCase> {};

TEST_P(ViewerStartLevel, OpensOnTheLevelTheOptionNames) {
    const StartLevelCase& c = GetParam();
    WriteStandardArchive();
    const ViewerRun run = Run({Turn({}, {Key::Escape})}, c.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(viewer->CurrentLevel(), c.level);
    ASSERT_TRUE(viewer->Level().map);
    static const char* const kNames[] = {"ALPHA", "BETA", "GAMMA"};
    EXPECT_EQ(BytesFromText(run.window->Requests().at(0).title), kTitle + " - " + kNames[c.level]);
    // The log loads that level alone.
    const std::vector<std::string> after = LinesAfterDirectory();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0], std::string("loading level file ") + kNames[c.level] + "... done");
    if (*c.told == 0) {
        EXPECT_TRUE(run.dialogs->messages.empty());
    } else {
        ASSERT_EQ(run.dialogs->messages.size(), 1u);
        EXPECT_EQ(BytesFromText(run.dialogs->messages[0].text), c.told);
        EXPECT_TRUE(run.dialogs->messages[0].error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewerStartLevel,
    ::testing::Values(
        StartLevelCase{"ByName", {"kelvarn-viewer", "--level", "BETA", "test.DAT"}, 1, ""},
        StartLevelCase{
            "ByNameAnyCaseAndBlanks", {"kelvarn-viewer", "--level", " gamma ", "test.DAT"}, 2, ""},
        StartLevelCase{"ByIndex", {"kelvarn-viewer", "--level", "1", "test.DAT"}, 1, ""},
        StartLevelCase{"ByHexIndexJoined", {"kelvarn-viewer", "--level=0x2", "test.DAT"}, 2, ""},
        StartLevelCase{"AfterTheArchive", {"kelvarn-viewer", "test.DAT", "--level", "2"}, 2, ""},
        StartLevelCase{"WithoutTheOption", {"kelvarn-viewer", "--", "test.DAT"}, 0, ""},
        StartLevelCase{"IndexPastTheLevels",
                       {"kelvarn-viewer", "--level", "3", "test.DAT"},
                       0,
                       "ERROR: No level 3 in test.DAT; the first level is shown."},
        StartLevelCase{"UnknownName",
                       {"kelvarn-viewer", "--level", "DELTA", "test.DAT"},
                       0,
                       "ERROR: No level DELTA in test.DAT; the first level is shown."}),
    [](const ::testing::TestParamInfo<StartLevelCase>& info) { return info.param.name; });

TEST_F(ViewerStartUp, ArchiveWithoutLevelsIsToldAndEnds) {
    ArchiveWriter writer;
    // Graphics without a single level: the directory reads without error and the count is 0, so
    // this ending differs from a read failure.
    AddGraphics(writer);
    WriteArchive(writer);
    const ViewerRun run = Run({Turn({}, {Key::Escape})});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.window->Requests().empty());
    ASSERT_EQ(run.dialogs->messages.size(), 1u);
    EXPECT_EQ(BytesFromText(run.dialogs->messages[0].caption), kTitle);
    EXPECT_EQ(run.dialogs->messages[0].text, u"ERROR: No levels found in test.DAT");
    EXPECT_TRUE(run.dialogs->messages[0].error);
    EXPECT_EQ(LogLines(), Concat({Header(),
                                  {"reading level file entries from \"test.DAT\"... done",
                                   "number of level files: 0", "", "no level files to show", "",
                                   "Closed: 05 Mar 2024 - 14:03:59"}}));
}

TEST_F(ViewerStartUp, MissingBackgroundTilesEndAfterTheMessage) {
    ArchiveWriter writer;
    AddStandardLevels(writer);
    // The false leaves out the background tiles; the levels themselves still load.
    AddGraphics(writer, false);
    WriteArchive(writer);
    auto messages = std::make_shared<RecordingMessageBox>();
    const ViewerRun run = Run({Turn({}, {Key::Escape})}, {"kelvarn-viewer", "test.DAT"}, messages);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.window->Requests().size(), 1u);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].first, u"ERROR: Couldn't load tile graphics!");
    EXPECT_TRUE(messages->shown[0].second);
    // The window is already open when the tiles turn out to be missing, but the loop is not
    // entered: the scripted Escape stays unread and nothing is drawn.
    EXPECT_EQ(run.keyboard->TurnsPolled(), 0);
    EXPECT_EQ(run.window->PresentedCount(), 0);
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 9u);
    // Index 8 follows four header lines, the two directory lines, a blank and the level's own
    // line.
    EXPECT_EQ(lines[8], "loading background tiles from BG... error");
    EXPECT_EQ(lines.back(), "Closed: 05 Mar 2024 - 14:03:59");
}

// The directory walk meets an entry whose data runs past the end of the file: the read
// error leaves RunViewer, and the exit hook that the program registers still closes the
// log.
TEST_F(ViewerStartUp, StreamErrorEscapesAndTheLogIsClosed) {
    ArchiveWriter writer;
    AddStandardLevels(writer);
    // CUT claims 5000 bytes but three follow, so the header of AFTER lies inside the claimed data
    // and is not reached as an entry.
    writer.AddRaw(testkit::EntryHeader(3, 5000, "CUT", 0));
    writer.AddRaw({1, 2, 3});
    writer.AddRaw(testkit::EntryHeader(3, 1, "AFTER", 0));
    WriteArchive(writer);
    ViewerContext context;
    context.arguments = {u"kelvarn-viewer", u"test.DAT"};
    context.windowSystem = std::make_shared<HeadlessWindowSystem>();
    context.dialogs = std::make_shared<RecordingDialogs>();
    context.clock = std::make_shared<FakeClock>(StartTime());
    context.log = OpenLogClosedAtExit(context.clock);
    EXPECT_THROW(RunViewer(context), TStreamReadException);
    // The line begun before the error is on disk already, without its line end.
    EXPECT_EQ(FileBytes("log.txt"),
              Crlf(Header()) + "reading level file entries from \"test.DAT\"... ");
    // Called by hand in place of the program's exit, as the exception skipped the normal closing.
    // The closing's empty line is a bare line end; here it finishes the line that was cut short,
    // so no blank line shows before "Closed".
    RunExitHooks();
    EXPECT_EQ(LogLines(), Concat({Header(),
                                  {"reading level file entries from \"test.DAT\"... ",
                                   "Closed: 05 Mar 2024 - 14:03:59"}}));
}

// Every log operation reaches the file at once: while the loop runs, the file holds the
// whole start-up and each level load that has happened so far.
TEST_F(ViewerStartUp, LogIsOnDiskAfterEveryOperation) {
    WriteStandardArchive();
    std::vector<std::string> seen;
    ViewerRun run;
    // The hook reads the file at each poll, while the run is still going and the log not yet
    // closed.
    run.keyboard = std::make_shared<HookedKeyboard>(
        Taps(Key::PageDown, 1), [&](int) { seen.push_back(FileBytes("log.txt")); });
    run = RunWith(std::move(run), {"kelvarn-viewer", "test.DAT"});
    const std::string start = Crlf(Concat(
        {Header(),
         {"reading level file entries from \"test.DAT\"... done", "number of level files: 3", ""},
         LoadLines("ALPHA")}));
    ASSERT_EQ(seen.size(), 3u);
    // The first poll comes before PageDown has acted, so only ALPHA is logged. By the second,
    // BETA's block has been added and nothing before it has changed.
    EXPECT_EQ(seen[0], start);
    EXPECT_EQ(seen[1], start + Crlf(LoadLines("BETA")));
}

// A first level whose map cannot be loaded (its map info entry is stored empty) is told
// as a switch to it tells it: the window opens, the notice picture is drawn, then the box
// "ERROR: Couldn't load level EMPTY!"; the viewer stays, and Page Down leads to the next
// level, or to EMPTY again (and its box) when it is the only one.
struct UnloadableStart {
    const char* name;
    bool intactLevelsFollow;
    int boxes;              // the boxes of EMPTY, at start and after Page Down
    bool mapAfterPageDown;  // Page Down loads a map
};
void PrintTo(const UnloadableStart& c, std::ostream* os) {
    *os << c.name;
}

class ViewerUnloadableStart : public ViewerTest,
                              public ::testing::WithParamInterface<UnloadableStart> {};

// Notes, for each box, whether the viewer had its window by then.
class WindowAtBox : public RecordingMessageBox {
public:
    explicit WindowAtBox(const std::shared_ptr<Viewer>& viewer) : viewer_(viewer) {}
    void Show(const Text& text, bool error) override {
        windowOpen.push_back(viewer_ && viewer_->GetScreen().GetCanvas() != nullptr);
        RecordingMessageBox::Show(text, error);
    }
    std::vector<bool> windowOpen;

private:
    const std::shared_ptr<Viewer>& viewer_;
};

TEST_P(ViewerUnloadableStart, ShowsTheBoxAndTheNoticeAndStays) {
    const UnloadableStart& c = GetParam();
    ArchiveWriter writer;
    writer.Add(0, "EMPTY", {});
    if (c.intactLevelsFollow) AddStandardLevels(writer);
    AddGraphics(writer);
    WriteArchive(writer);
    auto boxes = std::make_shared<WindowAtBox>(viewer);
    const ViewerRun run =
        Run(Then(Then({Turn({})}, Taps(Key::PageDown, 1)), {Turn({}, {Key::Escape})}),
            {"kelvarn-viewer", "test.DAT"}, boxes);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.window->Requests().size(), 1u);
    EXPECT_EQ(run.keyboard->TurnsPolled(), 4);
    ASSERT_EQ(boxes->shown.size(), static_cast<size_t>(c.boxes));
    for (size_t i = 0; i < boxes->shown.size(); ++i) {
        EXPECT_EQ(boxes->shown[i].first, u"ERROR: Couldn't load level EMPTY!");
        EXPECT_TRUE(boxes->shown[i].second);
        EXPECT_TRUE(boxes->windowOpen[i]);
    }

    // The notice before the box and again on the first turn: clear colour, white text in
    // the middle.
    const auto& pictures = run.Pictures();
    ASSERT_GE(pictures.size(), 3u);
    for (size_t i : {0u, 1u}) {
        const PixelImage& notice = *pictures[i];
        EXPECT_EQ(notice.ReadPixel(0, 0), kClearColour);
        int white = 0;
        for (int y = 200; y < 280; ++y)
            for (int x = 0; x < 640; ++x) white += notice.ReadPixel(x, y) == kWhite;
        EXPECT_GT(white, 50) << "picture " << i;
    }
    EXPECT_EQ(viewer->Level().map != nullptr, c.mapAfterPageDown);
    EXPECT_EQ(viewer->CurrentLevel(), c.intactLevelsFollow ? 1 : 0);

    std::vector<std::string> expected = {"loading level file EMPTY... error"};
    if (c.intactLevelsFollow) {
        const std::vector<std::string> alpha = LoadLines("ALPHA");
        expected.insert(expected.end(), alpha.begin(), alpha.end());
    } else {
        expected.push_back("loading level file EMPTY... error");
    }
    expected.push_back("");
    expected.push_back("Closed: 05 Mar 2024 - 14:03:59");
    EXPECT_EQ(LinesAfterDirectory(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewerUnloadableStart,
                         ::testing::Values(UnloadableStart{"BeforeIntactLevels", true, 1, true},
                                           UnloadableStart{"TheOnlyLevel", false, 2, false}),
                         [](const ::testing::TestParamInfo<UnloadableStart>& info) {
                             return info.param.name;
                         });

// Past kMaxListedLevels map info entries the list holds the first ones only; the log
// counts them all and says so, and a message tells the user.
TEST_F(ViewerStartUp, LevelListPastTheLimitKeepsTheFirstLevelsAndSaysSo) {
    ArchiveWriter writer;
    for (size_t i = 0; i < kMaxListedLevels + 2; ++i) writer.Add(0, "EMPTY", {});
    WriteArchive(writer);
    const ViewerRun run = Run({Turn({}, {Key::Escape})});
    EXPECT_EQ(run.status, 0);
    // Then the box of the first level, which cannot be loaded.
    ASSERT_EQ(run.dialogs->messages.size(), 2u);
    EXPECT_EQ(run.dialogs->messages[0].text,
              u"The archive holds 10002 levels; only the first 10000 are listed.");
    EXPECT_FALSE(run.dialogs->messages[0].error);
    EXPECT_EQ(run.dialogs->messages[1].text, u"ERROR: Couldn't load level EMPTY!");
    EXPECT_EQ(
        LogLines(),
        Concat({Header(),
                {"reading level file entries from \"test.DAT\"... done",
                 "number of level files: 10002", "only the first 10000 are listed", "",
                 "loading level file EMPTY... error", "", "Closed: 05 Mar 2024 - 14:03:59"}}));
}

// A log that cannot be made takes nothing away from the run.
TEST_F(ViewerStartUp, RunsWithoutALogFile) {
    WriteStandardArchive();
    // A folder of that name keeps a file from being created there.
    std::filesystem::create_directory("log.txt");
    const ViewerRun run = Run({Turn({Key::Right}), Turn({}, {Key::Escape})});
    EXPECT_EQ(run.status, 0);
    // One picture at the start and one after the scroll to the right; the Escape turn adds none.
    EXPECT_EQ(run.window->PresentedCount(), 2);
    EXPECT_TRUE(std::filesystem::is_directory("log.txt"));
}

// Returns null for both the window and the keyboard, so a run that went on into its loop would
// have no keyboard to poll.
class NoWindowSystem : public WindowSystem {
public:
    CanvasPtr OpenWindow(const WindowRequest&) override { return nullptr; }
    KeyboardPtr GetKeyboard() override { return nullptr; }
};

TEST_F(ViewerStartUp, WindowThatCannotOpenIsToldAndEndsWithStatus1) {
    WriteStandardArchive();
    ViewerContext context;
    context.arguments = {u"kelvarn-viewer", u"test.DAT"};
    context.windowSystem = std::make_shared<NoWindowSystem>();
    auto dialogs = std::make_shared<RecordingDialogs>();
    context.dialogs = dialogs;
    context.clock = std::make_shared<FakeClock>(StartTime());
    context.log = OpenLogClosedAtExit(context.clock);
    // Status 1 sets this failure apart from the other early endings here, which return 0 even
    // after an error message.
    EXPECT_EQ(RunViewer(context), 1);
    RunExitHooks();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].text, u"ERROR: Couldn't open the viewer window!");
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 3u);
    // Third from the end, because the closing adds an empty line and the "Closed" line after it.
    EXPECT_EQ(lines[lines.size() - 3], "could not open the window");
}

}  // namespace
}  // namespace kelvarn::viewertest
