// Temporary files in the target folder, checked writes, and the rename into place.
#include "export/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kelvarn {

namespace {

// A temporary name beside path, distinct among processes; within one process a path is
// written by one thread at a time.
std::string TemporaryPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(::getpid()) + ".tmp";
}

// Writes all bytes to fd; 0 or the errno value of the failed write.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

}  // namespace

std::string CannotWrite(const std::string& path, int error) {
    return "cannot write " + path + ": " + std::strerror(error);
}

std::optional<WriteFailure> WriteFileAtomically(const std::string& path,
                                                const TemporaryWriter& write,
                                                const std::atomic<bool>* cancel) {
    const std::string temporary = TemporaryPath(path);
    int error = write(temporary);
    if (error == 0 && cancel && cancel->load()) {
        std::remove(temporary.c_str());
        return WriteFailure{"interrupted before writing " + path, true};
    }
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error == 0) return std::nullopt;
    std::remove(temporary.c_str());
    return WriteFailure{CannotWrite(path, error), false};
}

std::optional<WriteFailure> WriteBytesAtomically(const std::string& path, std::string_view bytes,
                                                 const std::atomic<bool>* cancel) {
    return WriteFileAtomically(
        path,
        [bytes](const std::string& temporary) {
            const int fd = ::open(temporary.c_str(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0) return errno;
            int error = WriteAll(fd, bytes);
            if (::close(fd) != 0 && error == 0) error = errno;
            return error;
        },
        cancel);
}

}  // namespace kelvarn
