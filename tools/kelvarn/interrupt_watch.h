// Ctrl+C during `kelvarn export` and the terminal the progress bar is drawn on. One
// implementation per system (interrupt_watch_posix.cpp, interrupt_watch_win32.cpp).
#pragma once

#include <atomic>
#include <memory>

#include "export/progress_bar.h"
#include "platform/terminal.h"

namespace kelvarn::tool {

// While it lives, Ctrl+C (on POSIX systems also SIGTERM and SIGHUP, held back from every
// thread started meanwhile; on Windows also Ctrl+Break and the console's close) sets the
// cancel flag instead of ending the process, and a watcher thread keeps the progress
// bar's clock going (a tick every 0.2 s). cancel and bar must outlive the watch.
class InterruptWatch {
public:
    InterruptWatch(std::atomic<bool>& cancel, ProgressBar& bar);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Whether standard error is a terminal (a console on Windows).
bool StandardErrorIsTerminal();
// The width of that terminal in columns; 80 when unknown.
inline int TerminalColumns() {
    const int columns = kelvarn::TerminalColumns(StandardStream::Error);
    return columns > 0 ? columns : 80;
}

}  // namespace kelvarn::tool
