// The command line of kelvarn-viewer: its options, "--" and the refusals.
#include "app/viewer_command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kelvarn {
namespace {

using Action = ViewerCommandLine::Action;

// The level and arguments of a row are compared only when its action is Run, and refused only for
// the other actions, so the unused fields hold plain fillers.
struct LineCase {
    const char* name;
    std::vector<std::string> args;  // after the program
    Action action;
    // No value means the option was absent; a given level stays text, so "--level=0x1" is expected
    // as "0x1" and not as a number.
    std::optional<std::string> level;
    std::vector<std::string> arguments;  // after the program
    const char* refused;                 // the refusal's first line, or empty
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase; a failing row is then printed by its name.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewerCommandLineRead : public ::testing::TestWithParam<LineCase> {};

TEST_P(ViewerCommandLineRead, TellsWhatItAsksFor) {
    const LineCase& c = GetParam();
    std::vector<std::string> args = {"kelvarn-viewer"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ViewerCommandLine line = ReadViewerCommandLine(args);
    EXPECT_EQ(line.action, c.action);
    if (c.action != Action::Run) {
        // The whole text is matched, usage lines included, so a change of their wording must be
        // made here too. Help and Version rows have an empty refused and expect no text; it must
        // not be null, since its first character is read.
        const std::string expected =
            *c.refused ? std::string("kelvarn-viewer: ") + c.refused +
                             "\nUsage: kelvarn-viewer [--level LEVEL] [ARCHIVE.DAT]\n"
                             "Try 'kelvarn-viewer --help' for more.\n"
                       : std::string();
        EXPECT_EQ(line.refusal, expected);
        return;
    }
    EXPECT_EQ(line.level, c.level);
    // The program's name stays first in the arguments and only options are taken out: "a.DAT
    // --level=0x1" leaves "kelvarn-viewer", "a.DAT".
    std::vector<std::string> arguments = {"kelvarn-viewer"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(line.arguments, arguments);
}

// The rows also fix precedence: "--level" takes the next word even when it starts with a dash, and
// "-q --help" is refused at "-q" before the help counts. Each row's name becomes part of a test
// name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewerCommandLineRead,
    ::testing::Values(
        LineCase{"Nothing", {}, Action::Run, std::nullopt, {}, ""},
        LineCase{"Archive", {"a.DAT"}, Action::Run, std::nullopt, {"a.DAT"}, ""},
        LineCase{"LevelThenArchive", {"--level", "B", "a.DAT"}, Action::Run, "B", {"a.DAT"}, ""},
        LineCase{"ArchiveThenLevel", {"a.DAT", "--level=0x1"}, Action::Run, "0x1", {"a.DAT"}, ""},
        LineCase{"LevelThatLooksLikeAnOption", {"--level", "-x"}, Action::Run, "-x", {}, ""},
        LineCase{"DashAloneIsAnArchive", {"-"}, Action::Run, std::nullopt, {"-"}, ""},
        LineCase{"DoubleDashEndsTheOptions",
                 {"--", "--level", "-h"},
                 Action::Run,
                 std::nullopt,
                 {"--level", "-h"},
                 ""},
        LineCase{
            "TwoArchives", {"a.DAT", "b.DAT"}, Action::Run, std::nullopt, {"a.DAT", "b.DAT"}, ""},
        LineCase{"Help", {"--help"}, Action::Help, std::nullopt, {}, ""},
        LineCase{"ShortHelpAfterAnArchive", {"a.DAT", "-h"}, Action::Help, std::nullopt, {}, ""},
        LineCase{"Version", {"-V"}, Action::Version, std::nullopt, {}, ""},
        LineCase{"UnknownOption",
                 {"--zoom", "2", "a.DAT"},
                 Action::Refuse,
                 std::nullopt,
                 {},
                 "unknown option '--zoom'"},
        LineCase{
            "UnknownShortOption", {"-x"}, Action::Refuse, std::nullopt, {}, "unknown option '-x'"},
        LineCase{"UnknownBeforeHelp",
                 {"-q", "--help"},
                 Action::Refuse,
                 std::nullopt,
                 {},
                 "unknown option '-q'"},
        LineCase{"LevelWithoutItsLevel",
                 {"a.DAT", "--level"},
                 Action::Refuse,
                 std::nullopt,
                 {},
                 "--level needs a level"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kelvarn
