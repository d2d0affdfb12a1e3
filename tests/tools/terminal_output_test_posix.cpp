// Names from an archive printed on a terminal (a pseudo-terminal made by script(1)) show
// their control bytes as \xNN; into a pipe the same command prints the bytes as they are.
#include <gtest/gtest.h>

#include <sstream>

#include "archive/text.h"
#include "platform/pixel_image.h"
#include "platform/png_io.h"
#include "tests/tools/run_tool.h"
#include "tools/testkit/archive_writer.h"

namespace kelvarn {
namespace {

using testkit::ArchiveWriter;
using tooltest::RunProgram;
using tooltest::RunTool;
using tooltest::ScratchDir;
using tooltest::ToolRun;

// The name holds ESC [ 3 1 m (a colour change), DEL and the character 0x9B (CSI, a C1
// control, printed as UTF-8 C2 9B).
const std::string kName =
    "A\x1b[31mB\x7f\x9b"
    "C";
const std::string kRawLine =
    "64\t1\t0\tA\x1b[31mB\x7f\xc2\x9b"
    "C\n";
const std::string kShownName = "A\\x1B[31mB\\x7F\\x9BC";

class TerminalOutput : public ::testing::Test {
protected:
    void SetUp() override {
        if (access("/usr/bin/script", X_OK) != 0) GTEST_SKIP() << "script(1) is missing";
        archive = dir.File("names.DAT");
        ASSERT_TRUE(ArchiveWriter().Add(64, kName, {'x'}).WriteFile(archive));
    }
    // The command run with standard output and error on a pseudo-terminal (of the width
    // given, when one is); what the terminal received, its line ends (CR LF) turned back
    // into LF, and the command's status.
    ToolRun RunOnTerminal(const std::string& args, int columns = 0) {
        const std::string size = columns > 0 ? "stty cols " + std::to_string(columns) + "; " : "";
        ToolRun run =
            RunProgram("/usr/bin/script",
                       {"-qec", size + std::string(KELVARN_TOOL) + " " + args, "/dev/null"});
        std::string text;
        for (size_t i = 0; i < run.out.size(); ++i)
            if (!(run.out[i] == '\r' && i + 1 < run.out.size() && run.out[i + 1] == '\n'))
                text += run.out[i];
        run.out = text;
        return run;
    }
    std::string OnTerminal(const std::string& args) { return RunOnTerminal(args).out; }

    ScratchDir dir;
    std::string archive;
};

TEST_F(TerminalOutput, ListShowsControlBytesOnATerminalAndKeepsThemInAPipe) {
    EXPECT_EQ(RunTool({"list", archive}).out, kRawLine);
    EXPECT_EQ(OnTerminal("list " + archive), "64\t1\t0\t" + kShownName + "\n");
}

// The tables of list --long and info, and info's JSON, show the name escaped on a
// terminal; into a pipe they carry its bytes (JSON escapes ESC and DEL itself).
TEST_F(TerminalOutput, TablesShowControlBytesOnATerminalAndKeepThemInAPipe) {
    // The name as a level too (a map info entry that cannot be loaded), for info's table.
    ASSERT_TRUE(ArchiveWriter().Add(64, kName, {'x'}).Add(0, kName, {'y'}).WriteFile(archive));
    const std::string rawName = kRawLine.substr(7, kRawLine.size() - 8);
    const struct {
        std::string option;
        std::string piped, shown;  // the name as each output holds it
    } cases[] = {
        {"list --long", rawName, kShownName},
        {"info", rawName, kShownName},
        {"info --json",
         "A\\u001b[31mB\x7f\xc2\x9b"
         "C",
         "A\\u001b[31mB\\x7F\\x9BC"},
    };
    for (const auto& c : cases) {
        const size_t space = c.option.find(' ');
        std::vector<std::string> args{c.option.substr(0, space), archive};
        if (space != std::string::npos) args.push_back(c.option.substr(space + 1));
        EXPECT_NE(RunTool(args).out.find(c.piped), std::string::npos) << c.option;
        const std::string shown = OnTerminal(c.option + " " + archive);
        EXPECT_NE(shown.find(c.shown), std::string::npos) << c.option << ": " << shown;
        EXPECT_EQ(shown.find('\x1b'), std::string::npos) << c.option;
    }
}

TEST_F(TerminalOutput, MessagesOnATerminalShowControlBytes) {
    // The name typed back as the pipe printed it (valid UTF-8) finds the entry, and a
    // missing one is named in the message with its control bytes escaped.
    EXPECT_EQ(RunTool({"extract", archive,
                       "A\x1b[31mB\x7f\xc2\x9b"
                       "C",
                       "64"})
                  .out,
              "x");
    EXPECT_EQ(OnTerminal("extract " + archive + " \"$(printf 'Z\\033[2J')\" 64"),
              "kelvarn: no entry Z\\x1B[2J of type 64 in " + archive + "\n");
}

// A name that retitles the window (OSC 0 ... BEL) and clears the screen (CSI 2 J) when a
// terminal receives it raw.
const std::string kHostile = "\x1b]0;PWN\x07\x1b[2J";
const std::string kHostileShown = "\\x1B]0;PWN\\x07\\x1B[2J";

// Every command that prints a name of the archive, on standard output or in a message,
// a warning or the progress line on standard error: the terminal gets it escaped.
TEST_F(TerminalOutput, EveryCommandEscapesAHostileNameOnATerminal) {
    // A level (map info of stored size 0, so it cannot be loaded) and a sprite of that name.
    ASSERT_TRUE(ArchiveWriter().Add(0, kHostile, {}).Add(64, kHostile, {'x'}).WriteFile(archive));
    const std::string empty = dir.File("empty.DAT");
    ASSERT_TRUE(ArchiveWriter().WriteFile(empty));
    const std::string out = dir.File("out");
    const std::string commands[] = {
        "list " + archive,
        "list --long " + archive,
        "info " + archive,
        "export " + archive + " -o " + out + "/export",
        "export --quiet " + archive + " -o " + out + "/quiet",
        "level " + archive + " 0",
        "level " + archive + " NOSUCH",
        "view " + archive + " --level NOSUCH -o " + out + "/view.png",
        "view " + archive + " --level 0 -o " + out + "/view.png",
        "render " + archive + " 0 -o " + out + "/render.png",
        "diff " + archive + " " + empty,
        "diff " + empty + " " + archive,
    };
    for (const std::string& command : commands) {
        const std::string shown = OnTerminal(command);
        EXPECT_NE(shown.find(kHostileShown), std::string::npos) << command << ": " << shown;
        for (const std::string raw : {"\x1b]", "\x07", "\x1b[2J"})
            EXPECT_EQ(shown.find(raw), std::string::npos) << command << ": " << shown;
    }
}

// Every command that writes binary bytes to standard output refuses a terminal with the
// hint of -o FILE or a redirect (status 1, nothing of the bytes shown); with -o FILE on
// a terminal the same command writes the file.
TEST_F(TerminalOutput, BinaryOutputIsRefusedOnATerminal) {
    const std::string bytes = "\x01BIN\x02\x02\x02\x02";
    ASSERT_TRUE(ArchiveWriter().Add(64, "DATA", {bytes.begin(), bytes.end()}).WriteFile(archive));
    const std::string raw = dir.File("raw.bin"), png = dir.File("pic.png");
    ASSERT_TRUE(tooltest::WriteFileBytes(raw, bytes));
    ASSERT_TRUE(WritePng(*CreatePixelImage(8, 1), TextFromBytes(png)));
    const std::string commands[] = {
        "extract " + archive + " DATA 64",
        "extract " + archive + " DATA 64 -o -",
        "extract --all " + archive + " -o -",
        "rle decode " + raw,
        "rle encode " + raw,
        "rleb decode --flag 0x90 " + raw,
        "rlew decode --flag 0xFEFE " + raw,
        "rlew expand --flag 0xFEFE " + raw,
        "planar encode --layout planes " + png,
    };
    for (const std::string& command : commands) {
        const ToolRun run = RunOnTerminal(command);
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_NE(run.out.find("kelvarn: refusing to write binary data to a terminal; give -o FILE "
                               "or redirect standard output (> FILE or | COMMAND)\n"),
                  std::string::npos)
            << command << ": " << run.out;
        const std::string name = command.substr(0, command.find(' ', command.find(' ') + 1));
        const std::string help =
            command.rfind("extract", 0) == 0 ? "kelvarn extract" : "kelvarn " + name;
        EXPECT_NE(run.out.find("Try '" + help + " --help' for more information.\n"),
                  std::string::npos)
            << command << ": " << run.out;
        EXPECT_EQ(run.out.find("BIN"), std::string::npos) << command;
    }
    const std::string file = dir.File("entry.bin");
    EXPECT_EQ(RunOnTerminal("extract " + archive + " DATA 64 -o " + file).status, 0);
    EXPECT_EQ(tooltest::ReadFileBytes(file), bytes);
}

// Help fills the terminal's width and no more: narrow and wide terminals get lines as
// long as they allow, breaking between words, continued under the description column.
TEST_F(TerminalOutput, HelpIsWrappedToTheTerminalsWidth) {
    for (const int columns : {60, 100, 200}) {
        const std::string help = RunOnTerminal("extract --help", columns).out;
        std::istringstream lines(help);
        size_t longest = 0;
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), size_t(columns)) << line;
            longest = std::max(longest, line.size());
            if (line.size() > 30 && line.rfind("   ", 0) == 0) {
                EXPECT_EQ(line.find_first_not_of(' '), 30u) << line;
            }
        }
        EXPECT_GT(longest, size_t(columns) - 15) << help;
        EXPECT_NE(help.find("-o,--output TEXT"), std::string::npos);
    }
}

}  // namespace
}  // namespace kelvarn
