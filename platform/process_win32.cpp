// Process and file-system services over Win32: GetModuleFileNameW, the working folder,
// file attributes and the wide command line, all through the wide APIs.
// clang-format off
#include "platform/win32_api.h"  // windows.h, before the Windows headers that need it
// clang-format on

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "archive/wide_path.h"
#include "platform/process.h"

namespace kelvarn {

// Has write fill a temporary file, takes the size from the position at its end, then rewinds and
// reads everything back. Whichever step fails, bytes ends up empty.
bool BytesWrittenTo(const std::function<bool(std::FILE*)>& write, std::vector<uint8_t>& bytes) {
    bytes.clear();
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    // GetTempPathW returns the length it needs when the buffer is too small, so a value above
    // MAX_PATH means that folder was not filled in.
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"kvn", 0, name) == 0)
        return false;
    // "D": the file goes when the stream is closed.
    std::FILE* file = _wfopen(name, L"w+bD");
    if (!file) {
        // GetTempFileNameW with number 0 has already created the file, and without an open stream
        // nothing else would delete it.
        DeleteFileW(name);
        return false;
    }
    // The flush brings out write errors still hidden in the buffer. The seeks also make the later
    // read legal: a stream open for both may not go straight from writing to reading.
    bool ok = write(file) && std::fflush(file) == 0 && std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        // A write that succeeds but puts out nothing is a success too: 0 bytes asked for, 0 read.
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    // Reached on failure as well, because closing is what deletes the file.
    if (std::fclose(file) != 0) ok = false;
    if (!ok) bytes.clear();
    return ok;
}

Text ExecutableDirectory() {
    std::u16string path(MAX_PATH, u'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(path.data()),
                                                static_cast<DWORD>(path.size()));
        if (length == 0) return Text();
        // A cut name returns the full buffer size, so only a strictly smaller length is a whole
        // path. The buffer grows from 260 to 520, 1040 and so on; the last try is with 66560
        // characters.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= (1u << 16)) return Text();
        path.resize(path.size() * 2);  // the name was cut; ask again with more room
    }
    // In "C:\Games\app.exe" the last separator is at 8, which keeps "C:\Games". In "C:\app.exe" it
    // is at 2 and three characters stay, since "C:" alone would mean the current folder of that
    // drive.
    const size_t separator = path.find_last_of(u"\\/");
    if (separator == std::u16string::npos) return Text();
    // A drive's root keeps its separator: "C:\".
    const size_t keep = separator == 2 && path[1] == u':' ? separator + 1 : separator;
    return PathFromWide(std::u16string_view(path).substr(0, keep));
}

bool ChangeToExecutableDirectory() {
    const Text directory = ExecutableDirectory();
    const std::u16string wide = WidePath(directory);
    return !wide.empty() && SetCurrentDirectoryW(reinterpret_cast<const wchar_t*>(wide.c_str()));
}

bool IsRegularFile(const Text& path) {
    const std::u16string wide = WidePath(path);
    if (wide.empty()) return false;
    // Opened without access rights, which also works on files others hold open; devices
    // such as NUL open too, but are no disk file.
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(wide.c_str()), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    // FILE_FLAG_BACKUP_SEMANTICS lets folders open too, so the directory attribute has to rule
    // them out.
    const bool regular = GetFileType(file) == FILE_TYPE_DISK &&
                         GetFileInformationByHandle(file, &info) &&
                         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(file);
    return regular;
}

namespace {

// wchar_t is 16 bits on Windows, hence the cast. The pointer is borrowed: it holds only while the
// string lives unchanged.
const wchar_t* Wide(const std::u16string& path) {
    return reinterpret_cast<const wchar_t*>(path.c_str());
}

// Whether a file can be made in the folder: a probe file that goes again when closed.
bool FolderTakesFiles(const std::u16string& folder) {
    const std::u16string probe = folder + u"\\kelvarn-write-probe.tmp";
    HANDLE file = CreateFileW(Wide(probe), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    // CREATE_NEW never touches an existing file. A probe already there, as when two processes test
    // the folder at once, counts as a yes.
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
    CloseHandle(file);
    return true;
}

}  // namespace

// Attributes do not tell whether access rights let this process write, so after the folder check a
// real file creation decides.
bool IsWritableDirectory(const Text& path) {
    const std::u16string wide = WidePath(path);
    if (wide.empty()) return false;
    const DWORD attributes = GetFileAttributesW(Wide(wide));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           FolderTakesFiles(wide);
}

Text WorkingDirectory() {
    std::u16string here(MAX_PATH, u'\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(here.size()),
                                                  reinterpret_cast<wchar_t*>(here.data()));
        if (length == 0) return Text();
        // On success the length excludes the NUL; with too little room it is the size needed, NUL
        // included. A folder of 300 characters first returns 301, then 300 with a buffer of 301.
        // The loop asks again because the folder may change between calls.
        if (length < here.size()) {
            here.resize(length);
            return PathFromWide(here);
        }
        here.resize(length);  // the size asked for, with its terminating NUL
    }
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        const auto* arg = reinterpret_cast<const char16_t*>(wide[i]);
        arguments.push_back(BytesFromText(PathFromWide(arg)));
    }
    // The array and its strings are one block, so a single free releases them all, after the last
    // argument is copied.
    LocalFree(wide);
    return arguments;
}

// Text mode would also take a Ctrl-Z byte on input as the end of the data.
void UseBinaryStandardStreams() {
    for (FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
}

std::FILE* OpenStdioFile(const Text& path, const char* mode) {
    const std::u16string wide = WidePath(path);
    if (wide.empty()) return nullptr;
    std::string plain;
    for (const char* c = mode; *c; ++c)
        if (*c != 'x') plain += *c;
    // Equal lengths mean that no "x" was dropped: "wb" stays at 2 and opens normally, while "wbx"
    // shrinks from 3 to 2 and goes on to CREATE_NEW.
    if (plain.size() == std::char_traits<char>::length(mode)) {
        const std::u16string wideMode = WidePath(TextFromBytes(mode));
        return _wfopen(Wide(wide), reinterpret_cast<const wchar_t*>(wideMode.c_str()));
    }
    // "x": made new or not at all (the C runtime's _wfopen has no such mode).
    HANDLE handle = CreateFileW(Wide(wide), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    // Ownership moves from handle to descriptor to stream, so each failure closes only the current
    // owner; closing the descriptor closes the handle with it.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, plain.c_str());
    if (!file) _close(descriptor);
    return file;
}

// The size is the system's, without bytes still waiting in the stream's buffer. On false, size
// keeps its old value.
bool RegularFileSize(std::FILE* file, uint64_t& size) {
    if (!file) return false;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1 and low 5
    // give 4294967301.
    size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    return true;
}

void RemoveRegularFile(const Text& path) {
    // The temporary wide string lasts until the whole call ends, so the pointer from Wide stays
    // valid. A failed deletion goes unreported.
    if (IsRegularFile(path)) DeleteFileW(Wide(WidePath(path)));
}

std::filesystem::path FileSystemPath(const Text& path) {
    const std::u16string wide = WidePath(path);
    return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
}

Text TextFromFileSystemPath(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    return PathFromWide(std::u16string(wide.begin(), wide.end()));
}

Text PicturesFolder() {
    // The user's Pictures folder as the shell knows it, else the user's profile folder.
    PWSTR known = nullptr;
    // The shell's buffer must be freed whether or not the call succeeds, hence both branches. The
    // shell's folder is taken only if a file can be created in it; the profile folder below is
    // returned untested.
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &known)) && known) {
        const Text folder = PathFromWide(reinterpret_cast<const char16_t*>(known));
        CoTaskMemFree(known);
        if (IsWritableDirectory(folder)) return folder;
    } else if (known) {
        CoTaskMemFree(known);
    }
    std::u16string profile(MAX_PATH, u'\0');
    const DWORD got =
        GetEnvironmentVariableW(L"USERPROFILE", reinterpret_cast<wchar_t*>(profile.data()),
                                static_cast<DWORD>(profile.size()));
    // 0 means unset or empty; a value that does not fit returns the size needed, so it counts as
    // unknown instead of being used cut short.
    if (got == 0 || got >= profile.size()) return Text();
    profile.resize(got);
    return PathFromWide(profile);
}

}  // namespace kelvarn
