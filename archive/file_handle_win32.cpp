// The file handle over Windows files through the wide API (CreateFileW), so that paths
// with letters beyond the ANSI code page open: the native path is UTF-8. Reads and writes
// at an offset go through an OVERLAPPED position, the counterpart of pread and pwrite.
#include <windows.h>

#include <climits>

#include "archive/file_handle.h"
#include "archive/wide_path.h"

namespace kelvarn {

namespace {

HANDLE AsHandle(intptr_t native) {
    return reinterpret_cast<HANDLE>(native);
}

OVERLAPPED At(int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
    return at;
}

}  // namespace

std::unique_ptr<FileHandle> FileHandle::Open(const std::string& nativePath, bool writing) {
    const std::u16string wide = WidePath(TextFromBytes(nativePath));
    if (wide.empty()) return nullptr;
    // Others may read and write the file meanwhile, as on POSIX systems. A folder does not
    // open without FILE_FLAG_BACKUP_SEMANTICS.
    HANDLE file = CreateFileW(
        reinterpret_cast<const wchar_t*>(wide.c_str()), writing ? GENERIC_WRITE : GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    return std::unique_ptr<FileHandle>(new FileHandle(reinterpret_cast<intptr_t>(file)));
}

FileHandle::~FileHandle() {
    if (native_ != -1) CloseHandle(AsHandle(native_));
}

int64_t FileHandle::Length() const {
    LARGE_INTEGER size{};
    if (native_ == -1 || !GetFileSizeEx(AsHandle(native_), &size)) return -1;
    return size.QuadPart;
}

int FileHandle::ReadAt(void* buffer, int count, int64_t offset) {
    if (native_ == -1 || count < 0 || offset < 0) return -1;
    OVERLAPPED at = At(offset);
    DWORD got = 0;
    if (!ReadFile(AsHandle(native_), buffer, static_cast<DWORD>(count), &got, &at))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return static_cast<int>(got);
}

int FileHandle::WriteAt(const void* buffer, int count, int64_t offset) {
    if (native_ == -1 || count < 0 || offset < 0) return -1;
    OVERLAPPED at = At(offset);
    DWORD put = 0;
    if (!WriteFile(AsHandle(native_), buffer, static_cast<DWORD>(count), &put, &at)) return -1;
    return put == 0 && count > 0 ? -1 : static_cast<int>(put);
}

bool FileHandle::Close() {
    if (native_ == -1) return true;
    HANDLE file = AsHandle(native_);
    native_ = -1;
    return CloseHandle(file) != 0;
}

}  // namespace kelvarn
