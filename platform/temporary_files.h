// The temporary files of OutputFile: each made new under a fresh name beside its final
// name, and the removal of those that a command killed before its rename left behind.
//
// A temporary file's name is "." + the final name + "." + the process id + "." + 16
// lower-case hexadecimal digits of random bits + ".tmp" (".index.json.4711.
// 9f86d081884c7d65.tmp"), in the final name's folder: hidden, told apart by the random
// bits in one process, and made with O_CREAT | O_EXCL | O_NOFOLLOW (on Windows
// _O_CREAT | _O_EXCL), so that an existing file, link, device or pipe of that name is
// never opened; a name that exists gets another try with new random bits.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace kelvarn {

// Makes a new file for writing beside final under a fresh temporary name: 0 with its
// path in temporary and its descriptor in fd, or the errno value of the failure.
int CreateTemporaryFile(const std::string& final, std::string& temporary, int& fd);

// Whether the file name (without its folder) has the form of a temporary file's name;
// when finalName is not empty, of one for that final name.
bool IsTemporaryFileName(std::string_view fileName, std::string_view finalName);

// How long a temporary file rests unwritten before it counts as left behind: a command
// writes each file whole, in moments, and every write touches the file's time.
inline constexpr std::chrono::minutes kStaleTemporaryAge{1};

// Removes from the folder the regular files that have a temporary file's name (one for
// finalName, when that is not empty) and were last written more than
// kStaleTemporaryAge ago. Links, folders and every other name are left alone; a file
// that cannot be looked at or removed is skipped.
void RemoveStaleTemporaryFiles(const std::string& folder, std::string_view finalName = {});

}  // namespace kelvarn
