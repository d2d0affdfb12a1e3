// The export's file-system calls on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "export/file_system.h"

namespace kelvarn {

// Wraps the POSIX calls so that a failure comes back as a returned errno value. WriteNewFile
// creates, writes, flushes and closes through one descriptor, reports the first error and leaves a
// partly written file for its caller to remove. The folder and regular-file tests use stat and so
// judge a link's target, while IsSymbolicLink uses lstat to see the link itself.
size_t FileNameStart(const std::string& path) {
    const size_t separator = path.rfind('/');
    return separator == std::string::npos ? 0 : separator + 1;
}

int CurrentProcessId() {
    return static_cast<int>(::getpid());
}

int WriteNewFile(const std::string& path, std::string_view bytes) {
    // O_EXCL makes an existing name fail instead of being overwritten; the process's umask narrows
    // the mode 0666.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int error = 0;
    // write may take fewer bytes than offered: if 4 of 10 go out, the next round offers the
    // remaining 6. An interrupted call is repeated with nothing removed.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        // Without this exit a write that takes nothing would repeat forever.
        if (n == 0) {
            error = EIO;
            break;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // Closes after a failed write too, so the descriptor does not leak, and keeps the earlier
    // error.
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

int RenameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void RemoveFile(const std::string& path) {
    std::remove(path.c_str());
}

int FolderState(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return ENOENT;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

bool IsOtherThanRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool IsSymbolicLink(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

int MakeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

}  // namespace kelvarn
