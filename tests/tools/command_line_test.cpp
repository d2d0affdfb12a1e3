// The conventions of the kelvarn command line, run as a user runs the tool: mistakes and
// their messages and statuses, help and version, level names or indexes, the PNG output
// checks, `info` and `list --long`.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "archive/lzw_encoder.h"
#include "platform/png_io.h"
#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"
#include "tools/testkit/level_builder.h"
#include "tools/testkit/sprite_builder.h"
#include "tools/testkit/tile_set_builder.h"

namespace kelvarn::tooltest {
namespace {

using nlohmann::json;
using testkit::ArchiveWriter;
using testkit::Bytes;
using testkit::LevelBuilder;

// Three levels, the second one named "1" so that a name and an index disagree; a tile
// set and a compressed sprite.
class CommandLine : public ::testing::Test {
protected:
    // The order of the AddTo calls sets the level indexes 0, 1 and 2 that the tests use. The
    // widths 3, 5 and 7 all differ, so a width alone tells which level a command picked.
    void SetUp() override {
        ArchiveWriter writer;
        LevelBuilder("ALPHA").Size(3, 2).Tiles("BG", "FG", "BONUS").AddTo(writer);
        LevelBuilder("1").Size(5, 1).Tiles("BG", "FG", "BONUS").AddTo(writer);
        // The empty foreground and bonus names let the info test see how a level without these
        // sets is shown.
        LevelBuilder("BETA").Size(7, 1).Tiles("BG", "", "").AddTo(writer);
        writer.Add(4, "FG", testkit::BuildTileSet(140, [](int, int, int) { return 2; }));
        // The unpacked bytes are kept in the fixture because the info test works out both the
        // stored and the expanded size from them.
        sprite = testkit::SolidSpriteEntry(4, 4, 0, 0, 3);
        writer.AddCompressed(64, "HERO", sprite);
        archive = scratch.File("game.DAT");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its archive.
        ASSERT_TRUE(writer.WriteFile(archive));
    }

    ScratchDir scratch;
    // Full path of the archive. The messages quote it, so the expected texts are built from this
    // string.
    std::string archive;
    Bytes sprite;
};

// The args go to RunTool exactly as they stand, without the program name. The err text must match
// to the last line break.
struct Mistake {
    std::vector<std::string> args;  // "ARCHIVE" stands for the fixture's archive
    std::string err;                // the whole of standard error
};

TEST_F(CommandLine, MistakesSayWhatIsWrongAndEndWithStatusOne) {
    const std::string a = archive;
    // Many of the cases name this file as a valid output, so that the mistake under test is the
    // only reason for the command to fail.
    const std::string png = scratch.File("out.png");
    // Messages about how a command is written end with a hint to its help; messages about what the
    // archive holds do not. A suggestion lists all the near names, as with rl, and is left out
    // when nothing is near, as with frobnicate. Several cases sit just past a limit: level 3 when
    // the indexes end at 2, zoom 5 when 4 is the highest, and cell 5 in a level 5 cells wide. The
    // level -1 must be read as a level that does not exist, not as an unknown option.
    const std::vector<Mistake> cases = {
        {{}, "kelvarn: missing command\nTry 'kelvarn --help' for more information.\n"},
        {{"lst", a},
         "kelvarn: unknown command 'lst'; did you mean 'list'?\n"
         "Try 'kelvarn help' for the list of commands.\n"},
        {{"veiw"},
         "kelvarn: unknown command 'veiw'; did you mean 'view'?\n"
         "Try 'kelvarn help' for the list of commands.\n"},
        {{"rl"},
         "kelvarn: unknown command 'rl'; did you mean 'rle', 'rleb', 'rlew' or 'rle-picture'?\n"
         "Try 'kelvarn help' for the list of commands.\n"},
        {{"frobnicate"},
         "kelvarn: unknown command 'frobnicate'\nTry 'kelvarn help' for the list of commands.\n"},
        {{"help", "rendr"},
         "kelvarn: unknown command 'rendr'; did you mean 'render'?\n"
         "Try 'kelvarn help' for the list of commands.\n"},
        {{"help", "planar", "decod"},
         "kelvarn: unknown command 'decod' after 'planar'; did you mean 'decode'?\n"
         "Try 'kelvarn help planar' for the list of commands.\n"},
        {{"list"},
         "kelvarn: ARCHIVE is required\nTry 'kelvarn list --help' for more information.\n"},
        {{"list", a, "--bogus"},
         "kelvarn: unknown option '--bogus'\nTry 'kelvarn list --help' for more information.\n"},
        // An unknown option among the options of its command, and the nearest of them.
        {{"--verison"},
         "kelvarn: unknown option '--verison'; did you mean '--version'?\n"
         "Try 'kelvarn --help' for more information.\n"},
        {{"view", a, "--scrol", "1,1"},
         "kelvarn: unknown option '--scrol'; did you mean '--scroll'?\n"
         "Try 'kelvarn view --help' for more information.\n"},
        {{"view", a, "-o", png, "--lev=1"},
         "kelvarn: unknown option '--lev'; did you mean '--level' or '--levels'?\n"
         "Try 'kelvarn view --help' for more information.\n"},
        {{"rle", "decode", a, "--outptu", png},
         "kelvarn: unknown option '--outptu'; did you mean '--output'?\n"
         "Try 'kelvarn rle decode --help' for more information.\n"},
        {{"extract", a, "ALPHA"},
         "kelvarn: extract needs NAME and TYPE, or --all\n"
         "Try 'kelvarn extract --help' for more information.\n"},
        {{"view", a, "-o", png, "--scroll", "10"},
         "kelvarn: --scroll takes X,Y (two integers), not 10\n"
         "Try 'kelvarn view --help' for more information.\n"},
        // A lookup whose type finds nothing names the types of the name.
        {{"tileset", a, "fg", "3", "-o", png},
         "kelvarn: no tile set fg of type 3 in " + a + "; fg is a tile set of type 4\n"},
        {{"sprite", a, "FG", "-o", png},
         "kelvarn: no sprite entry FG (type 64) in " + a + "; FG is a tile set of type 4\n"},
        {{"extract", a, "HERO", "0"},
         "kelvarn: no entry HERO of type 0 in " + a + "; HERO is a sprite of type 64\n"},
        {{"extract", a, "ALPHA", "64"},
         "kelvarn: no entry ALPHA of type 64 in " + a + "; ALPHA has the types 0, 1, 2 and 7\n"},
        {{"planar"},
         "kelvarn: missing command after 'planar': one of 'decode' or 'encode'\n"
         "Try 'kelvarn planar --help' for more information.\n"},
        {{"render", a, "-o", png},
         "kelvarn: LEVEL is required (alone or as --level LEVEL)\n"
         "Try 'kelvarn render --help' for more information.\n"},
        {{"view", a, "-o", png, "--zoom", "5"},
         "kelvarn: --zoom must be a number from 1 to 4: 5\n"
         "Try 'kelvarn view --help' for more information.\n"},
        {{"view", a, "-o", png, "--zoom", "two"},
         "kelvarn: --zoom must be a number from 1 to 4: two\n"
         "Try 'kelvarn view --help' for more information.\n"},
        {{"view", a, "-o", png, "--level", "GAMMA"},
         "kelvarn: no level GAMMA in " + a +
             ": its levels are ALPHA, 1 and BETA, or an index from 0 to 2\n"},
        {{"level", a, "3"},
         "kelvarn: no level 3 in " + a +
             ": its levels are ALPHA, 1 and BETA, or an index from 0 to 2\n"},
        {{"level", a, "-1"},
         "kelvarn: no level -1 in " + a +
             ": its levels are ALPHA, 1 and BETA, or an index from 0 to 2\n"},
        {{"view", a, "-o", png, "--tiles", "3"},
         "kelvarn: --tiles must be a number from 0 to 2: 3\n"
         "Try 'kelvarn view --help' for more information.\n"},
        {{"view", a, "-o", png, "--inspect", "3"},
         "kelvarn: --inspect takes X,Y (two integers), not 3\n"
         "Try 'kelvarn view --help' for more information.\n"},
        {{"inspect", a, "GAMMA", "0", "0"},
         "kelvarn: no level GAMMA in " + a +
             ": its levels are ALPHA, 1 and BETA, or an index from 0 to 2\n"},
        {{"inspect", a, "1", "5", "0"},
         "kelvarn: cell 5,0 lies outside the map of 1 (5 x 1 cells)\n"},
        {{"view", a, "-o", "-"},
         "kelvarn: cannot write a PNG picture to standard output (-o -); give -o a file name\n"
         "Try 'kelvarn view --help' for more information.\n"},
        {{"tileset", a, "FG", "4", "-o", "-"},
         "kelvarn: cannot write a PNG picture to standard output (-o -); give -o a file name\n"
         "Try 'kelvarn tileset --help' for more information.\n"},
        {{"sprite", a, "VILLAIN", "-o", png},
         "kelvarn: no sprite entry VILLAIN (type 64) in " + a + "\n"},
        {{"sprite", a, "HERO", "--index", "4", "-o", png},
         "kelvarn: no sprite record 4 in entry HERO of " + a + " (records count from 0)\n"},
        {{"info", scratch.File("none.DAT")},
         "kelvarn: cannot open archive " + scratch.File("none.DAT") + "\n"},
    };
    for (const Mistake& c : cases) {
        // The joined arguments label each failure, since all the cases share the same three
        // checks.
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.status, 1) << line;
        EXPECT_EQ(run.err, c.err) << line;
        // Standard output must stay empty, so that a script reading it never takes a message for
        // data.
        EXPECT_EQ(run.out, "") << line;
    }
    // One check after the loop covers all the cases, because a picture written by any of them
    // would still be there. It shows that a mistake is found before the output file is created.
    EXPECT_FALSE(std::filesystem::exists(png));
}

TEST_F(CommandLine, HelpAndVersionPrintOnStandardOutput) {
    // Two ways to ask for the same help, which must print the same text.
    struct Same {
        std::vector<std::string> help, asOption;
    } cases[] = {
        {{"help"}, {"--help"}},
        {{"help"}, {"-h"}},
        {{"help", "view"}, {"view", "--help"}},
        {{"help", "planar", "decode"}, {"planar", "decode", "--help"}},
    };
    for (const Same& c : cases) {
        const ToolRun help = RunTool(c.help), option = RunTool(c.asOption);
        EXPECT_EQ(help.status, 0) << c.help.back();
        EXPECT_EQ(option.status, 0) << c.help.back();
        EXPECT_EQ(help.out, option.out) << c.help.back();
        // Equal outputs could both be empty or both be wrong; the usage line rules that out.
        EXPECT_NE(help.out.find("Usage: kelvarn"), std::string::npos) << c.help.back();
        EXPECT_EQ(help.err, "");
    }
    const ToolRun top = RunTool({"help"});
    // The spaces around the command names match their column in the command list, so the same word
    // inside a sentence does not count.
    for (const char* word : {"Commands:", "  list ", "  info ", "  help ", "help COMMAND"})
        EXPECT_NE(top.out.find(word), std::string::npos) << word;

    const ToolRun shortVersion = RunTool({"-V"}), longVersion = RunTool({"--version"});
    EXPECT_EQ(shortVersion.status, 0);
    EXPECT_EQ(shortVersion.out, longVersion.out);
    // Calling rfind with position 0 can match only at the start, so this tests for the prefix and
    // leaves the version number open.
    EXPECT_EQ(shortVersion.out.rfind("kelvarn ", 0), 0u) << shortVersion.out;
}

TEST_F(CommandLine, LevelIsANameFirstThenAnIndex) {
    // The level arguments are one word or the option with its value. The width expected back is 3
    // for ALPHA, 5 for the level named 1 and 7 for BETA. Names match without regard to case or to
    // spaces around them. 0, 2 and 0x2 are the name of no level here and so are read as indexes,
    // the last one in hexadecimal: 0x2 is index 2, BETA, 7 wide.
    struct Case {
        std::vector<std::string> level;
        int width;
    } cases[] = {
        {{"ALPHA"}, 3},
        {{" alpha "}, 3},
        {{"beta"}, 7},
        {{"1"}, 5},  // the level named 1, not the level at index 1
        {{"0"}, 3},
        {{"2"}, 7},
        {{"0x2"}, 7},
        {{"--level", "BETA"}, 7},
        {{"--level", "0"}, 3},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"level", archive};
        // The words go in after the archive, so one loop covers both the level alone and the
        // --level form.
        args.insert(args.end(), c.level.begin(), c.level.end());
        const ToolRun run = RunTool(args);
        // Ends the test with the tool's own message; parsing the output of a failed run would
        // throw instead.
        ASSERT_EQ(run.status, 0) << c.level.back() << run.err;
        EXPECT_EQ(json::parse(run.out)["Width"], c.width) << c.level.back();
    }
    // render and view take the same rule: the picture's size tells the level.
    const std::string png = scratch.File("level.png");
    // Both forms write to the same file, so each picture is read back before the next run replaces
    // it.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"render", archive, "1", "-o", png}, {"render", archive, "--level", "1", "-o", png}}) {
        ASSERT_EQ(RunTool(args).status, 0);
        const PixelImagePtr picture = ReadPng(TextFromBytes(png));
        // The pointer is used on the next line, so a picture that cannot be read has to end the
        // test here.
        ASSERT_TRUE(picture);
        // A cell is 16 pixels wide, so the level of 5 cells gives a picture 80 pixels wide; ALPHA
        // would give 48 and BETA 112.
        EXPECT_EQ(picture->Width(), 5 * 16);
    }
    // Only the status is checked: view must accept the level by name in lower case, as the level
    // command does.
    EXPECT_EQ(RunTool({"view", archive, "--level", "beta", "-o", png}).status, 0);
    // inspect too: cell 6 lies in BETA alone, cell 4 in the level named 1 (5 wide).
    EXPECT_EQ(json::parse(RunTool({"inspect", archive, "--level", "beta", "6", "0"}).out)["x"], 6);
    // Cell 4 is the last one in a row of 5. ALPHA, 3 cells wide, does not have it.
    EXPECT_EQ(json::parse(RunTool({"inspect", archive, "1", "4", "0"}).out)["x"], 4);
}

TEST_F(CommandLine, PictureNameWithoutPngExtensionIsWrittenWithAWarning) {
    const std::string odd = scratch.File("atlas.img"), upper = scratch.File("ATLAS.PNG");
    const ToolRun warned = RunTool({"tileset", archive, "FG", "4", "-o", odd});
    EXPECT_EQ(warned.status, 0);
    // The warning goes to standard error and leaves the status at 0, so a script that checks only
    // the status is not stopped by it.
    EXPECT_EQ(warned.err, "kelvarn: warning: " + odd +
                              " does not end in .png; the picture is written as a PNG all the "
                              "same\n");
    // Reading the file back shows that the contents are PNG data whatever the name says.
    EXPECT_TRUE(ReadPng(TextFromBytes(odd)));
    // The extension is compared without regard to case, so .PNG must give no warning.
    const ToolRun quiet = RunTool({"tileset", archive, "FG", "4", "-o", upper});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
}

TEST_F(CommandLine, InfoCountsTheEntriesByTypeAndListsTheLevels) {
    const ToolRun run = RunTool({"info", archive, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const json info = json::parse(run.out);
    EXPECT_EQ(info["archive"], archive);
    EXPECT_EQ(info["size"], std::filesystem::file_size(archive));
    EXPECT_EQ(info["entries"], 14);  // 3 levels x 4 entries, the tile set, the sprite
    const json& types = info["types"];
    // Each level brings entries of the types 0, 1, 2 and 7; the tile set adds type 4 and the
    // sprite type 64, which makes six. They come in ascending order, so type 0 is the first
    // element and type 64 the last.
    ASSERT_EQ(types.size(), 6u);
    // Each map info entry holds 194 bytes. None is compressed, so the stored and expanded sums are
    // equal. The whole object is compared, so a field added to the output makes this fail too.
    EXPECT_EQ(types[0], json({{"type", 0},
                              {"holds", "map info"},
                              {"entries", 3},
                              {"compressed", 0},
                              {"stored", 3 * 194},
                              {"expanded", 3 * 194}}));
    // The stored size is that of the packed data alone, without the entry's header. It is worked
    // out by packing the same bytes again rather than written as a number, so a change to the
    // encoder does not break the test.
    EXPECT_EQ(types[5], json({{"type", 64},
                              {"holds", "sprite"},
                              {"entries", 1},
                              {"compressed", 1},
                              {"stored", LzwCompress(sprite).size()},
                              {"expanded", sprite.size()}}));
    ASSERT_EQ(info["levels"].size(), 3u);
    EXPECT_EQ(info["levels"][1], json({{"index", 1},
                                       {"name", "1"},
                                       {"Width", 5},
                                       {"Height", 1},
                                       {"bgtile", "BG"},
                                       {"fgtile", "FG"},
                                       {"bonustile", "BONUS"}}));

    const ToolRun table = RunTool({"info", archive});
    ASSERT_EQ(table.status, 0) << table.err;
    // Every element is made a std::string because a braced list in a range loop needs elements of
    // one type. Line breaks at the ends of the rows pin whole lines: the BETA row must end right
    // after BG, with no blanks for the two sets it does not name.
    for (const std::string& line :
         {archive + ": " + std::to_string(std::filesystem::file_size(archive)) +
              " bytes, 14 entries\n",
          std::string("TYPE  HOLDS             ENTRIES  COMPRESSED  STORED  EXPANDED\n"),
          std::string("\n  64  sprite  "), std::string("\nINDEX  LEVEL  SIZE   BACKGROUND"),
          std::string("\n    1  1      5 x 1  BG          FG          BONUS\n"),
          std::string("\n    2  BETA   7 x 1  BG\n")})
        EXPECT_NE(table.out.find(line), std::string::npos) << line << "\n" << table.out;
}

TEST(ListLong, NamesTheTypesAndMarksPlainEntries) {
    ScratchDir scratch;
    const std::string path = scratch.File("long.DAT");
    // PACKED is put together by hand from a header that states 5 stored and 1234 expanded bytes,
    // followed by five bytes that are not the result of packing anything. The listing must
    // therefore take its sizes from the header and not unpack the entry. Type 300 stands for a
    // type the tool has no description for, and ODD has no data at all.
    ASSERT_TRUE(ArchiveWriter()
                    .Add(0, "L", {'a', 'b', 'c'})
                    .AddRaw(testkit::EntryHeader(3, 5, "PACKED", 1234))
                    .AddRaw({1, 2, 3, 4, 5})
                    .Add(64, "CAF\xC9", Bytes(600))
                    .Add(300, "ODD", {})
                    .WriteFile(path));
    const ToolRun run = RunTool({"list", path, "--long"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // An entry that is not compressed shows the word stored in place of an expanded size. The name
    // byte C9 is a Latin-1 letter and must come out as the two UTF-8 bytes C3 89.
    EXPECT_EQ(run.out,
              "TYPE  HOLDS             STORED  EXPANDED  NAME\n"
              "   0  map info               3    stored  L\n"
              "   3  background tiles       5      1234  PACKED\n"
              "  64  sprite               600    stored  CAF\xC3\x89\n"
              " 300  unknown                0    stored  ODD\n");
    // With a type given, the columns are fitted to the rows that are left: HOLDS shrinks from the
    // width of "background tiles" to that of "sprite". This run also covers -l as the short form
    // of --long.
    EXPECT_EQ(RunTool({"list", path, "64", "-l"}).out,
              "TYPE  HOLDS   STORED  EXPANDED  NAME\n"
              "  64  sprite     600    stored  CAF\xC3\x89\n");
}

}  // namespace
}  // namespace kelvarn::tooltest
