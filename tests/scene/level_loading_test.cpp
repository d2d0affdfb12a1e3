// Tests of the level load: its log lines, the images it makes and what a missing part
// leaves, over archives written by the testkit.
#include "scene/level_loading.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "graphics/palette.h"
#include "platform/message_box.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {
namespace {

using namespace testkit;

// The log as text: "\n" for every line end.
class TextLog : public LevelLoadLog {
public:
    // No line end is added here, so pieces written one after another join into one line until
    // WriteLine closes it.
    void Write(const Text& text) override { text_ += text; }
    void WriteLine(const Text& text) override { text_ += text + u"\n"; }
    std::string Str() const { return BytesFromText(text_); }

private:
    Text text_;
};

// Colour of every pixel of tile i: i mod 16, so each frame shows which tile it holds.
int TileColour(int tile, int, int) {
    // Tiles 16 apart share a colour: 5, 21 and 37 all give 5. A cut that is off by a multiple of
    // 16 tiles would therefore go unseen.
    return tile % 16;
}
// The answer tells whether a pixel is a hole, so false everywhere makes every pixel of the masked
// sets solid.
bool Opaque(int, int, int) {
    return false;
}

// Fewer tiles than the 520 frames the background image gets, so pixel checks on that image have to
// stay below this count.
constexpr int kStoredBgTiles = 60;

// Each test may change the level builder first, then calls Write to put the archive on disk and
// passes the returned path to LoadLevel. Changes made to the builder after Write do not reach the
// file.
class LevelLoading : public ::testing::Test {
protected:
    void SetUp() override {
        messages = std::make_shared<RecordingMessageBox>();
        // The process id keeps test runs of several build trees apart.
        path = (std::filesystem::path(::testing::TempDir()) /
                ("kelvarn-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".DAT"))
                   .string();
        level.Size(3, 2).Tiles("BGSET", "FGSET", "BONUSSET");
        // Write adds no entry for GHOST, so even the archive with nothing left out has one actor
        // without a sprite. The order matters: sprites are looked up by the actor's index, 0 and 1
        // for HERO and 2 for GHOST.
        level.Actor(1, 16, 0, "HERO").Actor(2, 32, 16, "HERO").Actor(3, 0, 0, "GHOST");
    }
    void TearDown() override { std::filesystem::remove(path); }
    // The level, then the tile sets and sprites not left out.
    Text Write(std::initializer_list<std::string> leaveOut = {}) {
        auto left = [&](const std::string& n) {
            return std::find(leaveOut.begin(), leaveOut.end(), n) != leaveOut.end();
        };
        ArchiveWriter writer;
        // The level goes in unchanged and still names the parts left out, which makes the load
        // look for entries that are not there.
        level.AddTo(writer);
        // An entry holds at most 65535 bytes, fewer than 520 tiles of 128; the tiles
        // beyond it decode black.
        if (!left("BGSET")) writer.Add(3, "BGSET", BuildTileSet(kStoredBgTiles, TileColour));
        if (!left("FGSET")) writer.Add(4, "FGSET", BuildTileSet(140, TileColour, Opaque));
        if (!left("BONUSSET")) writer.Add(5, "BONUSSET", BuildTileSet(140, TileColour, Opaque));
        // The -3 comes back as a sprite handle of 3, and the final 9 is the palette index of its
        // pixels; the test of shared sprites relies on both.
        if (!left("HERO")) writer.Add(64, "HERO", SolidSpriteEntry(8, 1, -3, 0, 9));
        // ASSERT_TRUE would not compile here, because it returns void from a function that has to
        // return a Text.
        EXPECT_TRUE(writer.WriteFile(path));
        return TextFromBytes(path);
    }
    // The colour of pixel (1, 1) of a frame, as drawn from the image's pixels.
    static uint32_t FramePixel(const ImagePtr& image, int frame) {
        // A frame's x and y are its corner within the shared pixel sheet, so the offset of 1 lands
        // inside the tile and not on its edge.
        const Image::Frame at = image->FrameAt(frame);
        return image->Pixels()->ReadPixel(at.x + 1, at.y + 1);
    }

    std::shared_ptr<RecordingMessageBox> messages;
    std::string path;
    LevelBuilder level{"LEVEL1"};
    TextLog log;
};

TEST_F(LevelLoading, CompleteLoadLogsSixLines) {
    LoadedLevel loaded = LoadLevel(Write(), u"LEVEL1", &log, IMAGE_FILTERED, *messages);
    // The sixth line is the empty one at the end, written once the map was found, even when a tile
    // set failed.
    EXPECT_EQ(log.Str(),
              "loading level file LEVEL1... done\n"
              "loading background tiles from BGSET... done\n"
              "loading foreground tiles from FGSET... done\n"
              "loading bonus tiles from BONUSSET... done\n"
              "loading actor sprites... done\n"
              "\n");
    // The missing GHOST sprite does not raise a message either.
    EXPECT_TRUE(messages->shown.empty());
    ASSERT_TRUE(loaded.map);
    EXPECT_EQ(loaded.map->Width, 3);
}

TEST_F(LevelLoading, TileSetsAreCutIntoSixteenPixelFramesTileByTile) {
    // A null log is allowed: the load does the same work and writes no lines.
    LoadedLevel loaded = LoadLevel(Write(), u"LEVEL1", nullptr, IMAGE_FILTERED, *messages);
    struct Case {
        const ImagePtr& image;
        int frames, stored;
    };
    // The background image has 520 frames although just 60 tiles are stored; the other two sets
    // have as many frames as stored tiles.
    for (const Case& c : {Case{loaded.bgTiles, 520, kStoredBgTiles}, Case{loaded.fgTiles, 140, 140},
                          Case{loaded.bonusTiles, 140, 140}}) {
        ASSERT_TRUE(c.image);
        EXPECT_EQ(c.image->FrameCount(), c.frames);
        EXPECT_EQ(c.image->CellWidth(), 16);
        EXPECT_EQ(c.image->CellHeight(), 16);
        // The last stored tile is 59 or 139, and both have colour 11, since 59 = 3 * 16 + 11 and
        // 139 = 8 * 16 + 11.
        for (int frame : {0, 1, 21, 37, c.stored - 1}) {
            SCOPED_TRACE(frame);
            EXPECT_EQ(FramePixel(c.image, frame), GamePalette()[static_cast<size_t>(frame % 16)]);
        }
    }
}

TEST_F(LevelLoading, ImagesTakeTheFlagsOfTheCall) {
    const Text archive = Write();
    // The braces give both values the type uint32_t, which the loop's list needs to deduce a
    // single element type.
    for (uint32_t flags : {uint32_t{IMAGE_FILTERED}, uint32_t{0}}) {
        LoadedLevel loaded = LoadLevel(archive, u"LEVEL1", nullptr, flags, *messages);
        ASSERT_TRUE(loaded.bgTiles && loaded.fgTiles && loaded.bonusTiles);
        EXPECT_EQ(loaded.bgTiles->Flags(), flags);
        EXPECT_EQ(loaded.fgTiles->Flags(), flags);
        EXPECT_EQ(loaded.bonusTiles->Flags(), flags);
        ASSERT_TRUE(loaded.SpriteOf(0));
        EXPECT_EQ(loaded.SpriteOf(0)->Flags(), flags);
    }
}

TEST_F(LevelLoading, ActorsSharingASpriteGetImagesOfTheirOwn) {
    LoadedLevel loaded = LoadLevel(Write(), u"LEVEL1", &log, IMAGE_FILTERED, *messages);
    ASSERT_TRUE(loaded.map);
    ASSERT_EQ(loaded.map->Actors.size(), 3u);
    const auto& actors = loaded.sprites;
    // There is one slot per actor, in the order of the map's actors. An actor without a sprite
    // keeps its slot with a null image, so the indices stay aligned.
    ASSERT_EQ(actors.size(), 3u);
    ASSERT_TRUE(actors[0]);
    ASSERT_TRUE(actors[1]);
    EXPECT_NE(actors[0], actors[1]);
    // Separate pixels, not just separate image objects: changing the picture of one actor leaves
    // the other's alone.
    EXPECT_NE(actors[0]->Pixels(), actors[1]->Pixels());
    EXPECT_EQ(actors[0]->HandleX(), 3);
    EXPECT_EQ(actors[0]->Pixels()->ReadPixel(0, 0), GamePalette()[9]);
    // GHOST has no entry: no image, and the sprite line still ends in "done".
    EXPECT_FALSE(actors[2]);
    EXPECT_NE(log.Str().find("loading actor sprites... done\n"), std::string::npos);
}

TEST_F(LevelLoading, MissingPartsLogErrorOnTheirLineAndTheRestStillLoads) {
    struct Case {
        std::string leaveOut;
        std::string log;
    };
    // Without HERO the log equals that of a complete load, because missing sprites are not
    // reported there; that case shows only in the null sprite checked below.
    const std::vector<Case> cases = {
        {"BONUSSET",
         "loading level file LEVEL1... done\n"
         "loading background tiles from BGSET... done\n"
         "loading foreground tiles from FGSET... done\n"
         "loading bonus tiles from BONUSSET... error\n"
         "loading actor sprites... done\n"
         "\n"},
        {"BGSET",
         "loading level file LEVEL1... done\n"
         "loading background tiles from BGSET... error\n"
         "loading foreground tiles from FGSET... done\n"
         "loading bonus tiles from BONUSSET... done\n"
         "loading actor sprites... done\n"
         "\n"},
        {"HERO",
         "loading level file LEVEL1... done\n"
         "loading background tiles from BGSET... done\n"
         "loading foreground tiles from FGSET... done\n"
         "loading bonus tiles from BONUSSET... done\n"
         "loading actor sprites... done\n"
         "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaveOut);
        // A log of its own for each case, as the text would otherwise pile up over the passes. The
        // archive is written again under the same path each time.
        TextLog caseLog;
        LoadedLevel loaded =
            LoadLevel(Write({c.leaveOut}), u"LEVEL1", &caseLog, IMAGE_FILTERED, *messages);
        EXPECT_EQ(caseLog.Str(), c.log);
        ASSERT_TRUE(loaded.map);
        // Comparing two truth values checks both directions: the image is null when its set was
        // left out and present in the other cases.
        EXPECT_EQ(loaded.bgTiles == nullptr, c.leaveOut == "BGSET");
        EXPECT_TRUE(loaded.fgTiles);
        EXPECT_EQ(loaded.bonusTiles == nullptr, c.leaveOut == "BONUSSET");
        EXPECT_EQ(loaded.SpriteOf(0) == nullptr, c.leaveOut == "HERO");
    }
}

TEST_F(LevelLoading, TileSetStoredUnderAnotherTypeIsNotFound) {
    // The foreground tile set is fetched as type 4 only; a type-5 entry of that name
    // does not stand in for it.
    level.Tiles("BGSET", "BONUSSET", "BONUSSET");
    // The level now asks for BONUSSET as foreground and as bonus set, while the archive holds it
    // as type 5 alone. The bonus tiles load from it and the foreground tiles fail.
    LoadedLevel loaded = LoadLevel(Write({"FGSET"}), u"LEVEL1", &log, IMAGE_FILTERED, *messages);
    EXPECT_FALSE(loaded.fgTiles);
    EXPECT_TRUE(loaded.bonusTiles);
    EXPECT_NE(log.Str().find("loading foreground tiles from BONUSSET... error\n"),
              std::string::npos);
}

TEST_F(LevelLoading, MissingMapLogsOneErrorLineAndLoadsNothing) {
    const Text archive = Write();
    for (const Text& name : {Text(u"NOSUCH"), Text(u"")}) {
        TextLog caseLog;
        LoadedLevel loaded = LoadLevel(archive, name, &caseLog, IMAGE_FILTERED, *messages);
        // The load stops after this line: no tile set is tried, and the closing empty line of the
        // other logs is absent too.
        EXPECT_EQ(caseLog.Str(), "loading level file " + BytesFromText(name) + "... error\n");
        EXPECT_FALSE(loaded.map);
        EXPECT_FALSE(loaded.bgTiles || loaded.fgTiles || loaded.bonusTiles);
    }
    // An archive that cannot be opened at all ends the same way.
    TextLog missing;
    EXPECT_FALSE(
        LoadLevel(u"/nonexistent/none.DAT", u"LEVEL1", &missing, IMAGE_FILTERED, *messages).map);
    EXPECT_EQ(missing.Str(), "loading level file LEVEL1... error\n");
}

}  // namespace
}  // namespace kelvarn
