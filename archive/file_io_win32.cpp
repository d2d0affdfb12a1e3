// Windows files for the file stream, through the wide APIs (CreateFileW), so that paths
// with letters beyond the ANSI code page open. Reads and writes at an offset go through
// an OVERLAPPED position, the counterpart of pread and pwrite.
#include <windows.h>

#include <climits>

#include "archive/file_io.h"
#include "archive/wide_path.h"

namespace kelvarn {

static HANDLE AsHandle(FileId file) {
    return reinterpret_cast<HANDLE>(file);
}

FileId OpenFileId(const Text& path, bool writing) {
    const std::u16string wide = WidePath(path);
    if (wide.empty()) return kNoFile;
    // Others may read a file being read or written, as on Linux.
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(wide.c_str()),
                              writing ? GENERIC_WRITE : GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS.
    if (file == INVALID_HANDLE_VALUE) return kNoFile;
    return reinterpret_cast<FileId>(file);
}

int64_t FileIdSize(FileId file) {
    LARGE_INTEGER size{};
    return GetFileSizeEx(AsHandle(file), &size) ? size.QuadPart : 0;
}

static OVERLAPPED At(int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
    return at;
}

int64_t ReadFileIdAt(FileId file, void* buffer, size_t count, int64_t offset) {
    if (offset < 0) return -1;
    OVERLAPPED at = At(offset);
    DWORD got = 0;
    const DWORD wanted = count > INT_MAX ? INT_MAX : static_cast<DWORD>(count);
    if (!ReadFile(AsHandle(file), buffer, wanted, &got, &at))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return got;
}

int64_t WriteFileIdAt(FileId file, const void* buffer, size_t count, int64_t offset) {
    if (offset < 0) return -1;
    OVERLAPPED at = At(offset);
    DWORD put = 0;
    const DWORD wanted = count > INT_MAX ? INT_MAX : static_cast<DWORD>(count);
    if (!WriteFile(AsHandle(file), buffer, wanted, &put, &at)) return -1;
    return put;
}

void CloseFileId(FileId file) {
    CloseHandle(AsHandle(file));
}

}  // namespace kelvarn
