// A SIGTERM while a modal box is open ends the viewer as the window system's close
// request does at other times. The box's toolkit runs its own loop, and SDL's SIGTERM
// handler only queues a quit event that nobody reads until the box is closed.
#pragma once

#include <memory>

#include "platform/dialogs.h"

namespace kelvarn {

// While one lives, a SIGTERM ends the process with status 0 through the exit hooks (see
// ExitThroughHooks), as a return from the viewer's loop after a close request does. The
// signal's earlier handler comes back when it goes; a SIGTERM that comes while it goes
// reaches that handler. One at a time: a second made while one lives changes nothing.
class SigtermEndsProcess {
public:
    SigtermEndsProcess();
    ~SigtermEndsProcess();
    SigtermEndsProcess(const SigtermEndsProcess&) = delete;
    SigtermEndsProcess& operator=(const SigtermEndsProcess&) = delete;

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

// The dialogs of inner, each held under a SigtermEndsProcess while it is open.
class SigtermEndingDialogs : public Dialogs {
public:
    explicit SigtermEndingDialogs(DialogsPtr inner) : inner_(std::move(inner)) {}
    Text OpenFile(const Text& title, const Text& filter, const Text& initialPath) override;
    void Message(const Text& caption, const Text& text, bool error) override;

private:
    DialogsPtr inner_;
};

}  // namespace kelvarn
