// The file handle over POSIX descriptors: open, fstat, pread, pwrite, close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "archive/file_handle.h"

namespace kelvarn {

std::unique_ptr<FileHandle> FileHandle::Open(const std::string& nativePath, bool writing) {
    const int fd = writing
                       ? ::open(nativePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
                       : ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);  // a directory opens under Linux but holds no bytes to read
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<FileHandle>(new FileHandle(fd));
}

FileHandle::~FileHandle() {
    if (native_ >= 0) ::close(static_cast<int>(native_));
}

int64_t FileHandle::Length() const {
    struct stat info {};
    if (native_ < 0 || fstat(static_cast<int>(native_), &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

int FileHandle::ReadAt(void* buffer, int count, int64_t offset) {
    if (native_ < 0 || count < 0) return -1;
    ssize_t n;
    // A signal that interrupts the read before any byte arrives gives EINTR, which is no failure,
    // so the call is repeated. pread takes the offset as an argument and leaves the descriptor's
    // own position alone.
    do {
        n = pread(static_cast<int>(native_), buffer, static_cast<size_t>(count), offset);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : static_cast<int>(n);
}

int FileHandle::WriteAt(const void* buffer, int count, int64_t offset) {
    if (native_ < 0 || count < 0) return -1;
    ssize_t n;
    do {
        n = pwrite(static_cast<int>(native_), buffer, static_cast<size_t>(count), offset);
    } while (n < 0 && errno == EINTR);
    // Zero bytes written for a count above 0 also becomes -1, so a caller that loops over the rest
    // cannot spin without progress. A short write returns its smaller count, and the caller must
    // write the remainder.
    return n <= 0 && count > 0 ? -1 : static_cast<int>(n);
}

bool FileHandle::Close() {
    // A handle already closed has nothing left to release, so a repeated Close reports true.
    if (native_ < 0) return true;
    const int fd = static_cast<int>(native_);
    // Cleared before the close and whatever its result, so the destructor cannot close the same
    // number again after the system has given it to another file.
    native_ = -1;
    return ::close(fd) == 0;
}

}  // namespace kelvarn
