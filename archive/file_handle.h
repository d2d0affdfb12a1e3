// The operating-system file under a file stream: open, length, positional reads and
// writes, close. One implementation per system (file_handle_posix.cpp, ...).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kelvarn {

class FileHandle {
public:
    // The file at the native path (bytes as the system takes them), opened read-only, or
    // created or truncated write-only. Null when it cannot be opened or is a directory.
    static std::unique_ptr<FileHandle> Open(const std::string& nativePath, bool writing);

    // Closes the file if Close was not called, reporting nothing.
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // The file's length in bytes now; -1 when the system cannot tell.
    int64_t Length() const;
    // Up to count bytes from the file offset into buffer; the number read, 0 at the end
    // of the file, -1 on a failure of the system.
    int ReadAt(void* buffer, int count, int64_t offset);
    // Up to count bytes from buffer at the file offset; the number written (above 0 for a
    // count above 0) or -1 when the system writes nothing (full disk, broken device).
    int WriteAt(const void* buffer, int count, int64_t offset);
    // Releases the file; false when the system reports a failure (for a written file:
    // its data may not have reached the disk). Afterwards every call fails.
    bool Close();

private:
    explicit FileHandle(intptr_t native) : native_(native) {}
    intptr_t native_;  // the system's handle (a descriptor on POSIX); -1 when closed
};

}  // namespace kelvarn
