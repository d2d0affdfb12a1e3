// OutputFile over POSIX descriptors: mkstemp beside the final name, fsync, rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/output_file.h"

namespace kelvarn {

namespace {

// The permission bits a new file gets from open(..., 0666): umask applied.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The path that a symbolic link leads to, so that the link stays a link and its target
// gets the new contents; the path itself otherwise (also for a dangling link).
std::string FinalPath(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& path, std::string& error) {
    error.clear();
    if (path.empty() || path == "-") {
        std::fflush(stdout);  // text printed through stdio comes first
        return std::unique_ptr<OutputFile>(new OutputFile(1, false, "", ""));
    }
    const std::string final = FinalPath(path);
    struct stat info;
    const bool exists = stat(final.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        error = std::strerror(EISDIR);
        return nullptr;
    }
    if (exists && !S_ISREG(info.st_mode)) {
        // A device, pipe or socket: written as it is, never replaced.
        const int fd = open(final.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            error = std::strerror(errno);
            return nullptr;
        }
        return std::unique_ptr<OutputFile>(new OutputFile(fd, true, "", final));
    }
    const size_t slash = final.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : final.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? final : final.substr(slash + 1);
    std::string temporary = dir + "." + base + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    // The finished file has the permissions of the file it replaces, or of a new file.
    if (fchmod(fd, exists ? info.st_mode & 07777 : NewFileMode()) != 0) {
        error = std::strerror(errno);
        close(fd);
        unlink(temporary.c_str());
        return nullptr;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(fd, true, temporary, final));
}

bool OutputFile::WriteOut(const uint8_t* data, size_t size) {
    while (size > 0 && error_.empty()) {
        const ssize_t n = write(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(n < 0 ? errno : ENOSPC);
            break;
        }
        data += n;
        size -= size_t(n);
    }
    return error_.empty();
}

bool OutputFile::Commit() {
    if (done_) return error_.empty();
    if (WriteOut(buffer_.data(), buffer_.size())) buffer_.clear();
    // A regular file is on the disk before it takes the final name.
    if (error_.empty() && !temporary_.empty() && fsync(fd_) != 0) Fail(errno);
    if (ownsFd_) {
        if (close(fd_) != 0 && error_.empty()) Fail(errno);
        ownsFd_ = false;
    }
    if (error_.empty() && !temporary_.empty() && rename(temporary_.c_str(), final_.c_str()) != 0)
        Fail(errno);
    if (!error_.empty()) Discard();
    done_ = true;
    return error_.empty();
}

void OutputFile::Discard() {
    if (ownsFd_) close(fd_);
    ownsFd_ = false;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    done_ = true;
}

}  // namespace kelvarn
