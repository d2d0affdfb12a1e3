// The fixture of the `kelvarn import-level` tests (import_level_test.cpp and the POSIX
// ones in import_level_test_posix.cpp): an archive of two levels made here, exported by a
// private copy of the tool, its maps edited as Tiled edits them, and the refusal of a
// NEW.DAT that leads to the archive, checked for every import command.
#pragma once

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

namespace kelvarn::tooltest {

namespace import_level_fixture {

using testkit::ActorRecord;
using testkit::ArchiveWriter;
using testkit::LevelBuilder;

inline int Colour(int tile, int x, int y) {
    return (tile + x * y) % 16;
}

// LEVEL1 (compressed) has a flagged cell, a foreground cell of the bonus set, which the
// archive lacks (so the map shows it empty), an actor with a sprite and one without,
// both with filler in their skipped words and one with a name field longer than its
// name. LEVEL2 (plain) has its own background set, a foreground plane one byte short
// and a fragment after its last actor record.
inline LevelBuilder Level1() {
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

inline Bytes Archive() {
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

}  // namespace import_level_fixture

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
    void SetUp() override {
        ASSERT_TRUE(
            testkit::ArchiveWriter().AddRaw(import_level_fixture::Archive()).WriteFile(archive_));
    }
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
    // Runs an import command ("import-level", "import-tileset" or "import-sprite") with
    // input as its map (for LEVEL1), atlas (FG, type 4) or picture (HERO's record 0).
    ToolRun ImportFrom(const std::string& command, const std::string& input) const {
        if (command == "import-level")
            return tool_->Run({command, archive_, input, "-o", output_, "--level", "LEVEL1"});
        if (command == "import-tileset")
            return tool_->Run({command, archive_, "FG", "4", input, "-o", output_});
        return tool_->Run({command, archive_, "HERO", input, "-o", output_});
    }
    QuarlMapPtr Level(const std::string& path, const std::string& name) const {
        SilentMessageBox quiet;
        return LoadLevelMap(TextFromBytes(path), TextFromBytes(name), quiet);
    }
    // Every import command, given target as NEW.DAT, refuses it as the archive itself and
    // leaves the archive as it was (the refusal comes before the map or picture is read).
    void ExpectEveryImportRefuses(const std::string& target) const {
        const std::string before = ReadFileBytes(archive_);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"import-level", archive_, MapPath("LEVEL1"), "-o", target},
              std::vector<std::string>{"import-tileset", archive_, "FG", "4", dir_.File("FG.png"),
                                       "-o", target},
              std::vector<std::string>{"import-sprite", archive_, "HERO", dir_.File("HERO.png"),
                                       "-o", target}}) {
            const ToolRun run = tool_->Run(args);
            EXPECT_EQ(run.status, 1) << args[0] << ' ' << target;
            EXPECT_EQ(run.err, "kelvarn: " + target + " is the archive " + archive_ +
                                   " itself; write the new archive to another file\n")
                << args[0];
            EXPECT_EQ(run.out, "") << args[0];
        }
        EXPECT_EQ(ReadFileBytes(archive_), before);
    }

    ScratchDir dir_;
    const std::string archive_ = dir_.File("GAME.DAT");
    const std::string out_ = dir_.File("out");
    const std::string output_ = dir_.File("NEW.DAT");
    std::unique_ptr<ToolCopy> tool_;
};

}  // namespace kelvarn::tooltest
