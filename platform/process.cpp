// Process and file-system services over POSIX: /proc/self/exe, chdir, stat and
// std::atexit.
#include "platform/process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace kelvarn {

Text ExecutableDirectory() {
    std::string path(4096, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return Text();
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            break;
        }
        if (path.size() >= (1u << 20)) return Text();
        path.resize(path.size() * 2);  // the link may have been cut; read it again
    }
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return Text();
    return TextFromBytes(slash == 0 ? std::string("/") : path.substr(0, slash));
}

bool ChangeToExecutableDirectory() {
    const Text directory = ExecutableDirectory();
    return !directory.empty() && chdir(BytesFromText(directory).c_str()) == 0;
}

namespace {

// The hooks not yet run, in order of registration. Never destroyed, so hooks still find
// it while the process ends.
std::vector<std::function<void()>>& PendingHooks() {
    static auto* hooks = new std::vector<std::function<void()>>();
    return *hooks;
}

extern "C" void RunExitHooksAtExit() {
    RunExitHooks();
}

}  // namespace

void AddExitHook(std::function<void()> hook) {
    static const bool registered = std::atexit(RunExitHooksAtExit) == 0;
    (void)registered;
    if (hook) PendingHooks().push_back(std::move(hook));
}

void RunExitHooks() {
    auto& hooks = PendingHooks();
    // Taken off the list before it runs: a hook runs once even if it ends the process
    // or registers further hooks.
    while (!hooks.empty()) {
        std::function<void()> hook = std::move(hooks.back());
        hooks.pop_back();
        hook();
    }
}

bool IsWritableDirectory(const Text& path) {
    struct stat info;
    const std::string bytes = BytesFromText(path);
    return !path.empty() && stat(bytes.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           access(bytes.c_str(), W_OK | X_OK) == 0;
}

Text WorkingDirectory() {
    std::string path(4096, '\0');
    while (getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE || path.size() >= (1u << 20)) return Text();
        path.resize(path.size() * 2);
    }
    path.resize(std::char_traits<char>::length(path.c_str()));
    return TextFromBytes(path);
}

bool IsRegularFile(const Text& path) {
    if (path.empty()) return false;
    std::string bytes = BytesFromText(path);
    for (char& c : bytes)
        if (c == '\\') c = '/';
    struct stat info;
    return stat(bytes.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

Text FilePart(const Text& path) {
    const size_t separator = path.find_last_of(u"/\\");
    return separator == Text::npos ? path : path.substr(separator + 1);
}

}  // namespace kelvarn
