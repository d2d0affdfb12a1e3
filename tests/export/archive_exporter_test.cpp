// The exporter called as a library: a cancel leaves only complete files and no index;
// the listener hears the levels in archive order whatever the threads do; the maps kept
// in memory are the files the export writes.
#include "export/archive_exporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {
namespace {

// Cancels once the level given has finished; records every call.
class Recorder : public ExportListener {
public:
    // A null cancel makes a pure recorder: LevelFinished tests the pointer first, so cancelAfter
    // is then never looked at.
    Recorder(std::atomic<bool>* cancel, int cancelAfter) : cancel_(cancel), after_(cancelAfter) {}
    void Started(int levels) override { started = levels; }
    void LevelFinished(int done, int, const Text&) override {
        // The flag goes up from inside the callback, while the export is still running; equality
        // means it is set at the call whose count is exactly after_.
        if (cancel_ && done == after_) *cancel_ = true;
    }
    void LevelReported(int index, const Text& name, const Warnings& warnings) override {
        // Entries are kept in the order the calls arrive, not placed by index, so a test can
        // compare position with index to prove the order.
        reported.push_back(index);
        names.push_back(name);
        warningCounts.push_back(warnings.size());
    }
    // -1 tells "Started was never called" from a call with zero levels.
    int started = -1;
    std::vector<int> reported;
    std::vector<Text> names;
    std::vector<size_t> warningCounts;

private:
    std::atomic<bool>* cancel_;
    int after_;
};

class ArchiveExporter : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ArchiveWriter writer;
        // Tile t is one flat colour, t % 16.
        writer.Add(3, "BG", testkit::BuildTileSet(60, [](int t, int, int) { return t % 16; }));
        for (int i = 0; i < 12; ++i) {
            testkit::LevelBuilder level("L" + std::to_string(i));
            level.Size(40, 30).Tiles("BG", "", "");
            // c walks the 40 x 30 cells row by row, and i shifts the tiles so that the levels
            // differ: cell 59, at (19, 1), holds tile 59 in level 0 and tile 0 in level 1.
            for (int c = 0; c < 1200; ++c) level.Background(c % 40, c / 40, (c + i) % 60);
            // Levels 0, 3, 6 and 9 get one warning each, which the order test counts on.
            if (i % 3 == 0) level.ActorListMarker(0x1234);  // a warning
            level.AddTo(writer);
        }
        ASSERT_TRUE(writer.WriteFile(archive));
    }

    ExportRequest Request(ExportListener* listener, int jobs) const {
        ExportRequest request;
        request.archive = archive;
        request.output = out;
        request.jobs = jobs;
        request.listener = listener;
        return request;
    }

    // Must stay declared before archive and out, whose initialisers call it.
    tooltest::ScratchDir dir;
    const std::string archive = dir.File("game.DAT");
    const std::string out = dir.File("out");
};

TEST_F(ArchiveExporter, ReportsLevelsInArchiveOrderOnAnyNumberOfThreads) {
    // Both rounds use the same output directory, so the second export meets the files of the
    // first.
    for (int jobs : {1, 6}) {
        Recorder recorder(nullptr, 0);
        const ExportResult result = ExportArchive(Request(&recorder, jobs));
        // The streamed *result.error is evaluated only when the assertion fails, so an empty error
        // is not dereferenced.
        ASSERT_FALSE(result.error) << *result.error;
        EXPECT_EQ(result.levels, 12);
        EXPECT_EQ(result.exported, 12);
        EXPECT_EQ(recorder.started, 12);
        ASSERT_EQ(recorder.reported.size(), 12u);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(recorder.reported[static_cast<size_t>(i)], i);
            EXPECT_EQ(recorder.names[static_cast<size_t>(i)],
                      u"L" + TextFromBytes(std::to_string(i)));
            EXPECT_EQ(recorder.warningCounts[static_cast<size_t>(i)], i % 3 == 0 ? 1u : 0u);
        }
    }
}

TEST_F(ArchiveExporter, CancelStopsWithCompleteFilesOnlyAndNoIndex) {
    std::atomic<bool> cancel{false};
    // With three jobs, other levels may be under way when the second one finishes and raises the
    // flag.
    Recorder recorder(&cancel, 2);
    ExportRequest request = Request(&recorder, 3);
    request.cancel = &cancel;
    const ExportResult result = ExportArchive(request);
    EXPECT_TRUE(result.cancelled);
    // A cancelled export reports an error as well as the cancelled flag.
    ASSERT_TRUE(result.error);
    EXPECT_FALSE(std::filesystem::exists(out + "/index.json"));
    int maps = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        EXPECT_NE(name[0], '.') << "temporary file left: " << name;
        if (entry.path().extension() == ".tmx") {
            ++maps;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            // The closing tag and its newline are the last bytes of a map, so a file cut short
            // fails here.
            EXPECT_TRUE(text.ends_with("</map>\n")) << name;
        }
    }
    // The exact number depends on thread timing: the two levels finished before the flag rose must
    // be there, and fewer than 12 shows that the export stopped early.
    EXPECT_GE(maps, 2);
    EXPECT_LT(maps, 12);
}

// Tile sets that load, one of the wrong size (loads with a warning), one missing and one
// of the wrong type; sprites that decode, one that does not, one missing.
TEST(ArchiveExporterInMemory, KeepsTheMapsTheExportWritesAndWritesNothing) {
    tooltest::ScratchDir dir;
    testkit::ArchiveWriter writer;
    writer.Add(3, "BG", testkit::BuildTileSet(60, [](int t, int, int) { return t % 16; }));
    testkit::Bytes shortTiles = testkit::BuildTileSet(
        30, [](int, int, int) { return 3; }, [](int, int x, int) { return x < 4; });
    // Masked tiles take 160 bytes, so 30 make 4800; the 4790 left end inside the last tile, which
    // gives the wrong size.
    shortTiles.resize(shortTiles.size() - 10);
    writer.Add(4, "FG", shortTiles);
    // Stored under type 6, which is not a tile set type, so the name exists but gives the level no
    // tile set.
    writer.Add(6, "BONUS", testkit::Bytes(320, 1));
    writer.Add(64, "HERO", testkit::SolidSpriteEntry(16, 24, -8, -24, 12));
    writer.Add(64, "ODD", testkit::BuildSpriteEntry({testkit::SpriteRecord{}}, 0));
    testkit::LevelBuilder first("FIRST");
    first.Size(6, 4).Tiles("BG", "FG", "BONUS").Background(1, 1, 7, 3).Foreground(2, 2, 133);
    first.Actor(1, 32, 16, "HERO").Actor(2, 48, 16, "ODD").Actor(3, 64, 16, "GONE");
    first.AddTo(writer);
    // Background set NONE has no entry at all, while FG and HERO are shared with the first level.
    testkit::LevelBuilder second("SECOND");
    second.Size(3, 3).Tiles("NONE", "FG", "").Background(0, 0, 2).Actor(1, 8, 8, "HERO");
    second.AddTo(writer);
    const std::string archive = dir.File("game.DAT");
    ASSERT_TRUE(writer.WriteFile(archive));

    ExportRequest request;
    request.archive = archive;
    request.output = dir.File("out");
    request.actorTypes = true;
    // This run writes the reference files and has to come first; the same request is then reused
    // with only the output and mapsInMemory changed, so both runs export with equal options.
    ASSERT_FALSE(ExportArchive(request).error);
    request.output = dir.File("unused");
    request.mapsInMemory = true;
    const ExportResult result = ExportArchive(request);
    ASSERT_FALSE(result.error) << *result.error;
    // Not even the output directory may be created.
    EXPECT_FALSE(std::filesystem::exists(request.output));
    ASSERT_EQ(result.maps.size(), 2u);
    EXPECT_EQ(result.exported, 2);
    for (const ExportedMap& map : result.maps) {
        SCOPED_TRACE(map.stem);
        EXPECT_EQ(map.tmx, tooltest::ReadFileBytes(dir.File("out/levels/" + map.stem + ".tmx")));
    }
    EXPECT_EQ(result.maps[0].name, u"FIRST");
    // A set that loads with a warning is still referenced, by a path relative to the levels
    // directory; the set of the wrong type is left out of the map.
    EXPECT_NE(result.maps[0].tmx.find("source=\"../tilesets/FG.tsx\""), std::string::npos);
    EXPECT_EQ(result.maps[0].tmx.find("BONUS.tsx"), std::string::npos);
}

}  // namespace
}  // namespace kelvarn
