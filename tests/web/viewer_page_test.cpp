// The viewer as the page runs it: the same pictures as the viewer for the same keys, the
// boxes shown one at a time while the viewer waits, the 50 ms pause, and archives that
// cannot be shown followed by one that can.
#include "app/web/viewer_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/viewer_fixture.h"

namespace kelvarn::viewertest {
namespace {

// The page keeps its files in its own folder inside the test's folder; it is made on
// the first OpenFile (and moves the working directory there), after the test has
// written its archives and hexdigits.png.
class PageTest : public ViewerTest {
protected:
    void TearDown() override {
        page_.reset();
        ViewerTest::TearDown();
    }

    void OpenFile(const std::string& name, const std::string& file) {
        if (!page_) {
            page_ = std::make_unique<ViewerPage>((dir_ / "page").string());
            const std::string digits = FileBytes((dir_ / "hexdigits.png").string());
            if (!digits.empty()) {
                ASSERT_TRUE(page_->PutFile("hexdigits.png",
                                           reinterpret_cast<const uint8_t*>(digits.data()),
                                           digits.size()));
            }
        }
        const std::string bytes = FileBytes((dir_ / file).string());
        page_->Open(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }

    // Frames 17 ms apart until one draws; false when none does within a second.
    bool DrawNext() {
        for (int i = 0; i < 60; ++i) {
            now_ += 17;
            if (page_->Frame(now_)) return true;
        }
        return false;
    }

    std::vector<uint8_t> Picture() const {
        const PixelImage* picture = page_->Picture();
        if (!picture) return {};
        const uint8_t* data = picture->Data();
        return std::vector<uint8_t>(data, data + picture->Width() * picture->Height() * 4);
    }

    static std::vector<uint8_t> PictureBytes(const PixelImage& picture) {
        return std::vector<uint8_t>(picture.Data(),
                                    picture.Data() + picture.Width() * picture.Height() * 4);
    }

    // GOOD (60 x 40, room to scroll), then ODD, whose actor's sprite entry has a wrong flag
    // byte: switching to ODD shows a warning box, and the map loads all the same.
    static void WriteSecondLevelWarns() {
        ArchiveWriter writer;
        GridLevel("GOOD", 60, 40, "BONUS").AddTo(writer);
        GridLevel("ODD", 40, 30, "BONUS").Actor(1, 48, 64, "ODD").AddTo(writer);
        AddGraphics(writer);
        testkit::Bytes odd = testkit::SolidSpriteEntry(8, 2, -3, -1, 12);
        odd[0] = 0;
        writer.Add(64, "ODD", odd);
        WriteArchive(writer);
    }

    // The level files loaded so far: one line each in the log.
    static int LevelLoads() {
        int loads = 0;
        for (const std::string& line : LogLines())
            if (line.rfind("loading level file ", 0) == 0) ++loads;
        return loads;
    }

    std::unique_ptr<ViewerPage> page_;
    double now_ = 0;
};

struct Press {
    Key vk;
    bool hitKey;  // read as a hit count, else with the key repeat
};

TEST_F(PageTest, ShowsThePicturesOfTheViewerForTheSameKeys) {
    WriteStandardArchive();
    WriteDigits();
    const std::vector<Press> presses = {
        {Key::Right, false}, {Key::Right, false}, {Key::Right, false},
        {Key::Down, false},  {Key::Down, false},  {Key::PageDown, false},
        {Key::F6, true},     {Key::Tab, true},    {Key::PageUp, false}};
    // The viewer: each key down for one turn, then a turn without keys.
    std::vector<KeyTurn> turns;
    for (const Press& p : presses) {
        turns.push_back(p.hitKey ? Turn({p.vk}, {p.vk}) : Turn({p.vk}));
        turns.push_back(Turn({}));
    }
    const ViewerRun run = Run(turns);
    ASSERT_EQ(run.Pictures().size(), presses.size() + 1);

    OpenFile("test.DAT", "test.DAT");
    ASSERT_EQ(page_->GetState(), ViewerPage::State::Ready);
    ASSERT_TRUE(DrawNext());
    EXPECT_EQ(Picture(), PictureBytes(*run.Pictures()[0]));
    for (size_t i = 0; i < presses.size(); ++i) {
        SCOPED_TRACE(i);
        page_->Key(KeyCode(presses[i].vk), true);
        ASSERT_TRUE(DrawNext());
        page_->Key(KeyCode(presses[i].vk), false);
        EXPECT_EQ(Picture(), PictureBytes(*run.Pictures()[i + 1]));
        now_ += 50;  // a turn without keys, as between the viewer's presses
        EXPECT_FALSE(page_->Frame(now_));
    }
    EXPECT_EQ(page_->LevelIndex(), 0);  // Page Down, then Page Up
    EXPECT_EQ(page_->LevelName(), u"ALPHA");
    EXPECT_EQ(page_->Title(), u"Kelvarn Level Viewer v1.0 - test.DAT - ALPHA");
    EXPECT_EQ(page_->ArchiveName(), u"test.DAT");
}

// The mouse and the inspection keys reach the viewer as they do from the desktop window:
// a drag of two tiles to the left, I, a click that holds the cell under it, the mouse
// moved on. The viewer gets the same, one read of the pointer per turn.
TEST_F(PageTest, TheMouseAndTheInspectionKeysActAsInTheViewer) {
    WriteStandardArchive();
    constexpr Key kVkI = KeyAfter(Key::A, 'I' - 'A');
    // A press at (fromX, fromY) read with the pointer already at (x, y).
    auto dragged = [](int x, int y, int fromX, int fromY) {
        PointerState p = PointerAt(x, y, false, 1);
        p.pressX = fromX;
        p.pressY = fromY;
        return p;
    };
    ViewerRun run;
    run.keyboard = std::make_shared<ScriptedKeyboard>(
        std::vector<KeyTurn>{Turn({}), Turn({}), Turn({}, {kVkI}), Turn({}), Turn({}), Turn({})},
        std::vector<PointerState>{PointerAt(320, 240), dragged(288, 240, 320, 240),
                                  PointerAt(100, 100), PointerAt(100, 100, false, 1),
                                  PointerAt(500, 400)});
    run = RunWith(std::move(run), {"kelvarn-viewer", "test.DAT"});
    ASSERT_TRUE(run.window->LastPicture());
    ASSERT_TRUE(viewer->Inspection().held);
    EXPECT_EQ(*viewer->Inspection().held, (CellPosition{8, 6}));
    const std::vector<uint8_t> expected = PictureBytes(*run.window->LastPicture());

    OpenFile("test.DAT", "test.DAT");
    ASSERT_TRUE(DrawNext());
    const std::vector<uint8_t> first = Picture();
    page_->PointerMove(320, 240, true);
    page_->PointerButton(320, 240, true);
    page_->PointerMove(288, 240, true);
    page_->PointerButton(288, 240, false);
    ASSERT_TRUE(DrawNext());  // scrolled
    page_->PointerMove(100, 100, true);
    page_->Key(KeyCode(kVkI), true);
    page_->Key(KeyCode(kVkI), false);
    ASSERT_TRUE(DrawNext());  // the information on
    page_->PointerButton(100, 100, true);
    page_->PointerButton(100, 100, false);
    ASSERT_TRUE(DrawNext());  // held
    page_->PointerMove(500, 400, true);
    for (int i = 0; i < 10; ++i) page_->Frame(now_ += 60);
    EXPECT_NE(Picture(), first);
    EXPECT_EQ(Picture(), expected);
}

// Esc never ends the run on the page: on the map it does nothing, over the level list it
// closes the list, as in the desktop window.
TEST_F(PageTest, EscClosesTheLevelListAndEndsNothing) {
    WriteStandardArchive();
    constexpr Key kVkL = KeyAfter(Key::A, 'L' - 'A');
    OpenFile("test.DAT", "test.DAT");
    ASSERT_TRUE(DrawNext());
    const std::vector<uint8_t> map = Picture();
    auto tap = [&](Key key) {
        page_->Key(KeyCode(key), true);
        page_->Key(KeyCode(key), false);
    };
    tap(Key::Escape);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(page_->Frame(now_ += 60));
    EXPECT_EQ(page_->GetState(), ViewerPage::State::Ready);
    tap(kVkL);
    ASSERT_TRUE(DrawNext());
    EXPECT_NE(Picture(), map);
    tap(Key::Escape);
    ASSERT_TRUE(DrawNext());
    EXPECT_EQ(Picture(), map);
    tap(Key::Escape);
    for (int i = 0; i < 5; ++i) page_->Frame(now_ += 60);
    EXPECT_EQ(page_->GetState(), ViewerPage::State::Ready);
}

TEST_F(PageTest, AFrameAfterATurnWithoutAChangeWaits50Milliseconds) {
    WriteStandardArchive();
    OpenFile("test.DAT", "test.DAT");
    ASSERT_TRUE(page_->Frame(1000));  // the first turn draws; nothing else is due
    page_->Key(KeyCode(Key::Right), true);
    EXPECT_FALSE(page_->Frame(1049));  // no turn yet: the key is still unread
    const std::vector<uint8_t> before = Picture();
    EXPECT_FALSE(page_->Frame(1050));  // the turn that reads the key
    EXPECT_TRUE(page_->Frame(1051));   // a change is drawn at the next frame
    EXPECT_NE(Picture(), before);
}

TEST_F(PageTest, TheViewerWaitsWhileABoxIsOpenAndTheKeysDoNotReachIt) {
    WriteStandardArchive();
    OpenFile("test.DAT", "test.DAT");
    ASSERT_TRUE(DrawNext());
    const std::vector<uint8_t> first = Picture();
    page_->Key(KeyCode(Key::F1), true);
    page_->Key(KeyCode(Key::F1), false);
    for (int i = 0; i < 5 && page_->GetState() != ViewerPage::State::Message; ++i) DrawNext();
    ASSERT_EQ(page_->GetState(), ViewerPage::State::Message);
    EXPECT_EQ(page_->Box().caption, u"Kelvarn Level Viewer v1.0 - test.DAT");
    EXPECT_EQ(page_->Box().text, u"Map size:\t\t50 x 35\n\nBG - FG - BONUS");
    EXPECT_FALSE(page_->Box().error);

    page_->Key(KeyCode(Key::Right), true);  // the box has the keys
    EXPECT_FALSE(DrawNext());
    page_->CloseBox();
    EXPECT_EQ(page_->GetState(), ViewerPage::State::Ready);
    DrawNext();  // the picture after the box: unchanged, not scrolled
    EXPECT_EQ(Picture(), first);
    EXPECT_FALSE(DrawNext());
}

TEST_F(PageTest, WarningsOfALevelLoadAreShownInTheirOrderBeforeItsPicture) {
    ArchiveWriter writer;
    GridLevel("GOOD", 40, 30, "BONUS").AddTo(writer);
    LevelBuilder bad = GridLevel("BAD", 40, 30, "BONUS");
    testkit::Bytes background = bad.Body(1);
    background.resize(background.size() - 2);
    bad.Body(1, background).ActorListMarker(0x1234);
    bad.AddTo(writer);
    AddGraphics(writer);
    WriteArchive(writer);

    OpenFile("test.DAT", "test.DAT");
    ASSERT_TRUE(DrawNext());
    page_->Key(KeyCode(Key::PageDown), true);
    EXPECT_FALSE(DrawNext());  // the load's boxes come first
    ASSERT_EQ(page_->GetState(), ViewerPage::State::Message);
    EXPECT_EQ(page_->Box().text, u"WARNING: map size (bg)");
    page_->CloseBox();
    ASSERT_EQ(page_->GetState(), ViewerPage::State::Message);
    EXPECT_EQ(page_->Box().text, u"WARNING: wrong flag in actor file");
    page_->CloseBox();
    EXPECT_TRUE(DrawNext());
    EXPECT_EQ(page_->LevelName(), u"BAD");
    EXPECT_EQ(page_->LevelIndex(), 1);
}

// Page Down opens the warning box during the switch. The page never sees a release made
// while the box is open, yet after the box the key acts no more until it is pressed again:
// one switch, however long the viewer runs on.
TEST_F(PageTest, AKeyThatOpenedABoxActsOnceWhereverItIsReleased) {
    WriteSecondLevelWarns();
    const struct {
        const char* name;
        bool releasedInTheBox;  // else released long after the box is closed
        bool pressedAgain;      // and then pressed once more
        int level, loads;
    } cases[] = {
        {"released while the box is open", true, false, 1, 2},
        {"held on after the box is closed", false, false, 1, 2},
        {"pressed again after the box", true, true, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFile("test.DAT", "test.DAT");
        ASSERT_TRUE(DrawNext());
        page_->Key(KeyCode(Key::PageDown), true);
        EXPECT_FALSE(DrawNext());  // the switch's box comes first
        ASSERT_EQ(page_->GetState(), ViewerPage::State::Message);
        EXPECT_EQ(page_->Box().text, u"WARNING: wrong flag in sprite file");
        if (c.releasedInTheBox) page_->Key(KeyCode(Key::PageDown), false);
        page_->CloseBox();
        EXPECT_EQ(page_->GetState(), ViewerPage::State::Ready);
        // Turns enough for a key still read as held to repeat several times.
        for (int i = 0; i < 20; ++i) page_->Frame(now_ += 60);
        if (!c.releasedInTheBox) page_->Key(KeyCode(Key::PageDown), false);
        if (c.pressedAgain) {
            page_->Key(KeyCode(Key::PageDown), true);
            page_->Key(KeyCode(Key::PageDown), false);
        }
        for (int i = 0; i < 20; ++i) page_->Frame(now_ += 60);
        EXPECT_EQ(page_->GetState(), ViewerPage::State::Ready);  // no other box
        EXPECT_EQ(page_->LevelIndex(), c.level);
        EXPECT_EQ(LevelLoads(), c.loads);
    }
}

// A key held when the page loses the focus acts no more: its release goes elsewhere.
TEST_F(PageTest, AKeyHeldWhenThePageLosesTheFocusActsNoMore) {
    WriteSecondLevelWarns();
    OpenFile("test.DAT", "test.DAT");
    ASSERT_TRUE(DrawNext());
    const std::vector<uint8_t> first = Picture();
    page_->Key(KeyCode(Key::Right), true);
    ASSERT_TRUE(DrawNext());  // one column
    const std::vector<uint8_t> scrolled = Picture();
    EXPECT_NE(scrolled, first);
    page_->ReleaseKeys();
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(page_->Frame(now_ += 60));
    EXPECT_EQ(Picture(), scrolled);
    page_->Key(KeyCode(Key::Right), false);  // the release, back on the page
    page_->Key(KeyCode(Key::Right), true);   // a new press acts
    EXPECT_TRUE(DrawNext());
    EXPECT_NE(Picture(), scrolled);
}

TEST_F(PageTest, AFileThatCannotBeShownLeavesThePageReadyForTheNext) {
    WriteStandardArchive();
    ArchiveWriter noTiles;
    GridLevel("ALPHA", 40, 30, "BONUS").AddTo(noTiles);
    AddGraphics(noTiles, false);
    WriteArchive(noTiles, "notiles.DAT");
    std::ofstream("junk.txt") << "not an archive at all";
    std::ofstream("empty.DAT").close();

    // A damaged archive is told in the viewer's box first, then the stream error ends the
    // run with the page's box.
    const struct {
        const char* file;
        std::u16string damage;
        std::u16string message;
    } cases[] = {
        {"junk.txt",
         u"ERROR: junk.txt: not a DAT archive, or damaged (an entry reaches past the end at "
         u"offset 0)",
         u"Error reading from stream"},
        {"empty.DAT", u"", u"ERROR: No levels found in empty.DAT"},
        {"notiles.DAT", u"", u"ERROR: Couldn't load tile graphics!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        OpenFile(c.file, c.file);
        if (!c.damage.empty()) {
            ASSERT_EQ(page_->GetState(), ViewerPage::State::Message);
            EXPECT_EQ(page_->Box().text, c.damage);
            EXPECT_TRUE(page_->Box().error);
            page_->CloseBox();
        }
        ASSERT_EQ(page_->GetState(), ViewerPage::State::Message);
        EXPECT_EQ(page_->Box().text, c.message);
        EXPECT_TRUE(page_->Box().error);
        page_->CloseBox();
        EXPECT_EQ(page_->GetState(), ViewerPage::State::Error);
        EXPECT_FALSE(DrawNext());
        EXPECT_EQ(page_->LevelIndex(), -1);
        // The run has ended: its log has its closing lines.
        const std::vector<std::string> lines = LogLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("Closed: ", 0), 0u) << lines.back();

        OpenFile("test.DAT", "test.DAT");
        EXPECT_EQ(page_->GetState(), ViewerPage::State::Ready);
        EXPECT_TRUE(DrawNext());
        EXPECT_EQ(page_->LevelName(), u"ALPHA");
    }
}

// A first level whose map cannot be loaded is told in the viewer's box over its notice
// picture, and the run goes on: Page Down leads to the next level, or, when it is the only
// level, to the same box again; Esc ends nothing.
TEST_F(PageTest, AFirstLevelThatCannotBeLoadedIsToldAndTheRunGoesOn) {
    for (const bool intactLevelsFollow : {true, false}) {
        SCOPED_TRACE(intactLevelsFollow ? "before intact levels" : "the only level");
        ArchiveWriter writer;
        writer.Add(0, "EMPTY", {});
        if (intactLevelsFollow) GridLevel("ALPHA", 40, 30, "BONUS").AddTo(writer);
        AddGraphics(writer);
        // Into the test's folder, which the page leaves on its first file.
        WriteArchive(writer, (dir_ / "first.DAT").string());
        OpenFile("first.DAT", "first.DAT");
        ASSERT_EQ(page_->GetState(), ViewerPage::State::Message);
        EXPECT_EQ(page_->Box().text, u"ERROR: Couldn't load level EMPTY!");
        EXPECT_TRUE(page_->Box().error);
        ASSERT_NE(page_->Picture(), nullptr);  // the notice, behind the box
        const std::vector<uint8_t> notice = Picture();
        page_->CloseBox();
        ASSERT_EQ(page_->GetState(), ViewerPage::State::Ready);
        EXPECT_EQ(page_->LevelName(), u"EMPTY");
        ASSERT_TRUE(DrawNext());
        EXPECT_EQ(Picture(), notice);

        page_->Key(KeyCode(Key::Escape), true);
        page_->Key(KeyCode(Key::Escape), false);
        page_->Key(KeyCode(Key::PageDown), true);
        if (intactLevelsFollow) {
            ASSERT_TRUE(DrawNext());
            EXPECT_EQ(page_->GetState(), ViewerPage::State::Ready);
            EXPECT_EQ(page_->LevelName(), u"ALPHA");
            EXPECT_NE(Picture(), notice);
        } else {
            EXPECT_FALSE(DrawNext());  // the box of the switch holds the viewer
            ASSERT_EQ(page_->GetState(), ViewerPage::State::Message);
            EXPECT_EQ(page_->Box().text, u"ERROR: Couldn't load level EMPTY!");
            page_->CloseBox();
            EXPECT_TRUE(DrawNext());
            EXPECT_EQ(page_->GetState(), ViewerPage::State::Ready);
            EXPECT_EQ(page_->LevelName(), u"EMPTY");
            EXPECT_EQ(Picture(), notice);
        }
        page_->Key(KeyCode(Key::PageDown), false);
    }
}

TEST_F(PageTest, AnArchiveNamedLikeAFileOfTheViewerIsKeptApart) {
    WriteStandardArchive();
    OpenFile("log.txt", "test.DAT");
    ASSERT_EQ(page_->GetState(), ViewerPage::State::Ready);
    EXPECT_EQ(page_->ArchiveName(), u"log.txt");
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Kelvarn Level Viewer v1.0 - log.txt - Log File");
    EXPECT_EQ(lines[4], "reading level file entries from \"files/log.txt\"... done");
    EXPECT_EQ(Utf8FromText(page_->LogText()).substr(0, lines[0].size()), lines[0]);
}

}  // namespace
}  // namespace kelvarn::viewertest
