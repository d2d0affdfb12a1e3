// The export's file-system calls on Windows, through the wide APIs; Windows errors are
// given as the nearest errno value.
#include <cerrno>

#include "export/file_system.h"
#include "platform/win32/win32_files.h"

namespace kelvarn {

// Converts each byte path to wide characters for the Windows call and turns GetLastError into an
// errno value, so callers treat both systems alike. WriteNewFile keeps one handle from creation to
// close and reports the first error, leaving a partly written file for its caller to remove. The
// folder and link tests need only the path's attributes, while IsOtherThanRegularFile also opens
// the path to learn what kind of handle it gives.
size_t FileNameStart(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

int CurrentProcessId() {
    return static_cast<int>(GetCurrentProcessId());
}

int WriteNewFile(const std::string& path, std::string_view bytes) {
    // CREATE_NEW fails when the name exists. The share mode 0 keeps others from opening the file
    // until it is closed.
    HANDLE file = CreateFileW(WideChars(WideFromBytes(path)), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ErrnoFromWin32(GetLastError());
    int error = 0;
    while (!bytes.empty() && error == 0) {
        // WriteFile takes a 32-bit count, so longer data goes out in pieces of at most 1 GiB: 2.5
        // GiB is offered as 1, 1 and 0.5.
        const DWORD chunk =
            bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD put = 0;
        // Only the bytes reported in put are dropped, so a short write continues where it stopped.
        // A success that wrote nothing becomes EIO, which ends the loop.
        if (!WriteFile(file, bytes.data(), chunk, &put, nullptr))
            error = ErrnoFromWin32(GetLastError());
        else if (put == 0)
            error = EIO;
        else
            bytes.remove_prefix(put);
    }
    if (error == 0 && !FlushFileBuffers(file)) error = ErrnoFromWin32(GetLastError());
    // The handle is closed whatever happened before, and a close error counts only when there was
    // no earlier one.
    if (!CloseHandle(file) && error == 0) error = ErrnoFromWin32(GetLastError());
    return error;
}

int RenameOver(const std::string& from, const std::string& to) {
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails rather than turning into a
    // copy.
    return MoveFileExW(WideChars(WideFromBytes(from)), WideChars(WideFromBytes(to)),
                       MOVEFILE_REPLACE_EXISTING)
               ? 0
               : ErrnoFromWin32(GetLastError());
}

void RemoveFile(const std::string& path) {
    DeleteFileW(WideChars(WideFromBytes(path)));
}

int FolderState(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WideChars(WideFromBytes(path)));
    if (attributes == INVALID_FILE_ATTRIBUTES) return ENOENT;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? 0 : ENOTDIR;
}

bool IsOtherThanRegularFile(const std::string& path) {
    const std::u16string wide = WideFromBytes(path);
    // Folders are settled by attributes, because CreateFileW does not open them without
    // FILE_FLAG_BACKUP_SEMANTICS.
    const DWORD attributes = GetFileAttributesW(WideChars(wide));
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    // A device (NUL, CON) or a pipe opens as something other than a disk file.
    HANDLE file =
        CreateFileW(WideChars(wide), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    // A path that cannot be opened, such as one that names nothing, gives false.
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return !disk;
}

bool IsSymbolicLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WideChars(WideFromBytes(path)));
    // Junctions carry the reparse-point attribute as well, so they count as links here.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

int MakeFolder(const std::string& path) {
    if (CreateDirectoryW(WideChars(WideFromBytes(path)), nullptr)) return 0;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS ? 0 : ErrnoFromWin32(error);
}

}  // namespace kelvarn
