// Where the programs find their data files (hexdigits.png, demo.DAT): relative to their own
// executable, never through the working directory.
#pragma once

#include <vector>

#include "archive/text.h"

namespace kelvarn {

// The folders searched, in order: the executable's own folder (a build folder), then the
// data folder of an installed program, share/kelvarn beside the executable's bin/. Path
// bytes as characters; empty when the executable's folder cannot be found.
std::vector<Text> DataDirectories();

// The path of the data file name in the first of DataDirectories that holds it as a
// regular file; empty when none does.
Text FindDataFile(const Text& name);

}  // namespace kelvarn
