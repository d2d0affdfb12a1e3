// How OutputFile opens an output on Windows: the temporary file made new with _wsopen_s
// beside the final name (a C runtime descriptor), or the device or pipe itself; paths
// through the wide API, so that every name is kept.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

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

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& path, std::string& error, Link) {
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
    if (const int device = OpenDevice(wide); device >= 0)
        return std::unique_ptr<OutputFile>(new OutputFile(device, true, "", path));
    const size_t start = FileNameStart(path);
    const std::string stem = path.substr(0, start) + "." + path.substr(start) + "." +
                             std::to_string(GetCurrentProcessId()) + ".";
    // Made new (never an existing file of that name); the next number when one exists.
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::string temporary =
            stem + std::to_string(GetTickCount64() % 100000 + attempt) + ".tmp";
        int fd = -1;
        const errno_t status =
            _wsopen_s(&fd, WideChars(WideFromBytes(temporary)),
                      _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
        if (status == 0)
            return std::unique_ptr<OutputFile>(new OutputFile(fd, true, temporary, path));
        if (status != EEXIST) {
            error = std::strerror(status);
            return nullptr;
        }
    }
    error = std::strerror(EEXIST);
    return nullptr;
}

}  // namespace kelvarn
