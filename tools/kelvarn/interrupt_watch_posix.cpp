// Ctrl+C and the terminal of the export on POSIX systems: the signals held back and
// waited for by the watcher thread (sigtimedwait) and isatty.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <ctime>
#include <thread>

#include "tools/kelvarn/interrupt_watch.h"

namespace kelvarn::tool {

struct InterruptWatch::State {
    static constexpr int kWake = SIGUSR1;  // sent by the destructor to end the wait at once
    sigset_t signals{}, previous{};
    std::atomic<bool> done{false};
    std::thread watcher;
};

InterruptWatch::InterruptWatch(std::atomic<bool>& cancel, ProgressBar& bar)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    sigemptyset(&s.signals);
    sigaddset(&s.signals, SIGINT);
    sigaddset(&s.signals, SIGTERM);
    sigaddset(&s.signals, SIGHUP);
    sigaddset(&s.signals, State::kWake);
    pthread_sigmask(SIG_BLOCK, &s.signals, &s.previous);
    s.watcher = std::thread([&s, &cancel, &bar] {
        const timespec wait{0, 200 * 1000 * 1000};
        while (!s.done.load()) {
            const int signal = sigtimedwait(&s.signals, nullptr, &wait);
            if (signal > 0 && signal != State::kWake) cancel = true;
            bar.Tick();
        }
    });
}

InterruptWatch::~InterruptWatch() {
    state_->done = true;
    pthread_kill(state_->watcher.native_handle(), State::kWake);
    state_->watcher.join();
    pthread_sigmask(SIG_SETMASK, &state_->previous, nullptr);
}

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) != 0;
}

}  // namespace kelvarn::tool
