// What `kelvarn export` and `kelvarn extract --all` do with what someone else left in the
// folder they write: a link to a file outside, a FIFO, a link to a FIFO outside or a link
// to a device under any of their file names, also one renamed there while the command
// runs, is replaced by the new file; nothing outside the folder is opened or changed and
// nothing blocks (each command runs under timeout(1)).
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "tests/platform/planted_files.h"
#include "tests/tools/export_fixture.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn {
namespace {

namespace fs = std::filesystem;
using tooltest::ToolRun;

// The paths under dir (relative) that are neither regular files nor folders.
std::set<std::string> OthersUnder(const std::string& dir) {
    std::set<std::string> others;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const fs::file_status status = entry.symlink_status();
        if (!fs::is_regular_file(status) && !fs::is_directory(status))
            others.insert(fs::relative(entry.path(), dir).string());
    }
    return others;
}

class PlantedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ArchiveWriter writer;
        const auto colour = [](int tile, int, int) { return tile % 16; };
        writer.Add(3, "BG", testkit::BuildTileSet(40, colour));
        writer.Add(4, "FG",
                   testkit::BuildTileSet(140, colour, [](int, int x, int) { return x < 4; }));
        writer.Add(64, "HERO", testkit::SolidSpriteEntry(8, 4, -2, -4, 12));
        testkit::LevelBuilder("A")
            .Size(6, 4)
            .Tiles("BG", "FG", "NOBONUS")
            .Background(1, 1, 7, 3)
            .Foreground(2, 2, 130)
            .Actor(1, 16, 16, "HERO")
            .AddTo(writer);
        for (int i = 0; i < 40; ++i) writer.Add(64, "E" + std::to_string(i), {uint8_t(i)});
        ASSERT_TRUE(writer.WriteFile(archive));
    }

    // The command into dir, stopped (status 137) when it takes more than 30 seconds.
    ToolRun Run(const std::vector<std::string>& command, const std::string& dir) const {
        std::vector<std::string> args = {"-s", "KILL", "30", tool.Path()};
        args.insert(args.end(), command.begin(), command.end());
        args.insert(args.end(), {"-o", dir});
        return tooltest::RunProgram("/usr/bin/timeout", args);
    }

    tooltest::ScratchDir scratch;
    const tooltest::ToolCopy tool{scratch, true};
    const std::string archive = scratch.File("game.DAT");
    const OutsideFolder outside{scratch.File("outside")};
};

TEST_F(PlantedFiles, EveryFileWrittenReplacesWhatIsPlantedUnderItsName) {
    const struct {
        const char* name;
        std::vector<std::string> command;
    } commands[] = {
        {"export", {"export", archive, "--quiet"}},
        {"extract --all", {"extract", archive, "--all"}},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        const std::string clean = scratch.File(std::string("clean-") + command.command[0]);
        const ToolRun first = Run(command.command, clean);
        ASSERT_EQ(first.status, 0) << first.err;
        const std::map<std::string, std::string> expected = tooltest::FilesUnder(clean);
        ASSERT_TRUE(expected.count("index.json"));
        for (const Planted planted :
             {Planted::LinkToFile, Planted::Fifo, Planted::LinkToFifo, Planted::LinkToDevice}) {
            SCOPED_TRACE(Describe(planted));
            const std::string dir = scratch.File("planted");
            fs::remove_all(dir);
            for (const auto& [name, bytes] : expected) {
                fs::create_directories((fs::path(dir) / name).parent_path());
                outside.Plant(planted, fs::path(dir) / name);
            }
            const ToolRun run = Run(command.command, dir);
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(OthersUnder(dir), std::set<std::string>{});
            const std::map<std::string, std::string> written = tooltest::FilesUnder(dir);
            EXPECT_EQ(written.size(), expected.size());
            for (const auto& [name, bytes] : expected) {
                const auto found = written.find(name);
                EXPECT_TRUE(found != written.end() && found->second == bytes) << name;
            }
            outside.ExpectUnchanged();
        }
    }
}

// A link to the file outside or a FIFO renamed, again and again, over the next entry's
// file name while extract --all writes the entries: the command ends, and writes nothing
// outside the folder.
TEST_F(PlantedFiles, ExtractAllFollowsNoLinkRenamedOverANameWhileItRuns) {
    const std::string clean = scratch.File("clean");
    ASSERT_EQ(Run({"extract", archive, "--all"}, clean).status, 0);
    std::vector<std::string> names;  // in the order they are written
    const nlohmann::json index = tooltest::ReadIndex(clean);
    for (const auto& entry : index["entries"]) names.push_back(entry["file"].get<std::string>());
    ASSERT_FALSE(names.empty());
    const std::string dir = scratch.File("raced");
    fs::create_directory(dir);
    for (int round = 0; round < 5 && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const std::string& name : names) fs::remove(dir + "/" + name);
        std::atomic<bool> done{false};
        // Racers that keep a link or a FIFO of their own ready and rename it over the
        // first name not yet written as a regular file; each bounded by its own count too,
        // should the command never end.
        auto race = [&](int racer) {
            const std::string spare = dir + "/.spare" + std::to_string(racer);
            size_t next = 0;
            std::error_code error;
            for (size_t i = 0; !done && next < names.size() && i < 1000000; ++i) {
                while (next < names.size() &&
                       fs::is_regular_file(fs::symlink_status(dir + "/" + names[next], error)))
                    ++next;
                if (next == names.size()) break;
                if (!fs::exists(fs::symlink_status(spare, error))) {
                    if ((i + racer) % 2 == 0)
                        fs::create_symlink(outside.File(), spare, error);
                    else
                        ::mkfifo(spare.c_str(), 0600);
                }
                ::rename(spare.c_str(), (dir + "/" + names[next]).c_str());
            }
        };
        std::vector<std::thread> racers;
        for (int racer = 0; racer < 4; ++racer) racers.emplace_back(race, racer);
        const ToolRun run = Run({"extract", archive, "--all"}, dir);
        done = true;
        for (std::thread& racer : racers) racer.join();
        EXPECT_EQ(run.status, 0) << run.err;
        outside.ExpectUnchanged();
    }
}

}  // namespace
}  // namespace kelvarn
