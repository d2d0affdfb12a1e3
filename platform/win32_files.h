// What the *_win32.cpp files that name files share: the program's byte paths in the form
// of the wide APIs, and a Windows error as the nearest errno value (the program's messages
// give the reason through strerror on every system).
#pragma once

#include <cerrno>
#include <string>

#include "archive/wide_path.h"
#include "platform/win32_api.h"

namespace kelvarn {

// The path's bytes as UTF-16 (see WidePath).
inline std::u16string WideFromBytes(const std::string& path) {
    return WidePath(TextFromBytes(path));
}

// The characters of a UTF-16 string as the wide APIs take them.
inline const wchar_t* WideChars(const std::u16string& wide) {
    return reinterpret_cast<const wchar_t*>(wide.c_str());
}

// The errno value nearest to a Windows error (GetLastError); EIO for the rest.
inline int ErrnoFromWin32(DWORD error) {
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

}  // namespace kelvarn
