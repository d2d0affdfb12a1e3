// The same-file test on Windows: the volume serial number and file index of both files,
// opened through the wide API with links followed (a hard link shares its file's index).
#include <optional>
#include <tuple>

#include "import/same_file.h"
#include "platform/win32/win32_files.h"

namespace kelvarn {

namespace {

// The volume and the file's index on it; nullopt when the path opens no file or folder.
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

bool IsSameFile(const std::string& a, const std::string& b) {
    const auto first = FileIdentity(a), second = FileIdentity(b);
    return first && second && *first == *second;
}

}  // namespace kelvarn
