// The file-system calls on POSIX systems: stat and lstat, mkdir, rename, remove, open made
// new, getpid, and the descriptor calls write, sync_file_range (on Linux), fsync and close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_system.h"

namespace kelvarn {

// Returns the index just past the last slash, or 0 without one: "a/b.txt" gives 2, and "a/" gives
// 2, its length, so the name is empty.
size_t FileNameStart(const std::string& path) {
    const size_t separator = path.rfind('/');
    return separator == std::string::npos ? 0 : separator + 1;
}

int FolderState(const std::string& path) {
    struct stat info;
    // Every stat failure becomes ENOENT, a denied search included; a link to a folder counts as
    // the folder.
    if (::stat(path.c_str(), &info) != 0) return ENOENT;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

bool IsOtherThanRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool IsSymbolicLink(const std::string& path) {
    struct stat info;
    // lstat examines the link itself, where stat would follow it and never report S_ISLNK.
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    // Inode numbers are unique only within one device, so both must match.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int MakeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

int RenameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void RemoveFile(const std::string& path) {
    std::remove(path.c_str());
}

int CreateNewFile(const std::string& path, int& fd) {
    // O_EXCL makes an existing name fail with EEXIST, even a dangling link, so nothing is
    // overwritten.
    fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    return fd < 0 ? errno : 0;
}

uint64_t CurrentProcessId() {
    return uint64_t(::getpid());
}

int WriteSome(int fd, const uint8_t* data, size_t size, size_t& written) {
    for (;;) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        // A zero-byte write becomes ENOSPC, so a caller looping over the remainder cannot spin;
        // size 0 ends here too.
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        written = size_t(n);
        return 0;
    }
}

int SyncToDisk(int fd) {
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Length 0 means through the end of the file. This only starts the writing; durability still needs
// SyncToDisk.
void StartWriteBack(int fd) {
#ifdef __linux__
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
#endif
}

int CloseFile(int fd) {
    return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace kelvarn
