// The operating system's files as the file stream uses them: open by path, size, read and
// write at an offset, close. One implementation per system (file_io_posix.cpp,
// file_io_win32.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "archive/text.h"

namespace kelvarn {

// An open file, or kNoFile.
using FileId = intptr_t;
constexpr FileId kNoFile = -1;

// Opens the path (bytes as characters; UTF-8 for names beyond ASCII) for reading, or
// creates or truncates it for writing. kNoFile when that fails or the path names a
// folder.
FileId OpenFileId(const Text& path, bool writing);
// The file's length in bytes; 0 when unknown.
int64_t FileIdSize(FileId file);
// Reads up to count bytes at the offset: the number read, 0 at the end, -1 on failure.
int64_t ReadFileIdAt(FileId file, void* buffer, size_t count, int64_t offset);
// Writes up to count bytes at the offset: the number written, -1 on failure.
int64_t WriteFileIdAt(FileId file, const void* buffer, size_t count, int64_t offset);
void CloseFileId(FileId file);

}  // namespace kelvarn
