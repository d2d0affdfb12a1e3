// The SIGTERM watch of an open box: the handler writes a byte into a pipe (all a signal
// handler may safely do), and a thread that reads the pipe ends the process while the
// box's loop holds the main thread.
#include "platform/desktop/sigterm_ends_box.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/process.h"

namespace kelvarn {

namespace {

constexpr char kSignalled = 'T', kStop = 'S';
std::atomic<int> signalPipe{-1};
std::atomic<bool> watching{false};

extern "C" void WriteSignalled(int) {
    const int saved = errno;
    const int fd = signalPipe.load();
    if (fd >= 0) (void)!write(fd, &kSignalled, 1);
    errno = saved;
}

}  // namespace

struct SigtermEndsProcess::Watch {
    int fds[2] = {-1, -1};
    struct sigaction earlier {};
    std::mutex mutex;
    bool open = true;     // the box is open: a SIGTERM ends the process
    bool missed = false;  // a SIGTERM came while the watch went
    std::thread reader;

    void Read() {
        char byte = 0;
        for (;;) {
            const ssize_t n = read(fds[0], &byte, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n != 1 || byte == kStop) return;
            std::lock_guard<std::mutex> lock(mutex);
            // Holding the lock until the process ends keeps the box's thread from going
            // on past the box meanwhile.
            if (open) ExitThroughHooks(0);
            missed = true;
        }
    }
};

SigtermEndsProcess::SigtermEndsProcess() {
    if (watching.exchange(true)) return;
    auto watch = std::make_unique<Watch>();
    if (pipe2(watch->fds, O_CLOEXEC) != 0) {
        watching = false;
        return;
    }
    signalPipe = watch->fds[1];
    watch->reader = std::thread([w = watch.get()] { w->Read(); });
    struct sigaction action {};
    action.sa_handler = WriteSignalled;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &watch->earlier);
    watch_ = std::move(watch);
}

SigtermEndsProcess::~SigtermEndsProcess() {
    if (!watch_) return;
    Watch& w = *watch_;
    sigaction(SIGTERM, &w.earlier, nullptr);
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.open = false;
    }
    (void)!write(w.fds[1], &kStop, 1);
    w.reader.join();
    signalPipe = -1;
    close(w.fds[0]);
    close(w.fds[1]);
    watching = false;
    if (w.missed) raise(SIGTERM);
}

Text SigtermEndingDialogs::OpenFile(const Text& title, const Text& filter,
                                    const Text& initialPath) {
    SigtermEndsProcess watch;
    return inner_->OpenFile(title, filter, initialPath);
}

void SigtermEndingDialogs::Message(const Text& caption, const Text& text, bool error) {
    SigtermEndsProcess watch;
    inner_->Message(caption, text, error);
}

}  // namespace kelvarn
