// The help and version texts of kelvarn-viewer, and its refusal of a wrong command line.
#include "app/main/program_options.h"

#include <cstdio>
#include <string>

#include "app/viewer_key_help.h"

#ifndef KELVARN_VERSION
// Answers the command lines that end the program before the viewer is made, going by the action
// already settled in the parsed line. Run gives no status, so the caller carries on; the other
// actions write their text and give the status to exit with. The version is the build's when it
// defines the macro, else the fallback here.
#define KELVARN_VERSION "unknown"
#endif

namespace kelvarn {

namespace {

std::string HelpText() {
    return "Usage: kelvarn-viewer [--level LEVEL] [ARCHIVE.DAT]\n"
           "Show the levels of a Kelvarn game DAT archive in a 640 x 480 window.\n"
           "Without ARCHIVE.DAT, or when it names no file, a file requester asks for one.\n"
           "A relative path is taken from the current folder, else from the viewer's own.\n"
           "\n"
           "  --level LEVEL  open on that level: its name (letter case and blanks around it\n"
           "                 do not matter), or its index among the levels from 0\n"
           "  -h, --help     print this help and exit\n"
           "  -V, --version  print the version and exit\n"
           "  --             the arguments after it are no options\n"
           "\n"
           "Keys and mouse (H or ? in the viewer shows them too):\n" +
           KeyHelpText() +
           "\n"
           "The log is log.txt in the viewer's folder when that folder is writable and no\n"
           "installed tree's bin/ (beside ../share/kelvarn), else in $XDG_STATE_HOME/kelvarn/\n"
           "(~/.local/state/kelvarn/; on Windows in %LOCALAPPDATA%\\kelvarn\\).\n"
           "See kelvarn-viewer(1).\n";
}

}  // namespace

std::optional<int> AnswerProgramOption(const ViewerCommandLine& line) {
    using Action = ViewerCommandLine::Action;
    if (line.action == Action::Run) return std::nullopt;
    if (line.action == Action::Refuse) {
        std::fputs(line.refusal.c_str(), stderr);
        std::fflush(stderr);
        return 2;
    }
    // The macro must be a quoted string, since it is joined to its neighbours as adjacent
    // literals.
    const std::string text =
        line.action == Action::Help ? HelpText() : "kelvarn-viewer " KELVARN_VERSION "\n";
    // Output is buffered, so a full disk may show only when the buffer is written out; the flush
    // has to succeed too before the status is 0.
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (!written) std::perror("kelvarn-viewer: cannot write the help");
    return written ? 0 : 1;
}

}  // namespace kelvarn
