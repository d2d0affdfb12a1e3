// `kelvarn import-level` run as a user runs it: levels exported to Tiled come back byte
// for byte, edits made to the map come back as the values the viewer draws, and maps that
// do not fit the level are refused without writing anything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>

#include "archive/dat_entry.h"
#include "level/level_map.h"
#include "platform/message_box.h"
#include "tests/tools/export_fixture.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {
namespace {

using testkit::ActorRecord;
using testkit::ArchiveWriter;
using testkit::LevelBuilder;
using tooltest::ReadFileBytes;
using tooltest::RunProgram;
using tooltest::ToolCopy;
using tooltest::ToolRun;
using tooltest::WriteFileBytes;

int Colour(int tile, int x, int y) {
    return (tile + x * y) % 16;
}

// LEVEL1 (compressed) has a flagged cell, a foreground cell of the bonus set, which the
// archive lacks (so the map shows it empty), an actor with a sprite and one without,
// both with filler in their skipped words and one with a name field longer than its
// name. LEVEL2 (plain) has its own background set, a foreground plane one byte short
// and a fragment after its last actor record.
LevelBuilder Level1() {
    return LevelBuilder("LEVEL1")
        .Size(5, 4)
        .Tiles("BG", "FG", "BONUS")
        .Background(0, 0, 3)
        .Background(1, 0, 7, 2)
        .Background(2, 0, 29, 127)
        .Foreground(0, 1, 130)
        .Foreground(1, 1, 5)
        .Foreground(2, 1, 255)
        .Actor(ActorRecord{1, 16, 32, "HERO", 31, std::nullopt, 0x1234})
        .Actor(ActorRecord{2, 40, 8, "GHOST", -1, std::nullopt, 7})
        .SpriteNames({"HERO"})
        .Compressed();
}

Bytes Archive() {
    ArchiveWriter writer;
    Level1().AddTo(writer);
    LevelBuilder level2 = LevelBuilder("LEVEL2")
                              .Size(3, 2)
                              .Tiles("BG2", "FG", "BONUS")
                              .Background(2, 1, 4)
                              .Actor(3, 0, 0, "HERO");
    Bytes foreground = level2.Body(2);
    foreground.pop_back();
    Bytes actors = level2.Body(7);
    actors.insert(actors.end(), {50, 0, 9});
    level2.Body(2, foreground).Body(7, actors).AddTo(writer);
    writer.Add(3, "BG", testkit::BuildTileSet(30, Colour));
    writer.AddCompressed(4, "FG", testkit::BuildTileSet(140, Colour, [](int t, int x, int) {
                             return (t + x) % 3 == 0;
                         }));
    writer.Add(3, "BG2", testkit::BuildTileSet(10, Colour));
    // Hot spot (2, 4): the sprite's offsets are its negatives.
    writer.Add(64, "HERO", testkit::SolidSpriteEntry(8, 6, -2, -4, 12));
    writer.AddRaw({9, 9});
    return writer.Build();
}

// The text of an exported map, with the edits a test makes in Tiled.
class MapText {
public:
    explicit MapText(std::string text) : text_(std::move(text)) {}
    const std::string& Text() const { return text_; }

    // The first gid of the tile set whose .tsx file is named file.
    uint32_t FirstGid(const std::string& file) const {
        std::smatch m;
        const std::regex set("<tileset firstgid=\"(\\d+)\" source=\"[^\"]*/" + file + "\"");
        EXPECT_TRUE(std::regex_search(text_, m, set)) << file;
        return m.empty() ? 0 : static_cast<uint32_t>(std::stoul(m[1]));
    }
    // Sets a cell of a CSV layer, keeping the layout the export wrote.
    void SetCell(const std::string& layer, int x, int y, uint32_t gid) {
        const size_t at = text_.find("name=\"" + layer + "\"");
        ASSERT_NE(at, std::string::npos) << layer;
        const size_t begin = text_.find("<data encoding=\"csv\">\n", at) + 22;
        const size_t end = text_.find("</data>", begin);
        std::vector<std::string> rows;
        std::stringstream csv(text_.substr(begin, end - begin));
        for (std::string row; std::getline(csv, row);) rows.push_back(row);
        std::vector<std::string> cells;
        std::stringstream cellsOfRow(rows.at(static_cast<size_t>(y)));
        for (std::string cell; std::getline(cellsOfRow, cell, ',');) cells.push_back(cell);
        cells.at(static_cast<size_t>(x)) = std::to_string(gid);
        std::string row;
        for (size_t i = 0; i < cells.size(); ++i) row += (i ? "," : "") + cells[i];
        if (rows[static_cast<size_t>(y)].ends_with(",")) row += ",";
        rows[static_cast<size_t>(y)] = row;
        std::string data;
        for (const std::string& r : rows) data += r + "\n";
        text_.replace(begin, end - begin, data);
    }
    void Replace(const std::string& from, const std::string& to) {
        const size_t at = text_.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text_.replace(at, from.size(), to);
    }

private:
    std::string text_;
};

class ImportLevelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ArchiveWriter().AddRaw(Archive()).WriteFile(archive_)); }
    // Exports the archive (with the flag tile set unless told otherwise).
    void Export(bool digits = true) {
        if (!tool_) tool_ = std::make_unique<ToolCopy>(dir_, digits);
        const ToolRun run = tool_->Run({"export", archive_, "-o", out_, "--quiet"});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    std::string MapPath(const std::string& level) const {
        return out_ + "/levels/" + level + ".tmx";
    }
    MapText Map(const std::string& level) const { return MapText(ReadFileBytes(MapPath(level))); }
    ToolRun Import(const std::string& map, std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {"import-level", archive_, map, "-o", output_};
        args.insert(args.end(), extra.begin(), extra.end());
        return tool_->Run(args);
    }
    // Writes the map under levels/ (its file name names the level) and imports it.
    ToolRun ImportEdited(const MapText& map, const std::string& level = "LEVEL1") const {
        EXPECT_TRUE(WriteFileBytes(MapPath(level), map.Text()));
        return Import(MapPath(level));
    }
    QuarlMapPtr Level(const std::string& path, const std::string& name) const {
        SilentMessageBox quiet;
        return LoadLevelMap(TextFromBytes(path), TextFromBytes(name), quiet);
    }

    tooltest::ScratchDir dir_;
    const std::string archive_ = dir_.File("GAME.DAT");
    const std::string out_ = dir_.File("out");
    const std::string output_ = dir_.File("NEW.DAT");
    std::unique_ptr<ToolCopy> tool_;
};

class ImportLevelRoundTrip : public ImportLevelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ImportLevelRoundTrip, UnchangedMapsGiveTheSameArchive) {
    for (const bool demo : {false, true}) {
        if (demo)
            std::filesystem::copy_file(KELVARN_BUILD_DIR "/demo.DAT", archive_,
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove_all(out_);
        Export(GetParam());
        for (const auto& entry : std::filesystem::directory_iterator(out_ + "/levels")) {
            if (entry.path().extension() != ".tmx") continue;
            const ToolRun run = Import(entry.path().string());
            ASSERT_EQ(run.status, 0) << entry.path() << run.err;
            EXPECT_EQ(run.out, entry.path().stem().string() + ": 0 cells and 0 actors changed\n");
            EXPECT_EQ(ReadFileBytes(output_), ReadFileBytes(archive_)) << entry.path();
            EXPECT_EQ(tool_->Run({"diff", archive_, output_}).out, "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FlagTiles, ImportLevelRoundTrip, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? "WithFlags" : "WithoutFlags";
                         });

// A map that Tiled itself saved again (its own attribute order, properties sorted, other
// paths to the tile sets) comes back byte for byte too.
TEST_F(ImportLevelTest, MapSavedByTiledGivesTheSameArchive) {
    if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tiled on PATH";
    Export();
    std::filesystem::create_directory(out_ + "/again");
    const std::string saved = out_ + "/again/LEVEL1.tmx";
    const ToolRun tiled = RunProgram(
        "/usr/bin/env",
        {"QT_QPA_PLATFORM=offscreen", "tiled", "--export-map", "tmx", MapPath("LEVEL1"), saved});
    ASSERT_EQ(tiled.status, 0) << tiled.err;
    ASSERT_NE(ReadFileBytes(saved), ReadFileBytes(MapPath("LEVEL1")));
    const ToolRun run = Import(saved);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(output_), ReadFileBytes(archive_));
}

TEST_F(ImportLevelTest, EditedCellsTakeTheValuesTheViewerDraws) {
    Export();
    MapText map = Map("LEVEL1");
    const uint32_t bg = map.FirstGid("BG.tsx"), fg = map.FirstGid("FG.tsx"),
                   flags = map.FirstGid("flags.tsx");
    map.SetCell("background", 1, 0, bg + 9);    // flag 2 stays
    map.SetCell("flags", 0, 0, flags + 9);      // frame 3 stays
    map.SetCell("background", 2, 0, 0);         // empty: frame 0, flag 127 stays
    map.SetCell("foreground", 0, 1, fg + 6);    // foreground tile 6
    map.SetCell("foreground", 2, 1, 0);         // empty
    map.SetCell("foreground", 4, 3, fg + 127);  // the last storable foreground tile
    const ToolRun run = ImportEdited(map);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "LEVEL1: 6 cells and 0 actors changed\n");

    const QuarlMapPtr before = Level(archive_, "LEVEL1"), after = Level(output_, "LEVEL1");
    ASSERT_TRUE(before && after);
    std::vector<uint16_t> background = before->Planes[0], foreground = before->Planes[1];
    background[1] = 9 | 2 << 9;
    background[0] = 3 | 9 << 9;
    background[2] = 127 << 9;
    foreground[5] = 134;
    foreground[7] = 0;
    foreground[19] = 255;
    EXPECT_EQ(after->Planes[0], background);
    EXPECT_EQ(after->Planes[1], foreground);  // the bonus cell the map cannot show kept 5
    EXPECT_EQ(after->Planes[1][6], 5);
    const std::string diff = tool_->Run({"diff", archive_, output_}).out;
    EXPECT_NE(diff.find("1 LEVEL1: stored "), std::string::npos) << diff;
    EXPECT_NE(diff.find(", 3 cells changed\n2 LEVEL1: stored "), std::string::npos) << diff;
    EXPECT_NE(diff.find(", 3 cells changed\n"), std::string::npos) << diff;
    EXPECT_EQ(std::count(diff.begin(), diff.end(), '\n'), 2) << diff;
}

// The content of an entry of the archive at path; empty when there is none.
Bytes Entry(const std::string& path, const std::string& name, int type) {
    MemoryStreamPtr entry = OpenDatEntry(TextFromBytes(path), TextFromBytes(name), type);
    return entry ? Bytes(entry->Data(), entry->Data() + entry->Size()) : Bytes{};
}

// The fixed offsets of an actor record: the length word, the first skipped word, the type
// and the position.
uint16_t RecordWord(const Bytes& list, size_t record, size_t offset) {
    return static_cast<uint16_t>(list[record + offset] | list[record + offset + 1] << 8);
}

TEST_F(ImportLevelTest, MovedAndAddedActorsKeepTheirRecords) {
    Export();
    MapText map = Map("LEVEL1");
    // HERO (hot spot 2, 4; 6 high) hangs from (14, 34); GHOST's text box starts at (40, 8).
    map.Replace("x=\"14\" y=\"34\"", "x=\"30.4\" y=\"33.6\"");
    map.Replace("<property name=\"ActorType\" type=\"int\" value=\"2\"/>",
                "<property name=\"ActorType\" type=\"int\" value=\"6\"/>");
    map.Replace(" </objectgroup>",
                "  <object id=\"9\" gid=\"" + std::to_string(map.FirstGid("sprites.tsx")) +
                    "\" x=\"100\" y=\"50\" width=\"8\" height=\"6\">\n   <properties>\n"
                    "    <property name=\"ActorType\" type=\"int\" value=\"9\"/>\n"
                    "   </properties>\n  </object>\n </objectgroup>");
    const ToolRun run = ImportEdited(map);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "LEVEL1: 0 cells and 3 actors changed\n");

    const QuarlMapPtr after = Level(output_, "LEVEL1");
    ASSERT_TRUE(after);
    ASSERT_EQ(after->Actors.size(), 3u);
    const auto fields = [](const TQuarlActor& a) {
        return std::make_tuple(a.ActorType, a.PosX, a.PosY, Utf8FromText(a.SpriteFile));
    };
    EXPECT_EQ(fields(*after->Actors[0]), std::make_tuple(1, 32, 32, std::string("HERO")));
    EXPECT_EQ(fields(*after->Actors[1]), std::make_tuple(6, 40, 8, std::string("GHOST")));
    EXPECT_EQ(fields(*after->Actors[2]), std::make_tuple(9, 102, 48, std::string("HERO")));

    // The skipped words and the name fields of the kept records stay; the new record has
    // the first record's name field and zero words.
    const Bytes bytes = Entry(output_, "LEVEL1", 7);
    const size_t second = 2 + 44 + 31, third = second + 44 + 6;
    ASSERT_EQ(bytes.size(), third + 44 + 31);
    EXPECT_EQ(RecordWord(bytes, 2, 0), 44 + 31);
    EXPECT_EQ(RecordWord(bytes, 2, 2), 0x1234);
    EXPECT_EQ(RecordWord(bytes, second, 0), 44 + 6);
    EXPECT_EQ(RecordWord(bytes, second, 2), 7);
    EXPECT_EQ(RecordWord(bytes, third, 0), 44 + 31);
    EXPECT_EQ(RecordWord(bytes, third, 2), 0);

    const std::string diff = tool_->Run({"diff", archive_, output_}).out;
    EXPECT_NE(diff.find("7 LEVEL1: stored "), std::string::npos) << diff;
    EXPECT_NE(diff.find(", 3 actors changed\n"), std::string::npos) << diff;
    EXPECT_EQ(std::count(diff.begin(), diff.end(), '\n'), 1) << diff;
}

TEST_F(ImportLevelTest, ARemovedActorLeavesTheOthersTheirRecords) {
    Export();
    MapText map = Map("LEVEL1");
    const std::string text = map.Text();
    const size_t begin = text.find("  <object id=\"1\""),
                 end = text.find("  </object>\n", begin) + 12;
    map.Replace(text.substr(begin, end - begin), "");
    const ToolRun run = ImportEdited(map);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "LEVEL1: 0 cells and 2 actors changed\n");  // one removed, one moved up
    const Bytes before = Entry(archive_, "LEVEL1", 7);
    const Bytes after = Entry(output_, "LEVEL1", 7);
    // GHOST's record, skipped words and all, now follows the marker.
    EXPECT_EQ(Bytes(after.begin() + 2, after.end()),
              Bytes(before.begin() + 2 + 44 + 31, before.end()));
}

TEST_F(ImportLevelTest, DamagedEntriesAreRewrittenWholeOnlyWhenChanged) {
    Export();
    MapText map = Map("LEVEL2");
    map.SetCell("foreground", 2, 1, map.FirstGid("FG.tsx") + 1);
    const ToolRun run = ImportEdited(map, "LEVEL2");
    ASSERT_EQ(run.status, 0) << run.err;
    Bytes plane = Entry(archive_, "LEVEL2", 2);
    ASSERT_EQ(plane.size(), 2u + 5);
    plane.push_back(129);  // grown to its full length by the changed last cell
    EXPECT_EQ(Entry(output_, "LEVEL2", 2), plane);
    // The actor list with its fragment stays as it was.
    EXPECT_EQ(Entry(output_, "LEVEL2", 7), Entry(archive_, "LEVEL2", 7));
    EXPECT_EQ(Entry(output_, "LEVEL2", 7).size(), 2u + 44 + 5 + 3);
}

struct Refusal {
    const char* what;
    std::function<void(MapText&)> edit;
    const char* message;
    std::vector<std::string> extra = {};
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.what;
}

class ImportLevelRefusal : public ImportLevelTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ImportLevelRefusal, WritesNothing) {
    const Refusal& r = GetParam();
    Export();
    MapText map = Map("LEVEL1");
    if (r.edit) r.edit(map);
    ASSERT_TRUE(WriteFileBytes(MapPath("LEVEL1"), map.Text()));
    const std::string before = ReadFileBytes(archive_);
    const ToolRun run = Import(MapPath("LEVEL1"), r.extra);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(output_));
    EXPECT_EQ(ReadFileBytes(archive_), before);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportLevelRefusal,
    ::testing::Values(
        Refusal{"another size",
                nullptr,
                "the map is 5 x 4 cells; level LEVEL2 is 3 x 2",
                {"--level", "LEVEL2"}},
        Refusal{"a missing layer",
                [](MapText& m) { m.Replace("name=\"flags\"", "name=\"notes\""); },
                "the map has no tile layer 'flags'"},
        Refusal{"a missing object layer",
                [](MapText& m) { m.Replace("name=\"actors\"", "name=\"things\""); },
                "the map has no object layer 'actors'"},
        Refusal{"another level's tile set",
                [](MapText& m) { m.Replace("/BG.tsx\"", "/BG2.tsx\""); },
                "the map uses the tile set BG2.tsx, which is not one of level LEVEL1's"},
        Refusal{"a tile in the wrong layer",
                [](MapText& m) { m.SetCell("background", 3, 2, m.FirstGid("FG.tsx")); },
                "background layer, cell (3, 2): a tile of the foreground tile set"},
        Refusal{"a flipped tile", [](MapText& m) { m.SetCell("background", 0, 3, 0x80000001u); },
                "background layer, cell (0, 3): a flipped or rotated tile"},
        Refusal{"a background tile beyond 511",
                [](MapText& m) { m.SetCell("background", 0, 3, m.FirstGid("BG.tsx") + 515); },
                "background tile 515, which a cell cannot hold (0-511)"},
        Refusal{"a foreground tile beyond 127",
                [](MapText& m) { m.SetCell("foreground", 0, 3, m.FirstGid("FG.tsx") + 130); },
                "foreground tile 130, which a cell cannot hold (0-127)"},
        Refusal{"an actor without ActorType",
                [](MapText& m) {
                    m.Replace("<property name=\"ActorType\"", "<property name=\"Kind\"");
                },
                "object 1 (HERO): no ActorType property"},
        Refusal{"an actor moved off the map's origin",
                [](MapText& m) { m.Replace("x=\"14\" y=\"34\"", "x=\"-9\" y=\"34\""); },
                "object 1 (HERO): the actor's position (-7, 32) lies outside 0-65535"},
        Refusal{"not XML", [](MapText& m) { m.Replace("</map>", ""); },
                "the file is not well-formed XML"}));

TEST_F(ImportLevelTest, RefusesToWriteOverTheArchiveAlsoThroughALink) {
    Export();
    const std::string before = ReadFileBytes(archive_);
    std::filesystem::create_symlink(archive_, dir_.File("LINK.DAT"));
    std::filesystem::create_hard_link(archive_, dir_.File("HARD.DAT"));
    for (const std::string& target : {archive_, dir_.File("LINK.DAT"), dir_.File("HARD.DAT")}) {
        const ToolRun run = tool_->Run({"import-level", archive_, MapPath("LEVEL1"), "-o", target});
        EXPECT_EQ(run.status, 1) << target;
        EXPECT_NE(run.err.find("is the archive"), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadFileBytes(archive_), before);
}

TEST_F(ImportLevelTest, AWriteThatCannotBeMadeLeavesNothing) {
    Export();
    const struct {
        std::string output, message;
    } cases[] = {
        {dir_.File("missing/NEW.DAT"),
         "cannot write " + dir_.File("missing/NEW.DAT") + ": No such file or directory"},
        {"/dev/null", "cannot write /dev/null: it exists and is not a regular file"},
        {dir_.Path(), "cannot write " + dir_.Path() + ": it exists and is not a regular file"},
    };
    for (const auto& c : cases) {
        const ToolRun run =
            tool_->Run({"import-level", archive_, MapPath("LEVEL1"), "-o", c.output});
        EXPECT_EQ(run.status, 1) << c.output;
        EXPECT_EQ(run.err, "kelvarn: " + c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

TEST_F(ImportLevelTest, AMapWhoseNameIsNoLevelNeedsTheLevelOption) {
    Export();
    const std::string renamed = out_ + "/levels/mine.tmx";
    std::filesystem::copy_file(MapPath("LEVEL1"), renamed);
    ToolRun run = Import(renamed);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("its file name names no level of"), std::string::npos) << run.err;
    run = Import(renamed, {"--level", "level1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(output_), ReadFileBytes(archive_));
}

}  // namespace
}  // namespace kelvarn
