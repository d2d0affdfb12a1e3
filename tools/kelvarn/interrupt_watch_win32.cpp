// Ctrl+C and the console of the export on Windows: a console control handler sets the
// flag, a thread ticks the bar.
#include <windows.h>

#include <io.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tools/kelvarn/interrupt_watch.h"

namespace kelvarn::tool {

namespace {

// The flag of the watch alive now. A console control handler takes no argument, so the
// one watch of the process (the export runs once) is found here.
std::atomic<std::atomic<bool>*> gCancel{nullptr};

BOOL WINAPI OnControl(DWORD event) {
    std::atomic<bool>* cancel = gCancel.load();
    if (!cancel) return FALSE;
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        *cancel = true;
        return TRUE;
    }
    return FALSE;
}

}  // namespace

struct InterruptWatch::State {
    std::atomic<bool> done{false};
    std::thread ticker;
};

InterruptWatch::InterruptWatch(std::atomic<bool>& cancel, ProgressBar& bar)
    : state_(std::make_unique<State>()) {
    gCancel = &cancel;
    SetConsoleCtrlHandler(OnControl, TRUE);
    State& s = *state_;
    s.ticker = std::thread([&s, &bar] {
        while (!s.done.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            bar.Tick();
        }
    });
}

InterruptWatch::~InterruptWatch() {
    state_->done = true;
    state_->ticker.join();
    SetConsoleCtrlHandler(OnControl, FALSE);
    gCancel = nullptr;
}

bool StandardErrorIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

}  // namespace kelvarn::tool
