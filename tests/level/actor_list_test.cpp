// Actor records and the actor list: record lengths, names, damaged and cut records.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "level/level_map.h"
#include "tests/level/level_fixture.h"

namespace kelvarn::leveltest {
namespace {

using testkit::ActorRecord;
using testkit::BuildActorRecord;

// A record whose skipped words are all filler, so that a field read from the wrong
// offset shows.
ActorRecord Record(uint16_t type, uint16_t x, uint16_t y, std::string sprite, int nameField = -1,
                   std::optional<uint16_t> length = std::nullopt) {
    ActorRecord r;
    r.type = type;
    r.posX = x;
    r.posY = y;
    r.sprite = std::move(sprite);
    // 0 leaves out the name field, so the record is 44 bytes; 8 or 16 adds that many bytes after
    // them.
    r.nameField = nameField;
    // Overrides the stored length without changing the bytes written, so a record can claim more
    // or less than it holds.
    r.length = length;
    r.filler = 0xEEEE;
    return r;
}

struct Expected {
    uint16_t type, x, y;
    const char* sprite;
};

struct ListCase {
    const char* name;
    std::vector<ActorRecord> records;
    int tail;  // > 0: stray bytes 0x33 after the records; < 0: bytes cut off the end
    std::vector<Expected> actors;
};

TEST(ActorList, ReadsRecordsByTheirLength) {
    // The table has room for as many records as 44 goes into the bytes after the marker. Two
    // 44-byte records and 10 stray bytes make 98, room for 2, so the fragment is dropped. A
    // 60-byte record and 40 stray bytes make 100, again room for 2, so there the fragment becomes
    // an actor. In the case cut by 6, ten bytes of the name field remain and would hold all of
    // CUTNAME, yet the name is empty: an incomplete field is not used in part.
    const ListCase cases[] = {
        {"marker only", {}, 0, {}},
        {"two records of 44 bytes",
         {Record(1, 10, 20, "", 0), Record(2, 30, 40, "", 0)},
         0,
         {{1, 10, 20, ""}, {2, 30, 40, ""}}},
        {"names in 8- and 16-byte fields",
         {Record(1, 2, 3, "ABCDEFGH", 8), Record(4, 5, 6, "ROBOT", 16)},
         0,
         {{1, 2, 3, "ABCDEFGH"}, {4, 5, 6, "ROBOT"}}},
        {"length 0 reads no name and ends after 44 bytes",
         {Record(1, 2, 3, "", 0, 0), Record(7, 8, 9, "NEXT")},
         0,
         {{1, 2, 3, ""}, {7, 8, 9, "NEXT"}}},
        {"length 43 reads no name and ends after 44 bytes",
         {Record(1, 2, 3, "", 0, 43), Record(7, 8, 9, "NEXT")},
         0,
         {{1, 2, 3, ""}, {7, 8, 9, "NEXT"}}},
        {"a fragment beyond the room of the table is dropped",
         {Record(1, 2, 3, "", 0), Record(4, 5, 6, "", 0)},
         10,
         {{1, 2, 3, ""}, {4, 5, 6, ""}}},
        {"a fragment of 43 bytes within the room is read as a record",
         {Record(1, 2, 3, "AB")},
         43,
         {{1, 2, 3, "AB"}, {0x3333, 0x3333, 0x3333, ""}}},
        {"a fragment of 40 bytes after a 60-byte record is read as a record",
         {Record(1, 2, 3, "SIXTEEN", 16)},
         40,
         {{1, 2, 3, "SIXTEEN"}, {0x3333, 0x3333, 0x3333, ""}}},
        {"a record cut in its name keeps its fields",
         {Record(1, 2, 3, "A", 0), Record(4, 5, 6, "CUTNAME", 16)},
         -6,
         {{1, 2, 3, ""}, {4, 5, 6, ""}}},
        {"a record cut in its head keeps the fields it holds",
         {Record(1, 2, 3, "AB"), Record(4, 5, 6, "CD")},
         -4,
         {{1, 2, 3, "AB"}, {4, 5, 6, ""}}},
        {"a record cut before its position fields reads them as 0",
         {Record(1, 2, 3, "AB", 40), Record(4, 5, 6, "CD")},
         -36,
         {{1, 2, 3, "AB"}, {4, 0, 0, ""}}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list opens with a two-byte marker, the little-endian word 0xFFFE, which does not
        // count towards the room for records.
        Bytes body{0xFE, 0xFF};
        for (const ActorRecord& r : c.records) {
            Bytes record = BuildActorRecord(r);
            body.insert(body.end(), record.begin(), record.end());
        }
        if (c.tail > 0) body.insert(body.end(), static_cast<size_t>(c.tail), 0x33);
        // The tail is negative here, so it is negated before the cast; casting it directly would
        // wrap to a huge size.
        if (c.tail < 0) body.resize(body.size() - static_cast<size_t>(-c.tail));
        TQuarlMap map;
        RecordingMessageBox messages;
        ReadActorList(map, testkit::StreamOf(body), messages);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the
        // expected count.
        ASSERT_EQ(map.Actors.size(), c.actors.size());
        // The 2 takes off the marker. This checks the expected counts against the 44-byte rule as
        // well as the reader's result.
        EXPECT_LE(map.Actors.size(), (body.size() - 2) / 44);
        for (size_t i = 0; i < c.actors.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(map.Actors[i]->ActorType, c.actors[i].type);
            EXPECT_EQ(map.Actors[i]->PosX, c.actors[i].x);
            EXPECT_EQ(map.Actors[i]->PosY, c.actors[i].y);
            EXPECT_EQ(map.Actors[i]->SpriteFile, T(c.actors[i].sprite));
        }
    }
}

TEST(ReadActor, LeavesTheStreamBehindTheRecord) {
    const struct {
        std::optional<uint16_t> length;
        int nameField;
        int end;
    } cases[] = {{std::nullopt, 0, 44}, {std::nullopt, 8, 52}, {10, 0, 44}, {200, 16, 80}};
    for (const auto& c : cases) {
        Bytes bytes = BuildActorRecord(Record(1, 2, 3, "NAME", c.nameField, c.length));
        bytes.insert(bytes.end(), 20, 0x55);  // the next record
        StreamPtr stream = testkit::StreamOf(bytes);
        QuarlActorPtr actor = ReadActor(stream);
        ASSERT_TRUE(actor);
        // A name field reaching past the data takes everything up to the end.
        EXPECT_EQ(stream->Pos(), c.end);
    }
    EXPECT_FALSE(ReadActor(nullptr));
}

TEST_F(LevelTest, ActorListReachesTheMapThroughTheArchive) {
    LevelBuilder level("LEVEL1");
    // The second record states a length of 20, below the 44 bytes it takes up, and must neither be
    // lost nor raise a warning.
    level.Size(1, 1).Actor(Record(3, 16, 48, "SPIDER")).Actor(Record(5, 0, 0, "", 0, 20));
    // The same builder is loaded twice, so plain and compressed storage have to give the same
    // actors.
    for (bool compressed : {false, true}) {
        level.Compressed(compressed);
        QuarlMapPtr map = Load(level);
        ASSERT_TRUE(map);
        ASSERT_EQ(map->Actors.size(), 2u);
        EXPECT_EQ(map->Actors[0]->SpriteFile, u"SPIDER");
        EXPECT_EQ(map->Actors[0]->PosY, 48);
        EXPECT_EQ(map->Actors[1]->ActorType, 5);
    }
    EXPECT_TRUE(Warnings().empty());
}

}  // namespace
}  // namespace kelvarn::leveltest
