// The level loader over archives written by the test kit: map info, planes, sprite name
// list, the length warnings and what a missing entry leaves.
#include "level/level_map.h"

#include <gtest/gtest.h>

#include <functional>

#include "archive/dat_directory.h"
#include "tests/level/level_fixture.h"

namespace kelvarn::leveltest {
namespace {

using Cells = std::vector<uint16_t>;

// Loads small levels from archives built in the test and compares the resulting map field by
// field. The table tests start from SmallLevel, let each case damage or drop entries, load the
// result and check both the warnings and what the map still holds. Resized supplies the damage: a
// negative delta cuts bytes off the end, a positive one appends 0x77, a value that would stand out
// if it reached a plane. The last test bypasses the loader and calls the entry readers directly,
// with a message sink that records the state at the moment of each warning.
Bytes Resized(Bytes bytes, int delta) {
    bytes.resize(static_cast<size_t>(static_cast<int>(bytes.size()) + delta), 0x77);
    return bytes;
}

// A well-formed 3 x 2 level: background cells 1..6, foreground cells 11..16, one actor,
// two sprite names.
LevelBuilder SmallLevel() {
    // Cells are filled row by row, so i = 4 lands at column 1, row 1 with background 5 and
    // foreground 15. No value repeats within a plane, so a shifted or swapped cell shows up in the
    // comparison.
    LevelBuilder level("LEVEL1");
    level.Size(3, 2).Tiles("BG", "FG", "BONUS");
    for (int i = 0; i < 6; ++i) {
        level.Background(i % 3, i / 3, static_cast<uint16_t>(i + 1));
        level.Foreground(i % 3, i / 3, static_cast<uint8_t>(i + 11));
    }
    level.Actor(4, 16, 32, "ROBOT").SpriteNames({"ROBOT", "DOOR"});
    return level;
}

// The planes of SmallLevel in storage order, index = y * width + x. Keep both in step with its
// loop.
const Cells kSmallBackground{1, 2, 3, 4, 5, 6};
const Cells kSmallForeground{11, 12, 13, 14, 15, 16};

using LevelChange = std::function<void(LevelBuilder&)>;

// Every field gets a value of its own, so a reader that mixes up two fields or skips a wrong
// number of bytes fails here. Both rounds must give the same map, whether or not the entries are
// compressed.
TEST_F(LevelTest, ReadsEveryEntryOfALevel) {
    testkit::ActorRecord hero;
    hero.type = 0x1234;
    hero.posX = 0x0120;
    hero.posY = 0xFF10;
    hero.sprite = "HERO";
    hero.filler = 0xEEEE;  // the skipped words must not leak into the fields
    // A name takes 31 bytes in the sprite name list, so this one fills its slot completely and has
    // to end without a terminator.
    const std::string longName(31, 'N');
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        LevelBuilder level("LEVEL1");
        level.Size(3, 2)
            .Tiles("BG\xE9", "FGTILES", "BONUS")
            .LvlFile("L1NAMES")
            .OtherFiles("PALETTE", "SOUNDS", "UNKNOWN1")
            .BgFlags({1, 2, 3, 4, 5, 0xFF})
            .FgFlags({7, 0x80})
            .Background(0, 0, 5, 5)
            .Background(2, 0, 511, 127)
            .Background(0, 1, 0x100)
            .Foreground(0, 0, 5)
            .Foreground(1, 0, 133)
            .Foreground(2, 1, 255)
            .Actor(hero)
            .Actor(9, 48, 16, "")
            .SpriteNames({"HERO", longName})
            .Compressed(compressed);
        QuarlMapPtr map = Load(level);
        ASSERT_TRUE(map);
        EXPECT_TRUE(Warnings().empty());
        // The byte 0xE9 must become the single character U+00E9: names are read one byte to one
        // character, not as UTF-8.
        EXPECT_EQ(map->bgtile, u"BG\u00E9");
        EXPECT_EQ(map->fgtile, u"FGTILES");
        EXPECT_EQ(map->bonustile, u"BONUS");
        EXPECT_EQ(map->lvlfile, u"L1NAMES");
        EXPECT_EQ(map->palettefile, u"PALETTE");
        EXPECT_EQ(map->soundfile, u"SOUNDS");
        EXPECT_EQ(map->unknownfile, u"UNKNOWN1");
        EXPECT_EQ(map->SpriteList, (std::vector<Text>{u"HERO", T(longName)}));
        EXPECT_EQ(map->Width, 3);
        EXPECT_EQ(map->Height, 2);
        EXPECT_EQ(map->bgFlags, (std::array<uint8_t, 6>{1, 2, 3, 4, 5, 0xFF}));
        EXPECT_EQ(map->fgFlags, (std::array<uint8_t, 2>{7, 0x80}));
        // The flag goes above the low nine bits: 5 + 5 * 512 = 2565, and 511 + 127 * 512 = 65535
        // fills the whole word. The cell at column 0, row 1 is index 3. Cells never set stay 0.
        EXPECT_EQ(map->Planes[0], (Cells{5 + 5 * 512, 0, 511 + 127 * 512, 0x100, 0, 0}));
        // Column 2, row 1 is index 1 * 3 + 2 = 5. The raw bytes are kept here; splitting them into
        // set and frame is left to Cell.
        EXPECT_EQ(map->Planes[1], (Cells{5, 133, 0, 0, 0, 255}));
        ASSERT_EQ(map->Actors.size(), 2u);
        EXPECT_EQ(map->Actors[0]->ActorType, 0x1234);
        EXPECT_EQ(map->Actors[0]->PosX, 0x0120);
        // Positions are unsigned: read as a signed word, 0xFF10 would come out as -240.
        EXPECT_EQ(map->Actors[0]->PosY, 0xFF10);
        EXPECT_EQ(map->Actors[0]->SpriteFile, u"HERO");
        EXPECT_EQ(map->Actors[1]->ActorType, 9);
        EXPECT_EQ(map->Actors[1]->PosX, 48);
        EXPECT_EQ(map->Actors[1]->PosY, 16);
        // An actor with an empty sprite name is still kept as an actor.
        EXPECT_EQ(map->Actors[1]->SpriteFile, u"");
    }
}

// One way to damage SmallLevel. The change is applied before loading, and the check then looks at
// what the map kept.
struct LengthCase {
    const char* name;
    LevelChange change;
    std::vector<std::string> warnings;  // in the order shown
    std::function<void(const TQuarlMap&)> check;
};

// A wrong length or marker must never stop the load: the entry gives one warning, whole items
// present are kept, and cells with no data stay 0.
TEST_F(LevelTest, EntriesOfTheWrongLengthWarnAndKeepWhatTheyHold) {
    const LengthCase cases[] = {
        {"well-formed, sprite list of 62 bytes",
         [](LevelBuilder&) {},
         {},
         [](const TQuarlMap& m) {
             EXPECT_EQ(m.Planes[0], kSmallBackground);
             EXPECT_EQ(m.Planes[1], kSmallForeground);
             EXPECT_EQ(m.SpriteList, (std::vector<Text>{u"ROBOT", u"DOOR"}));
             EXPECT_EQ(m.Actors.size(), 1u);
         }},
        {"foreground 3 bytes short",
         [](LevelBuilder& l) {
             // The body is 2 flag bytes and 6 cells, 8 bytes in all. Cutting 3 leaves 5, so three
             // cells arrive, and the warning gives the difference, -3.
             l.Body(TypeCode(DatType::ForegroundPlane), Resized(l.Body(2), -3));
         },
         {"WARNING: map size (fg) -3"},
         [](const TQuarlMap& m) {
             EXPECT_EQ(m.Planes[1], (Cells{11, 12, 13, 0, 0, 0}));
         }},
        {"foreground 5 bytes long",
         [](LevelBuilder& l) { l.Body(TypeCode(DatType::ForegroundPlane), Resized(l.Body(2), 5)); },
         {"WARNING: map size (fg) 5"},
         [](const TQuarlMap& m) { EXPECT_EQ(m.Planes[1], kSmallForeground); }},
        {"no background plane, foreground of 7 bytes",
         [](LevelBuilder& l) {
             // Without a background plane the size stays 0 x 0, so no cells are expected after the
             // 2 flag bytes: 7 - 2 - 0 = 5 bytes too many. The flags are still read.
             l.Without(TypeCode(DatType::BackgroundPlane))
                 .Body(TypeCode(DatType::ForegroundPlane), {9, 8, 1, 2, 3, 4, 5});
         },
         {"WARNING: map size (fg) 5"},
         [](const TQuarlMap& m) {
             EXPECT_EQ(m.Width, 0);
             EXPECT_EQ(m.Height, 0);
             EXPECT_EQ(m.fgFlags, (std::array<uint8_t, 2>{9, 8}));
             EXPECT_TRUE(m.Planes[0].empty());
             EXPECT_TRUE(m.Planes[1].empty());
         }},
        {"no background plane, foreground of 2 bytes",
         [](LevelBuilder& l) {
             // Two flag bytes are exactly right for a 0 x 0 map, so this one must stay silent.
             l.Without(TypeCode(DatType::BackgroundPlane))
                 .Body(TypeCode(DatType::ForegroundPlane), {9, 8});
         },
         {},
         [](const TQuarlMap& m) {
             EXPECT_EQ(m.fgFlags, (std::array<uint8_t, 2>{9, 8}));
             EXPECT_TRUE(m.Planes[1].empty());
         }},
        {"background 4 bytes short",
         [](LevelBuilder& l) {
             // The body is 8 header bytes (width, height, six flags) and 6 cells of 2 bytes, 20 in
             // all. Cutting 4 loses the last two cells. Unlike the foreground warning, this text
             // carries no difference.
             l.Body(TypeCode(DatType::BackgroundPlane), Resized(l.Body(1), -4));
         },
         {"WARNING: map size (bg)"},
         [](const TQuarlMap& m) {
             EXPECT_EQ(m.Width, 3);
             EXPECT_EQ(m.Height, 2);
             EXPECT_EQ(m.Planes[0], (Cells{1, 2, 3, 4, 0, 0}));
             EXPECT_EQ(m.Planes[1], kSmallForeground);
         }},
        {"width 0 in an 8-byte background plane",
         [](LevelBuilder& l) {
             // The header alone is the right length here, since 0 * 5 cells need no data. Width
             // and height are kept as stored, even when one of them is 0.
             l.Body(TypeCode(DatType::BackgroundPlane), {0, 5, 1, 2, 3, 4, 5, 6})
                 .Body(TypeCode(DatType::ForegroundPlane), {7, 8});
         },
         {},
         [](const TQuarlMap& m) {
             EXPECT_EQ(m.Width, 0);
             EXPECT_EQ(m.Height, 5);
             EXPECT_EQ(m.bgFlags, (std::array<uint8_t, 6>{1, 2, 3, 4, 5, 6}));
             EXPECT_TRUE(m.Planes[0].empty());
             EXPECT_TRUE(m.Planes[1].empty());
         }},
        {"height 0 in an 8-byte background plane",
         [](LevelBuilder& l) {
             // The same with the factors swapped: 4 * 0 cells, so again no warning and two empty
             // planes.
             l.Body(TypeCode(DatType::BackgroundPlane), {4, 0, 0, 0, 0, 0, 0, 0})
                 .Body(TypeCode(DatType::ForegroundPlane), {7, 8});
         },
         {},
         [](const TQuarlMap& m) {
             EXPECT_EQ(m.Width, 4);
             EXPECT_TRUE(m.Planes[0].empty());
             EXPECT_TRUE(m.Planes[1].empty());
         }},
        {"actor list without its marker",
         [](LevelBuilder& l) { l.ActorListMarker(0xFFFF); },
         {"WARNING: wrong flag in actor file"},
         [](const TQuarlMap& m) {
             // The marker is only checked, not used to find the records, so the actor after it is
             // read in full.
             ASSERT_EQ(m.Actors.size(), 1u);
             EXPECT_EQ(m.Actors[0]->PosY, 32);
             EXPECT_EQ(m.Actors[0]->SpriteFile, u"ROBOT");
         }},
        {"sprite name list of 100 bytes",
         [](LevelBuilder& l) {
             // Three names take 93 bytes and 7 more make 100. The warning comes from the
             // remainder, 100 mod 31 = 7; the list holds the 100 / 31 = 3 whole names and drops
             // the tail.
             l.SpriteNames({"A", "B", "C"});
             l.Body(TypeCode(DatType::SpriteNames),
                    Resized(l.Body(TypeCode(DatType::SpriteNames)), 7));
         },
         {"WARNING: mod 31 error"},
         [](const TQuarlMap& m) {
             EXPECT_EQ(m.SpriteList, (std::vector<Text>{u"A", u"B", u"C"}));
         }},
        {"every entry of the wrong length",
         [](LevelBuilder& l) {
             // Four faults at once show that no warning suppresses a later one. The expected texts
             // also fix the order: background, foreground, actors, sprite names.
             l.Body(TypeCode(DatType::BackgroundPlane), Resized(l.Body(1), 2));
             l.Body(TypeCode(DatType::ForegroundPlane), Resized(l.Body(2), -1));
             l.ActorListMarker(0);
             l.Body(TypeCode(DatType::SpriteNames),
                    Resized(l.Body(TypeCode(DatType::SpriteNames)), 1));
         },
         {"WARNING: map size (bg)", "WARNING: map size (fg) -1",
          "WARNING: wrong flag in actor file", "WARNING: mod 31 error"},
         [](const TQuarlMap& m) {
             // The 2 surplus bytes must not become a seventh cell.
             EXPECT_EQ(m.Planes[0], kSmallBackground);
             EXPECT_EQ(m.Planes[1], (Cells{11, 12, 13, 14, 15, 0}));
             EXPECT_EQ(m.Actors.size(), 1u);
             EXPECT_EQ(m.SpriteList.size(), 2u);
         }},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder belongs to the fixture and lives through the whole loop, so without this
        // the texts of earlier cases would be counted again.
        messages->shown.clear();
        LevelBuilder level = SmallLevel();
        c.change(level);
        QuarlMapPtr map = Load(level);
        // A null map ends the whole test, not just this case, because the check below dereferences
        // it.
        ASSERT_TRUE(map);
        EXPECT_EQ(Warnings(), c.warnings);
        c.check(*map);
    }
}

// One way to leave entries out of SmallLevel, optionally with decoy entries that the loader must
// find or ignore.
struct MissingCase {
    const char* name;
    LevelChange change;
    std::function<void(ArchiveWriter&)> more;  // entries beside the level's, or null
    std::function<void(const TQuarlMap&)> check;
};

// A missing entry, unlike one of the wrong length, gives no warning: the fields it would have
// filled keep their initial values and the other entries load as usual.
TEST_F(LevelTest, MissingEntriesLeaveTheValuesOfANewMap) {
    // Builds an encoded name list for the cases to store under names of their choice. Only the
    // body is taken from the builder, so its level name X never reaches an archive.
    const Bytes otherNames = [] {
        LevelBuilder names("X");
        names.SpriteNames({"OTHER", "NAMES", "HERE"});
        return names.Body(TypeCode(DatType::SpriteNames));
    }();
    const MissingCase cases[] = {
        {"no planes",
         [](LevelBuilder& l) {
             l.Without(TypeCode(DatType::BackgroundPlane))
                 .Without(TypeCode(DatType::ForegroundPlane));
         },
         nullptr,
         [](const TQuarlMap& m) {
             EXPECT_EQ(m.Width, 0);
             EXPECT_EQ(m.Height, 0);
             EXPECT_EQ(m.bgFlags, (std::array<uint8_t, 6>{}));
             EXPECT_EQ(m.fgFlags, (std::array<uint8_t, 2>{}));
             EXPECT_TRUE(m.Planes[0].empty());
             EXPECT_TRUE(m.Planes[1].empty());
             // Actors do not depend on the planes and load without them.
             EXPECT_EQ(m.Actors.size(), 1u);
         }},
        {"no foreground plane",
         [](LevelBuilder& l) { l.Without(TypeCode(DatType::ForegroundPlane)); }, nullptr,
         [](const TQuarlMap& m) {
             EXPECT_EQ(m.Planes[0], kSmallBackground);
             // The plane gets its six cells from the size in the background plane, so it is
             // full-sized and zero rather than empty.
             EXPECT_EQ(m.Planes[1], Cells(6, 0));
         }},
        {"no actor list", [](LevelBuilder& l) { l.Without(TypeCode(DatType::Actors)); }, nullptr,
         [](const TQuarlMap& m) {
             EXPECT_TRUE(m.Actors.empty());
             EXPECT_EQ(m.SpriteList.size(), 2u);
         }},
        {"no sprite name list", [](LevelBuilder& l) { l.Without(TypeCode(DatType::SpriteNames)); },
         nullptr, [](const TQuarlMap& m) { EXPECT_TRUE(m.SpriteList.empty()); }},
        {"sprite name list only under the level's name",
         [](LevelBuilder& l) { l.LvlFile("NAMES").Without(TypeCode(DatType::SpriteNames)); },
         [&](ArchiveWriter& w) { w.Add(TypeCode(DatType::SpriteNames), "LEVEL1", otherNames); },
         [](const TQuarlMap& m) {
             // The sprite names are looked up under lvlfile, here NAMES, which has no such entry.
             // The list stored under LEVEL1 must not be taken as a substitute.
             EXPECT_EQ(m.lvlfile, u"NAMES");
             EXPECT_TRUE(m.SpriteList.empty());
         }},
        {"map info of 100 bytes looks up the sprite names under an empty name",
         [](LevelBuilder& l) {
             // All four names are set, so finding them empty afterwards can only come from the
             // cut.
             l.LvlFile("NAMES").OtherFiles("PAL", "SND", "UNK");
             // The full body is 194 bytes. Cutting 94 keeps the three tile names but loses lvlfile
             // and the names after it, and the lookup of the sprite names no longer goes to NAMES.
             l.Body(TypeCode(DatType::MapInfo), Resized(l.Body(TypeCode(DatType::MapInfo)), -94));
         },
         [&](ArchiveWriter& w) { w.Add(TypeCode(DatType::SpriteNames), "", otherNames); },
         [](const TQuarlMap& m) {
             EXPECT_EQ(m.bgtile, u"BG");
             EXPECT_EQ(m.fgtile, u"FG");
             EXPECT_EQ(m.bonustile, u"BONUS");
             for (const Text* field : {&m.lvlfile, &m.palettefile, &m.soundfile, &m.unknownfile})
                 EXPECT_EQ(*field, u"");
             // These names come from the added list; ROBOT and DOOR would mean that the lookup
             // still used NAMES.
             EXPECT_EQ(m.SpriteList, (std::vector<Text>{u"OTHER", u"NAMES", u"HERE"}));
             EXPECT_EQ(m.Planes[0], kSmallBackground);
         }},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelBuilder level = SmallLevel();
        c.change(level);
        ArchiveWriter writer;
        level.AddTo(writer);
        // Calling an empty std::function would throw, hence the test for the cases that pass null.
        if (c.more) c.more(writer);
        QuarlMapPtr map = Load(writer, "LEVEL1");
        ASSERT_TRUE(map);
        // No case here may warn, so the recorder needs no clearing between rounds.
        EXPECT_TRUE(Warnings().empty());
        c.check(*map);
    }
}

// Map info is the one entry the loader cannot do without: its absence gives a null map, and no
// message is shown for it.
TEST_F(LevelTest, NoMapInfoGivesNullEvenWithTheOtherEntries) {
    LevelBuilder level = SmallLevel();
    ArchiveWriter writer;
    level.Without(TypeCode(DatType::MapInfo)).AddTo(writer);
    // A map info of another level or another type under this name does not count.
    LevelBuilder("LEVEL2").AddTo(writer);
    writer.Add(TypeCode(DatType::BackgroundTiles), "LEVEL1",
               level.Body(TypeCode(DatType::MapInfo)));
    EXPECT_FALSE(Load(writer, "LEVEL1"));
    EXPECT_TRUE(Warnings().empty());
    EXPECT_FALSE(LoadLevelMap(nullptr, u"LEVEL1", *messages));
}

// The archive starts at byte 5 of the stream, so each lookup has to return there, not to byte 0
// and not to where the previous entry ended. Planes, actors and sprite names are all checked
// because a lost start position would only show from the second lookup on.
TEST_F(LevelTest, StreamArchiveIsSearchedFromItsPositionForEveryEntry) {
    ArchiveWriter writer;
    writer.AddRaw(Bytes(5, 0xAB));  // bytes before the archive, skipped by the caller
    SmallLevel().AddTo(writer);
    MemoryStreamPtr archive = writer.ToStream();
    archive->Seek(5);
    QuarlMapPtr map = LoadLevelMap(archive, u"LEVEL1", *messages);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Planes[0], kSmallBackground);
    EXPECT_EQ(map->Planes[1], kSmallForeground);
    EXPECT_EQ(map->Actors.size(), 1u);
    EXPECT_EQ(map->SpriteList.size(), 2u);
    EXPECT_TRUE(Warnings().empty());
}

// Shows a text and notes how far its entry had been read at that moment.
class SnapshotBox : public MessageSink {
public:
    // What was true when one text was shown. The map is held by value, so data read later does not
    // change the shot.
    struct Shot {
        Text text;
        int pos;
        TQuarlMap map;
    };
    SnapshotBox(const StreamPtr& stream, const TQuarlMap& map) : stream_(stream), map_(map) {}
    void Show(const Text& text, bool) override { shots.push_back({text, stream_->Pos(), map_}); }
    std::vector<Shot> shots;

private:
    StreamPtr stream_;
    // A reference, so that each Show copies the map as the reader has filled it so far. The map
    // must outlive the box.
    const TQuarlMap& map_;
};

// Calls one reader on one faulty entry. The predicate tells whether the entry's data has reached
// the map, and is asked both about the shot and about the finished map.
struct OrderCase {
    const char* name;
    void (*reader)(TQuarlMap&, const StreamPtr&, MessageSink&);
    Bytes body;
    const char* warning;
    int pos;  // where the entry's data begins
    std::function<bool(const TQuarlMap&)> dataRead;
};

// Each body has one fault: 9 bytes where 8 + 2 * 2 are due, one cell short, a zero marker before a
// 44-byte actor record, and 32 bytes for 31-byte names. The warning must come after any header or
// marker but before the data, which is why the positions are 8, 2, 2 and 0.
TEST(LevelWarnings, AreShownBeforeTheDataOfTheirEntryIsRead) {
    const OrderCase cases[] = {
        {"background",
         ReadBackgroundPlane,
         {2, 1, 0, 0, 0, 0, 0, 0, 9},
         "WARNING: map size (bg)",
         8,
         [](const TQuarlMap& m) {
             // The single data byte is the low half of the first cell; the rest counts as 0.
             return m.Planes[0] == Cells{9, 0};
         }},
        {"foreground",
         ReadForegroundPlane,
         {0, 0, 5},
         "WARNING: map size (fg) -1",
         2,
         [](const TQuarlMap& m) {
             return m.Planes[1] == Cells{5, 0};
         }},
        {"actor list", ReadActorList, Bytes(2 + 44, 0), "WARNING: wrong flag in actor file", 2,
         [](const TQuarlMap& m) { return m.Actors.size() == 1; }},
        {"sprite names", ReadSpriteNameList, Bytes(32, 'A'), "WARNING: mod 31 error", 0,
         [](const TQuarlMap& m) { return m.SpriteList.size() == 1; }},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        TQuarlMap map;
        // The foreground reader takes its size from the map, so the 2 x 1 size and the zeroed
        // planes that a full load would have prepared are set by hand.
        map.Width = 2;
        map.Height = 1;
        map.Planes = {Cells(2, 0), Cells(2, 0)};
        StreamPtr entry = testkit::StreamOf(c.body);
        // The box shares the stream with the reader, so its position is the reader's own.
        auto box = std::make_shared<SnapshotBox>(entry, map);
        c.reader(map, entry, *box);
        // The shot is indexed below, so a missing one has to end the test here.
        ASSERT_EQ(box->shots.size(), 1u);
        EXPECT_EQ(box->shots[0].text, T(c.warning));
        EXPECT_EQ(box->shots[0].pos, c.pos);
        // False in the shot and true afterwards together prove the order; either one alone would
        // also pass if the data were read too early or not at all.
        EXPECT_FALSE(c.dataRead(box->shots[0].map));
        EXPECT_TRUE(c.dataRead(map));
    }
}

}  // namespace
}  // namespace kelvarn::leveltest
