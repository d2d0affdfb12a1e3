// The command line of kelvarn-viewer: kelvarn-viewer [--level LEVEL] [ARCHIVE.DAT], or
// --help / --version.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelvarn {

inline constexpr char kViewerUsage[] = "Usage: kelvarn-viewer [--level LEVEL] [ARCHIVE.DAT]";

// What the command line asks for.
struct ViewerCommandLine {
    enum class Action {
        Run,      // the viewer runs
        Help,     // -h or --help: the help text, status 0
        Version,  // -V or --version: the version, status 0
        Refuse,   // an unknown option or --level without its level: status 2
    };
    Action action = Action::Run;
    // For Refuse: "kelvarn-viewer: WHAT", the usage line and where the help is.
    std::string refusal;
    // --level LEVEL (or --level=LEVEL) as typed: the level to open on.
    std::optional<std::string> level;
    // The program, then the arguments that are no options (the archive): every argument
    // after "--", and every one that does not start with "-" or is "-" alone.
    std::vector<std::string> arguments;
};

// The command line read from the arguments (the program at position 0). Options come
// anywhere before "--"; the first -h/--help or -V/--version wins over the rest, an
// unknown option over a later one.
ViewerCommandLine ReadViewerCommandLine(const std::vector<std::string>& arguments);

}  // namespace kelvarn
