// The file-system calls of the program, one implementation per system
// (file_system_posix.cpp, file_system_win32.cpp): what a path names, whether two paths
// name one file, folders made, files renamed, removed and made new, the process id, and the
// descriptor calls under OutputFile. Paths are bytes as the command line gives them (UTF-8 on
// Windows, which the wide APIs take); results are 0 or an errno value for std::strerror.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvarn {

// Where the file name in path starts: after its last slash (on Windows also after its
// last backslash), 0 when it has none.
size_t FileNameStart(const std::string& path);

// 0 when the path names a folder (through symbolic links), ENOENT when it names nothing,
// ENOTDIR when it names something else.
int FolderState(const std::string& path);
// Whether something other than a regular file (a folder, a device, a pipe) exists under
// the path, through symbolic links.
bool IsOtherThanRegularFile(const std::string& path);
// Whether the path itself is a symbolic link.
bool IsSymbolicLink(const std::string& path);
// True when both paths exist and lead to the same file, through hard and symbolic links
// alike (same device and file number; on Windows the same volume and file index).
bool IsSameFile(const std::string& a, const std::string& b);

// Makes one folder; 0 also when a folder of that name exists.
int MakeFolder(const std::string& path);
// Renames from to to, replacing a file of that name (a link of that name is replaced,
// never followed); on Windows the rename is on the disk when it returns.
int RenameOver(const std::string& from, const std::string& to);
// Removes the file if it exists.
void RemoveFile(const std::string& path);
// Makes a new file for writing, readable and writable by its owner only: 0 with its
// descriptor in fd, or the errno value (EEXIST when anything has that name, also a
// symbolic link or a device, which is never opened).
int CreateNewFile(const std::string& path, int& fd);
// The running process's id.
uint64_t CurrentProcessId();

// Writes some of the bytes to the descriptor: written tells how many went out (at least
// one on success). A write that takes nothing is ENOSPC.
int WriteSome(int fd, const uint8_t* data, size_t size, size_t& written);
// Puts what was written to the descriptor's file on the disk.
int SyncToDisk(int fd);
// Starts writing the descriptor's file out to the disk without waiting for it (Linux's
// sync_file_range; nothing elsewhere), so that a SyncToDisk of many files later waits
// for writes already under way. Failures are left to SyncToDisk to report.
void StartWriteBack(int fd);
// Closes the descriptor.
int CloseFile(int fd);

}  // namespace kelvarn
