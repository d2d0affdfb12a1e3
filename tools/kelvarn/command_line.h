// The conventions of the kelvarn command line: the `help` command, -V/--version, parser
// messages with the program's prefix, and unknown commands answered with the nearest ones.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace kelvarn::tool {

// Sets -h/--help, -V/--version (printing VERSION), the words of the usage lines and the
// "kelvarn: " prefix and "Try ..." line of every parser message. Call before any command
// is added, so that the commands take the same help option.
void SetCommandLineConventions(CLI::App& app, const std::string& version);

// Adds `help [COMMAND...]`, which prints the help of the tool or of a command on standard
// output, and lists every command under the heading "Commands". Call after every other
// command has been added.
void AddHelpCommand(CLI::App& app);

// When the first argument is a word that names no command: prints "unknown command" with
// the nearest commands on standard error and gives the exit status 1. Nullopt when the
// first argument is an option, a command or absent, and parsing goes on.
std::optional<int> RejectUnknownCommand(const CLI::App& app, int argc, char** argv);

// The names among candidates that typed most likely means: those it is a prefix of (at
// least two letters typed), else those at the smallest edit distance (insertions,
// deletions, substitutions and swaps of neighbours) when that is at most 2 and smaller
// than the typed word. In the order of candidates; empty when none is near.
std::vector<std::string> NearestNames(const std::vector<std::string>& candidates,
                                      const std::string& typed);

// "'a'", "'a' or 'b'", "'a', 'b' or 'c'".
std::string QuotedChoice(const std::vector<std::string>& names);

}  // namespace kelvarn::tool
