// Where the viewer program reads and writes: the archive argument taken from the folder
// the user started it in, and the place of its log.
#pragma once

#include <vector>

#include "archive/text.h"

namespace kelvarn {

// The log's file and whether it lies away from the program's folder.
struct LogPlace {
    Text path;                     // path bytes as characters
    bool awayFromProgram = false;  // in the user's state folder
};

// "log.txt", taken from the working directory (the program's own folder), when
// programDir is writable and no installed tree's (a build folder, an unpacked copy), or
// stateDir is empty; otherwise stateDir/kelvarn/log.txt, the folders made (mode 0700)
// when missing: for a program folder that cannot be written to, and for an installed
// tree's bin/ (its data folder, InstalledDataDirectory, exists) even when it can. When they cannot
// be made the log cannot be created either, and the viewer runs without it.
LogPlace ChooseLogPlace(const Text& programDir, const Text& stateDir);

// The arguments (the program first) with the one archive argument made absolute from
// startDir when it is a relative path that names a regular file there. Every other
// argument list, and an argument that names nothing from startDir, stays as given: it is
// then taken from the program's own folder.
std::vector<Text> ResolveArchiveArgument(std::vector<Text> arguments, const Text& startDir);

}  // namespace kelvarn
