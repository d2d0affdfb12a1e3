// The answers of kelvarn-viewer to its command line that end it before the viewer runs:
// --help, --version and a refused command line.
#pragma once

#include <optional>

#include "app/viewer_command_line.h"

namespace kelvarn {

// Help and Version: the help or the version on standard output, status 0 (1 when
// standard output cannot be written). Refuse: the refusal on standard error, status 2.
// Nullopt for Run: the viewer runs.
std::optional<int> AnswerProgramOption(const ViewerCommandLine& line);

}  // namespace kelvarn
