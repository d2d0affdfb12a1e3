// The file-system calls on Windows, through the wide APIs, and the descriptor calls of
// the C runtime (_wsopen_s made new, _write, _commit, _close); Windows errors are given as the
// nearest errno value.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <tuple>

#include "platform/file_system.h"
#include "platform/win32_files.h"

namespace kelvarn {

namespace {

// The volume and the file's index on it; nullopt when the path opens no file or folder.
// Opened with links followed (a hard link shares its file's index).
std::optional<std::tuple<DWORD, DWORD, DWORD>> FileIdentity(const std::string& path) {
    HANDLE file = CreateFileW(WideChars(WideFromBytes(path)), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!known) return std::nullopt;
    return std::tuple{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

}  // namespace

size_t FileNameStart(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

int FolderState(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WideChars(WideFromBytes(path)));
    if (attributes == INVALID_FILE_ATTRIBUTES) return ENOENT;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? 0 : ENOTDIR;
}

bool IsOtherThanRegularFile(const std::string& path) {
    const std::u16string wide = WideFromBytes(path);
    const DWORD attributes = GetFileAttributesW(WideChars(wide));
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    // A device (NUL, CON) or a pipe opens as something other than a disk file.
    HANDLE file =
        CreateFileW(WideChars(wide), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return !disk;
}

bool IsSymbolicLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WideChars(WideFromBytes(path)));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool IsSameFile(const std::string& a, const std::string& b) {
    const auto first = FileIdentity(a), second = FileIdentity(b);
    return first && second && *first == *second;
}

int MakeFolder(const std::string& path) {
    if (CreateDirectoryW(WideChars(WideFromBytes(path)), nullptr)) return 0;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS ? 0 : ErrnoFromWin32(error);
}

int RenameOver(const std::string& from, const std::string& to) {
    return MoveFileExW(WideChars(WideFromBytes(from)), WideChars(WideFromBytes(to)),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : ErrnoFromWin32(GetLastError());
}

void RemoveFile(const std::string& path) {
    DeleteFileW(WideChars(WideFromBytes(path)));
}

int CreateNewFile(const std::string& path, int& fd) {
    fd = -1;
    const errno_t status =
        _wsopen_s(&fd, WideChars(WideFromBytes(path)), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                  _SH_DENYNO, _S_IREAD | _S_IWRITE);
    return status == 0 ? 0 : status;
}

uint64_t CurrentProcessId() {
    return GetCurrentProcessId();
}

int WriteSome(int fd, const uint8_t* data, size_t size, size_t& written) {
    const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    const int n = _write(fd, data, chunk);
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    written = static_cast<size_t>(n);
    return 0;
}

int SyncToDisk(int fd) {
    return _commit(fd) == 0 ? 0 : errno;
}

void StartWriteBack(int) {}

int CloseFile(int fd) {
    return _close(fd) == 0 ? 0 : errno;
}

}  // namespace kelvarn
