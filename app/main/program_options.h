// The options of kelvarn-viewer itself: -h/--help and -V/--version.
#pragma once

#include <optional>

namespace kelvarn {

// When the one argument is -h/--help or -V/--version: prints the help or the version on
// standard output and gives the exit status 0 (1 when standard output cannot be
// written). Nullopt for every other command line: the viewer runs.
std::optional<int> AnswerProgramOption(int argc, char** argv);

}  // namespace kelvarn
