// How OutputFile opens an output on POSIX systems: a temporary file made new beside the
// final name with the permissions the finished file gets, or, for an output the user
// names, the device, pipe or socket itself.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file_system.h"
#include "platform/output_file.h"

namespace kelvarn {

namespace {

// The permission bits a new file gets from open(..., 0666): umask applied.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// For Link::Follow, the path that a symbolic link leads to, so that the link stays a link
// and its target gets the new contents; the path itself otherwise (also for a dangling
// link).
std::string FinalPath(const std::string& path, OutputFile::Link link) {
    struct stat info;
    if (link == OutputFile::Link::Replace || lstat(path.c_str(), &info) != 0 ||
        !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& path, std::string& error,
                                             Link link) {
    error.clear();
    if (path.empty() || path == "-") {
        std::fflush(stdout);  // text printed through stdio comes first
        return std::unique_ptr<OutputFile>(new OutputFile(1, false, "", ""));
    }
    const std::string final = FinalPath(path, link);
    // A name that is replaced is looked at itself: the new file takes its place.
    struct stat info;
    const bool exists =
        (link == Link::Replace ? lstat(final.c_str(), &info) : stat(final.c_str(), &info)) == 0 &&
        !S_ISLNK(info.st_mode);
    if (exists && S_ISDIR(info.st_mode)) {
        error = std::strerror(EISDIR);
        return nullptr;
    }
    const bool regular = exists && S_ISREG(info.st_mode);
    if (exists && !regular && link == Link::Follow) {
        // A device, pipe or socket the user names: written as it is, never replaced.
        const int fd = open(final.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            error = std::strerror(errno);
            return nullptr;
        }
        return std::unique_ptr<OutputFile>(new OutputFile(fd, true, "", final));
    }
    std::unique_ptr<OutputFile> out = OpenBeside(final, error);
    // The finished file has the permissions of the regular file it replaces, or of a new
    // file; one that takes a folder writer's place gets no set-id or sticky bits from it.
    const mode_t mode = !regular                ? NewFileMode()
                        : link == Link::Replace ? info.st_mode & 0777
                                                : info.st_mode & 07777;
    // Dropping the output removes its temporary file.
    if (out && fchmod(out->fd_, mode) != 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    return out;
}

}  // namespace kelvarn
