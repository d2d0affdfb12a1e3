// Process services that need no operating system call: exit hooks over std::atexit and
// the file-name part of a path. The rest is in process_posix.cpp and process_win32.cpp.
#include "platform/process.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace kelvarn {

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

Text FilePart(const Text& path) {
    const size_t separator = path.find_last_of(u"/\\");
    return separator == Text::npos ? path : path.substr(separator + 1);
}

}  // namespace kelvarn
