// Process and file-system services: the executable's directory, exit hooks, regular
// file checks and file-name parts of paths.
#pragma once

#include <functional>

#include "archive/text.h"

namespace kelvarn {

// The directory that holds the running executable (from /proc/self/exe), as path
// bytes; empty when it cannot be found.
Text ExecutableDirectory();
// Makes the executable's directory the working directory; false when that fails.
bool ChangeToExecutableDirectory();

// Registers a hook that runs once when the process ends: on return from main, on
// std::exit (also the exit after an escaping stream error). Hooks run in reverse order
// of registration; a hook added while hooks run runs too. Hooks run before the static
// objects made before the first AddExitHook are destroyed; a hook must not call
// std::exit itself. An error that a hook raises while the process ends (a log that
// cannot be written) is printed on standard error, the other hooks still run, and the
// process ends with status 255. Single-threaded use.
void AddExitHook(std::function<void()> hook);
// Runs the hooks now (used by tests that run a whole program inside the test process);
// each hook runs at most once.
void RunExitHooks();

// Whether the process may create files in the directory (bytes as characters).
bool IsWritableDirectory(const Text& path);

// The working directory as path bytes; empty when it cannot be read.
Text WorkingDirectory();

// Whether the path (bytes as characters, backslashes as slashes) names an existing
// regular file.
bool IsRegularFile(const Text& path);
// The text after the last slash or backslash.
Text FilePart(const Text& path);
// The user's pictures folder as path bytes: XDG_PICTURES_DIR of the user's
// user-dirs.dirs (under XDG_CONFIG_HOME, else ~/.config) when that names an existing
// directory, else the home folder ($HOME); empty when neither is known.
Text PicturesFolder();

}  // namespace kelvarn
