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

int OutputFile::WriteSome(int fd, const uint8_t* data, size_t size, size_t& written) {
    for (;;) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        written = size_t(n);
        return 0;
    }
}

int OutputFile::SyncToDisk(int fd) {
    return fsync(fd) == 0 ? 0 : errno;
}

int OutputFile::CloseFile(int fd) {
    return close(fd) == 0 ? 0 : errno;
}

int OutputFile::RenameOver(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void OutputFile::RemoveFile(const std::string& path) {
    unlink(path.c_str());
}

}  // namespace kelvarn
