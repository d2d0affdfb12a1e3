// The export's file-system calls on Windows, through the wide APIs; Windows errors are
// given as the nearest errno value.
#include <windows.h>

#include <cerrno>

#include "archive/wide_path.h"
#include "export/file_system.h"

namespace kelvarn {

namespace {

std::u16string Wide(const std::string& path) {
    return WidePath(TextFromBytes(path));
}

const wchar_t* W(const std::u16string& path) {
    return reinterpret_cast<const wchar_t*>(path.c_str());
}

int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return EEXIST;
        default:
            return EIO;
    }
}

}  // namespace

int CurrentProcessId() {
    return static_cast<int>(GetCurrentProcessId());
}

int WriteNewFile(const std::string& path, std::string_view bytes) {
    HANDLE file = CreateFileW(W(Wide(path)), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ErrnoOf(GetLastError());
    int error = 0;
    while (!bytes.empty() && error == 0) {
        const DWORD chunk =
            bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD put = 0;
        if (!WriteFile(file, bytes.data(), chunk, &put, nullptr))
            error = ErrnoOf(GetLastError());
        else if (put == 0)
            error = EIO;
        else
            bytes.remove_prefix(put);
    }
    if (error == 0 && !FlushFileBuffers(file)) error = ErrnoOf(GetLastError());
    if (!CloseHandle(file) && error == 0) error = ErrnoOf(GetLastError());
    return error;
}

int RenameOver(const std::string& from, const std::string& to) {
    return MoveFileExW(W(Wide(from)), W(Wide(to)), MOVEFILE_REPLACE_EXISTING)
               ? 0
               : ErrnoOf(GetLastError());
}

void RemoveFile(const std::string& path) {
    DeleteFileW(W(Wide(path)));
}

int FolderState(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(W(Wide(path)));
    if (attributes == INVALID_FILE_ATTRIBUTES) return ENOENT;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? 0 : ENOTDIR;
}

bool IsSymbolicLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(W(Wide(path)));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

int MakeFolder(const std::string& path) {
    if (CreateDirectoryW(W(Wide(path)), nullptr)) return 0;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS ? 0 : ErrnoOf(error);
}

}  // namespace kelvarn
