// Where the programs find their data files (hexdigits.png, demo.DAT), relative to their own
// executable and never through the working directory, and where they keep their state.
#pragma once

#include <vector>

#include "archive/text.h"

namespace kelvarn {

// The folders searched, in order: the executable's own folder (a build folder), then the
// data folder of an installed program, share/kelvarn beside the executable's bin/. Path
// bytes as characters; empty when the executable's folder cannot be found.
std::vector<Text> DataDirectories();

// The data folder of an installed program whose executable lies in bin: share/kelvarn
// beside bin/ (as the build sets it), normalised; the folder may not exist.
Text InstalledDataDirectory(const Text& bin);

// The path of the data file name in the first of DataDirectories that holds it as a
// regular file; empty when none does.
Text FindDataFile(const Text& name);

// The user's folder for state such as logs: on POSIX systems $XDG_STATE_HOME when it is an
// absolute path, else $HOME/.local/state (empty when HOME is not set either); on Windows
// %LOCALAPPDATA% (empty when it is not set). The folder may not exist.
Text UserStateDirectory();

}  // namespace kelvarn
