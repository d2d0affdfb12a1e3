// The entries of many levels found at once give the levels that loading each from the
// archive gives.
#include "level/level_entries.h"

#include <gtest/gtest.h>

#include "level/level_map.h"
#include "platform/message_box.h"
#include "tools/testkit/level_builder.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using testkit::LevelBuilder;

// What a test compares of a loaded level (null: not loaded).
std::string Summary(const QuarlMapPtr& map) {
    if (!map) return "null";
    std::string text = std::to_string(map->Width) + "x" + std::to_string(map->Height);
    for (const auto& plane : map->Planes)
        for (uint16_t cell : plane) text += " " + std::to_string(cell);
    for (const QuarlActorPtr& actor : map->Actors) text += " @" + Utf8FromText(actor->SpriteFile);
    for (const Text& sprite : map->SpriteList) text += " #" + Utf8FromText(sprite);
    return text;
}

TEST(LevelEntries, LoadTheLevelsThatTheArchiveLoads) {
    ArchiveWriter writer;
    LevelBuilder("ONE")
        .Size(2, 1)
        .Background(1, 0, 7)
        .Actor(1, 16, 0, "S")
        .SpriteNames({"S"})
        .AddTo(writer);
    // A level whose sprite names are stored under another name, a twin behind it that
    // no lookup finds, and a map info stored empty (no level).
    LevelBuilder("two").Size(1, 1).Foreground(0, 0, 3).LvlFile("NAMES").SpriteNames({"T"}).AddTo(
        writer);
    LevelBuilder("TWO").Size(3, 3).AddTo(writer);
    writer.Add(0, "EMPTY", {});
    const MemoryStreamPtr archive = writer.ToStream();
    const std::vector<Text> names = {u"ONE", u" Two ", u"EMPTY", u"ABSENT"};
    const std::unique_ptr<SelectedEntries> entries = FindLevelEntries(StreamSource(archive), names);
    SilentMessageBox quiet;
    for (const Text& name : names) {
        archive->Seek(0);
        const std::string expected = Summary(LoadLevelMap(StreamSource(archive), name, quiet));
        EXPECT_EQ(Summary(LoadLevelMap(*entries, name, quiet)), expected) << Utf8FromText(name);
    }
    EXPECT_EQ(Summary(LoadLevelMap(*entries, u"ONE", quiet)), "2x1 0 7 0 0 @S #S");
    // An entry that was not asked for is not there.
    EXPECT_EQ(entries->Open(u"S", 64), nullptr);
}

}  // namespace
}  // namespace kelvarn
