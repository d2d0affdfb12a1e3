// Process and file-system services: the executable's directory, exit hooks, regular
// file checks and file-name parts of paths.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive/text.h"

namespace kelvarn {

// The directory that holds the running executable (from /proc/self/exe on Linux,
// GetModuleFileNameW on Windows), as path bytes (UTF-8 on Windows); empty when it
// cannot be found.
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

// Ends the process from any thread, the others left as they are: the hooks run (an error
// that one raises as at exit: its text, the other hooks, then status 255 instead of the
// given one), the C streams are flushed, and the process ends with the status without
// destroying static objects that other threads may still use.
[[noreturn]] void ExitThroughHooks(int status);

// The program's arguments, the program itself first, as UTF-8 bytes: argv as it is on
// POSIX systems; on Windows the wide command line (argv there is in the ANSI code page,
// which cannot hold every name).
std::vector<std::string> ProgramArguments(int argc, char** argv);
// Standard input, output and error carry bytes unchanged: no CR LF translation on
// Windows, nothing to do elsewhere.
void UseBinaryStandardStreams();
// std::fopen of a path (bytes as characters, UTF-8 beyond ASCII); on Windows through the
// wide API. An "x" in the mode fails when the file exists. Null when it fails.
std::FILE* OpenStdioFile(const Text& path, const char* mode);
// The bytes that write puts into the stream it is given: a stream in memory
// (open_memstream; on Windows a temporary file that goes when it is closed). False, with
// bytes empty, when the stream cannot be made, write fails or the stream reports an error.
bool BytesWrittenTo(const std::function<bool(std::FILE*)>& write, std::vector<uint8_t>& bytes);
// The size of an open file that is a regular file; false for anything else (a folder,
// a pipe, a device).
bool RegularFileSize(std::FILE* file, uint64_t& size);
// Removes the path when it names a regular file (devices and folders are left alone).
void RemoveRegularFile(const Text& path);
// The path as the standard library's file-system path (on Windows from UTF-16, so that
// every name is kept), and back.
std::filesystem::path FileSystemPath(const Text& path);
Text TextFromFileSystemPath(const std::filesystem::path& path);

// Whether the process may create files in the directory (bytes as characters).
bool IsWritableDirectory(const Text& path);

// The working directory as path bytes; empty when it cannot be read.
Text WorkingDirectory();

// Whether the path (bytes as characters, backslashes as slashes) names an existing
// regular file.
bool IsRegularFile(const Text& path);
// The text after the last slash or backslash.
Text FilePart(const Text& path);
// The user's pictures folder as path bytes: on POSIX systems XDG_PICTURES_DIR of the
// user's user-dirs.dirs (under XDG_CONFIG_HOME, else ~/.config) when that names an
// existing directory, else the home folder ($HOME); on Windows the shell's Pictures
// folder, else %USERPROFILE%; empty when neither is known.
Text PicturesFolder();

}  // namespace kelvarn
