// The process and file-system services that ask a POSIX system: the executable's path
// from /proc/self/exe, chdir, getcwd, access and stat; the arguments and standard
// streams as they come.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process.h"

namespace kelvarn {

bool BytesWrittenTo(const std::function<bool(std::FILE*)>& write, std::vector<uint8_t>& bytes) {
    bytes.clear();
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    if (!out) return false;
    bool ok = write(out);
    // Closing flushes the stream and settles buffer and size, so both are read only after it. A
    // failed close counts as a failed write.
    if (std::fclose(out) != 0) ok = false;
    if (ok && buffer) bytes.assign(buffer, buffer + size);
    // The memory stream allocates the buffer with malloc and leaves it to the caller, also when
    // write failed.
    std::free(buffer);
    return ok;
}

Text ExecutableDirectory() {
    std::string path(4096, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return Text();
        // readlink neither terminates the text nor reports a cut, so a length equal to the buffer
        // size may be a cut path. Only a shorter one is accepted; the buffer grows from 4096 by
        // doubling, and a path that still fills 1 MiB gives an empty result.
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            break;
        }
        if (path.size() >= (1u << 20)) return Text();
        path.resize(path.size() * 2);  // the link may have been cut; read it again
    }
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return Text();
    // "/opt/kelvarn/viewer" gives "/opt/kelvarn"; "/viewer" has its slash at 0 and gives "/"
    // instead of an empty text, which would mean failure.
    return TextFromBytes(slash == 0 ? std::string("/") : path.substr(0, slash));
}

bool ChangeToExecutableDirectory() {
    const Text directory = ExecutableDirectory();
    return !directory.empty() && chdir(BytesFromText(directory).c_str()) == 0;
}

bool IsWritableDirectory(const Text& path) {
    struct stat info;
    const std::string bytes = BytesFromText(path);
    // Making a file in a directory takes search permission as well as write permission, hence both
    // bits for access.
    return !path.empty() && stat(bytes.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           access(bytes.c_str(), W_OK | X_OK) == 0;
}

Text WorkingDirectory() {
    std::string path(4096, '\0');
    while (getcwd(path.data(), path.size()) == nullptr) {
        // ERANGE alone means that the buffer is too small and a larger one may help; other errors,
        // such as a removed directory, end the search.
        if (errno != ERANGE || path.size() >= (1u << 20)) return Text();
        path.resize(path.size() * 2);
    }
    // Cuts the buffer at the NUL that getcwd wrote, so the padding does not become part of the
    // path.
    path.resize(std::char_traits<char>::length(path.c_str()));
    return TextFromBytes(path);
}

bool IsRegularFile(const Text& path) {
    if (path.empty()) return false;
    std::string bytes = BytesFromText(path);
    for (char& c : bytes)
        if (c == '\\') c = '/';
    struct stat info;
    // stat follows symbolic links, so a link to a regular file counts and a dangling link does
    // not.
    return stat(bytes.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void UseBinaryStandardStreams() {}

std::FILE* OpenStdioFile(const Text& path, const char* mode) {
    return std::fopen(BytesFromText(path).c_str(), mode);
}

bool RegularFileSize(std::FILE* file, uint64_t& size) {
    struct stat info;
    // Asks about the open descriptor, not a path, so a rename meanwhile does not matter. Bytes
    // still waiting in the stream's buffer are not counted, and size is left untouched on failure.
    if (!file || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

void RemoveRegularFile(const Text& path) {
    const std::string bytes = BytesFromText(path);
    struct stat info;
    // The check follows a symbolic link but remove does not: for a link to a regular file, the
    // link goes and its target stays.
    if (stat(bytes.c_str(), &info) == 0 && S_ISREG(info.st_mode)) std::remove(bytes.c_str());
}

std::filesystem::path FileSystemPath(const Text& path) {
    return std::filesystem::path(BytesFromText(path));
}

Text TextFromFileSystemPath(const std::filesystem::path& path) {
    return TextFromBytes(path.string());
}

namespace {

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file ("$HOME/..." or an absolute
// path in double quotes); empty when the file or the line is missing.
std::string PicturesDirOf(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        // The key must start the line, which passes over commented-out entries; the first match
        // decides.
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        // The length test keeps a lone quote from serving as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home "/home/user", "$HOME/Pictures" becomes "/home/user/Pictures".
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        return value;
    }
    return std::string();
}

}  // namespace

Text PicturesFolder() {
    const char* homeVar = std::getenv("HOME");
    const std::string home = homeVar ? homeVar : "";
    const char* configVar = std::getenv("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME counts as unset. Without a home as well, config stays empty and no
    // file is read.
    const std::string config =
        configVar && *configVar ? std::string(configVar) : (home.empty() ? "" : home + "/.config");
    if (!config.empty()) {
        const std::string pictures = PicturesDirOf(config + "/user-dirs.dirs", home);
        // A missing file or entry gives an empty path, which fails here like a folder that does
        // not exist; all of them fall back to home, which is returned unchecked.
        if (IsDirectory(pictures)) return TextFromBytes(pictures);
    }
    return TextFromBytes(home);
}

}  // namespace kelvarn
