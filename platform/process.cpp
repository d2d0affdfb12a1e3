// The portable process services: exit hooks over std::atexit and the file-name part of a
// path. The services that ask the system are in process_posix.cpp (and its siblings).
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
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

// Runs the hooks; an error that one raises cannot leave an exit handler: its text goes to
// standard error and the remaining hooks run. False when one raised.
bool RunExitHooksReporting() {
    bool failed = false;
    for (;;) {
        try {
            RunExitHooks();
            return !failed;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            failed = true;
        }
    }
}

// After a hook that raised, the process ends with status 255 (-1).
extern "C" void RunExitHooksAtExit() {
    if (!RunExitHooksReporting()) {
        std::fflush(nullptr);
        std::_Exit(255);
    }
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

void ExitThroughHooks(int status) {
    if (!RunExitHooksReporting()) status = 255;
    std::fflush(nullptr);
    std::_Exit(status);
}

Text FilePart(const Text& path) {
    const size_t separator = path.find_last_of(u"/\\");
    return separator == Text::npos ? path : path.substr(separator + 1);
}

}  // namespace kelvarn
