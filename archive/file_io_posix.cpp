// POSIX files for the file stream: open, fstat, pread, pwrite.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "archive/file_io.h"
#include "archive/stream.h"

namespace kelvarn {

FileId OpenFileId(const Text& path, bool writing) {
    const std::string native = NativePath(path);
    if (native.empty()) return kNoFile;
    const int fd = writing ? ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
                           : ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kNoFile;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);  // a directory opens under Linux but holds no bytes to read
        return kNoFile;
    }
    return fd;
}

int64_t FileIdSize(FileId file) {
    struct stat info {};
    return fstat(static_cast<int>(file), &info) == 0 ? info.st_size : 0;
}

int64_t ReadFileIdAt(FileId file, void* buffer, size_t count, int64_t offset) {
    return pread(static_cast<int>(file), buffer, count, offset);
}

int64_t WriteFileIdAt(FileId file, const void* buffer, size_t count, int64_t offset) {
    return pwrite(static_cast<int>(file), buffer, count, offset);
}

void CloseFileId(FileId file) {
    ::close(static_cast<int>(file));
}

}  // namespace kelvarn
