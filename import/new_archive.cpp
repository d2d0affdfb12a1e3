// NEW.DAT: the same-file refusal and the write under a temporary name.
#include "import/new_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "export/atomic_file.h"
#include "import/same_file.h"

namespace kelvarn {

namespace {

// The bytes into a new file: created afresh (never an existing file or link of that
// name, which could lead to the archive), every write, the flush to the disk and the
// close checked; 0 or the errno value of the failure.
int WriteNewFile(const std::string& path, const Bytes& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int error = 0;
    size_t done = 0;
    while (error == 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error = n < 0 ? errno : EIO;
        else
            done += static_cast<size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

std::optional<std::string> SameFileRefusal(const std::string& archive, const std::string& output) {
    if (!IsSameFile(archive, output)) return std::nullopt;
    return output + " is the archive " + archive + " itself; write the new archive to another file";
}

std::optional<std::string> WriteNewArchive(const std::string& archive, const std::string& output,
                                           const Bytes& bytes) {
    if (std::optional<std::string> refusal = SameFileRefusal(archive, output)) return refusal;
    // The rename would put the archive in the place of a device, a folder or a pipe.
    struct stat existing {};
    if (::stat(output.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return "cannot write " + output + ": it exists and is not a regular file";
    std::optional<WriteFailure> failure = WriteFileAtomically(
        output, [&bytes](const std::string& temporary) { return WriteNewFile(temporary, bytes); },
        nullptr);
    if (failure) return failure->message;
    return std::nullopt;
}

}  // namespace kelvarn
