// Reading the command line of kelvarn-viewer.
#include "app/viewer_command_line.h"

namespace kelvarn {

namespace {

// Builds on a fresh record, so a level or archive read before the bad option is not carried into
// the refusal.
ViewerCommandLine Refused(const std::string& what) {
    ViewerCommandLine line;
    line.action = ViewerCommandLine::Action::Refuse;
    line.refusal = "kelvarn-viewer: " + what + "\n" + kViewerUsage +
                   "\nTry 'kelvarn-viewer --help' for more.\n";
    return line;
}

}  // namespace

ViewerCommandLine ReadViewerCommandLine(const std::vector<std::string>& arguments) {
    ViewerCommandLine line;
    if (!arguments.empty()) line.arguments.push_back(arguments[0]);
    bool options = true;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // An empty argument and "-" alone are too short to be options and are kept; after "--"
        // even "--help" lands here.
        if (!options || arg.size() < 2 || arg[0] != '-') {
            line.arguments.push_back(arg);
        } else if (arg == "--") {
            options = false;
        } else if (arg == "-h" || arg == "--help") {
            line.action = ViewerCommandLine::Action::Help;
            return line;
        } else if (arg == "-V" || arg == "--version") {
            line.action = ViewerCommandLine::Action::Version;
            return line;
        } else if (arg == "--level") {
            // The next argument is taken unseen, so "--level --help" makes "--help" the level; a
            // later --level replaces an earlier one.
            if (i + 1 == arguments.size()) return Refused("--level needs a level");
            line.level = arguments[++i];
        } else if (arg.rfind("--level=", 0) == 0) {
            // Skips the 8 characters of "--level="; with nothing after them the level is set but
            // empty.
            line.level = arg.substr(8);
        } else {
            return Refused("unknown option '" + arg + "'");
        }
    }
    return line;
}

}  // namespace kelvarn
