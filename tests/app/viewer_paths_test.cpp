// The archive argument taken from the user's folder, and the log's place beside the
// program or in the user's state folder.
#include "app/viewer_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

}  // namespace
}  // namespace kelvarn
