// How OutputFile opens an output on Windows: the temporary file made new beside the
// final name (a C runtime descriptor), or, for an output the user names, the device or
// pipe itself; paths through the wide API, so that every name is kept.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file_system.h"
#include "platform/output_file.h"
#include "platform/win32_files.h"

namespace kelvarn {

namespace {

// A descriptor for an existing output that is no disk file (NUL, CON, a pipe), which is
// written as it is; -1 for anything else.
int OpenDevice(const std::u16string& wide) {
    HANDLE handle = CreateFileW(WideChars(wide), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return -1;
    if (GetFileType(handle) == FILE_TYPE_DISK) {
        CloseHandle(handle);
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) CloseHandle(handle);
    return fd;
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& path, std::string& error,
                                             Link link) {
    error.clear();
    if (path.empty() || path == "-") {
        std::fflush(stdout);  // text printed through stdio comes first
        return std::unique_ptr<OutputFile>(new OutputFile(1, false, "", ""));
    }
    const std::u16string wide = WideFromBytes(path);
    if (wide.empty()) {
        error = std::strerror(EINVAL);
        return nullptr;
    }
    const DWORD attributes = GetFileAttributesW(WideChars(wide));
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = std::strerror(EISDIR);
        return nullptr;
    }
    // Only an output the user names is written as the device or pipe it is.
    if (link == Link::Follow)
        if (const int device = OpenDevice(wide); device >= 0)
            return std::unique_ptr<OutputFile>(new OutputFile(device, true, "", path));
    return OpenBeside(path, error);
}

}  // namespace kelvarn
