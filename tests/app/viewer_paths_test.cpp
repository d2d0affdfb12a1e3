// The archive argument taken from the user's folder, and the log's place beside the
// program or in the user's state folder.
#include "app/viewer_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data_files.h"
#include "platform/process.h"
#include "tests/tools/run_tool.h"

namespace kelvarn {
namespace {

namespace fs = std::filesystem;
using tooltest::ScratchDir;

TEST(ResolveArchiveArgument, MakesAPathFoundFromTheStartFolderAbsolute) {
    ScratchDir start;
    fs::create_directories(start.File("sub"));
    std::ofstream(start.File("game.DAT")) << "x";
    std::ofstream(start.File("sub/inner.DAT")) << "x";
    const Text dir = TextFromBytes(start.Path());
    struct Case {
        std::vector<Text> arguments, resolved;
    } cases[] = {
        {{u"viewer", u"game.DAT"}, {u"viewer", dir + u"/game.DAT"}},
        {{u"viewer", u"sub/inner.DAT"}, {u"viewer", dir + u"/sub/inner.DAT"}},
        // Not there: taken from the program's folder later, as given.
        {{u"viewer", u"elsewhere.DAT"}, {u"viewer", u"elsewhere.DAT"}},
        // A folder is no archive.
        {{u"viewer", u"sub"}, {u"viewer", u"sub"}},
        {{u"viewer", u"/abs/game.DAT"}, {u"viewer", u"/abs/game.DAT"}},
        // Two arguments make the viewer ask for a file; they stay as they are.
        {{u"viewer", u"game.DAT", u"game.DAT"}, {u"viewer", u"game.DAT", u"game.DAT"}},
        {{u"viewer"}, {u"viewer"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveArchiveArgument(c.arguments, dir), c.resolved)
            << Utf8FromText(c.arguments.back());
    EXPECT_EQ(ResolveArchiveArgument({u"viewer", u"game.DAT"}, Text()),
              (std::vector<Text>{u"viewer", u"game.DAT"}));
}

TEST(ChooseLogPlace, BesideAWritableProgramElseInTheStateFolder) {
    ScratchDir scratch;
    const Text program = TextFromBytes(scratch.Path());
    const Text state = TextFromBytes(scratch.File("state/deeper"));
    EXPECT_EQ(ChooseLogPlace(program, state).path, u"log.txt");
    EXPECT_FALSE(ChooseLogPlace(program, state).awayFromProgram);

    // A program folder that cannot be written to: here one that is not a folder at all.
    std::ofstream(scratch.File("not-a-folder")) << "x";
    const LogPlace away = ChooseLogPlace(TextFromBytes(scratch.File("not-a-folder")), state);
    EXPECT_EQ(away.path, state + u"/kelvarn/log.txt");
    EXPECT_TRUE(away.awayFromProgram);
    EXPECT_TRUE(fs::is_directory(scratch.File("state/deeper/kelvarn")));
    // Kept to its owner where folders have mode bits (Windows has none: there the
    // user's application data folder is the user's own already).
    if constexpr (fs::path::preferred_separator == '/') {
        EXPECT_EQ(fs::status(scratch.File("state/deeper/kelvarn")).permissions() & fs::perms::all,
                  fs::perms::owner_all);
    }
    // Without a state folder the log stays where it always was.
    EXPECT_EQ(ChooseLogPlace(TextFromBytes(scratch.File("not-a-folder")), Text()).path, u"log.txt");
}

// An installed tree's bin/ (its data folder share/kelvarn beside it) keeps no log even
// when it is writable; a folder of the same shape without that data folder (a build or
// unpacked folder) does.
TEST(ChooseLogPlace, AnInstalledTreeLogsInTheStateFolder) {
    ScratchDir scratch;
    fs::create_directories(scratch.File("tree/bin"));
    fs::create_directories(scratch.File("copy/bin"));
    const Text installedBin = TextFromBytes(scratch.File("tree/bin"));
    fs::create_directories(FileSystemPath(InstalledDataDirectory(installedBin)));
    const Text state = TextFromBytes(scratch.File("state"));
    struct Case {
        const char* bin;
        Text stateDir;
        Text path;
        bool away;
    } cases[] = {
        {"tree/bin", state, state + u"/kelvarn/log.txt", true},
        {"copy/bin", state, u"log.txt", false},
        // Without a state folder the log stays beside the program.
        {"tree/bin", Text(), u"log.txt", false},
    };
    for (const Case& c : cases) {
        const LogPlace place = ChooseLogPlace(TextFromBytes(scratch.File(c.bin)), c.stateDir);
        EXPECT_EQ(place.path, c.path) << c.bin;
        EXPECT_EQ(place.awayFromProgram, c.away) << c.bin;
    }
}

}  // namespace
}  // namespace kelvarn
