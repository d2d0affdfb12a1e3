// The file-system calls of the export and the import, one implementation per system
// (file_system_posix.cpp, file_system_win32.cpp). Paths are bytes as the command line
// gives them (UTF-8 on Windows, which the wide APIs take); results are 0 or an errno
// value for std::strerror.
#pragma once

#include <string>
#include <string_view>

namespace kelvarn {

// Where the file name in path starts: after its last slash (on Windows also after its
// last backslash), 0 when it has none.
size_t FileNameStart(const std::string& path);
// A number that differs between processes running at once.
int CurrentProcessId();
// Creates the file new (EEXIST when anything of that name exists, a symbolic link among
// them), writes the bytes and flushes them to the disk; every step is checked.
int WriteNewFile(const std::string& path, std::string_view bytes);
// Renames from to to, replacing a file of that name.
int RenameOver(const std::string& from, const std::string& to);
// Removes the file if it exists.
void RemoveFile(const std::string& path);

// 0 when the path names a folder (through symbolic links), ENOENT when it names nothing,
// ENOTDIR when it names something else.
int FolderState(const std::string& path);
// Whether something other than a regular file (a folder, a device, a pipe) exists under
// the path, through symbolic links.
bool IsOtherThanRegularFile(const std::string& path);
// Whether the path itself is a symbolic link.
bool IsSymbolicLink(const std::string& path);
// Makes one folder; 0 also when a folder of that name exists.
int MakeFolder(const std::string& path);

}  // namespace kelvarn
