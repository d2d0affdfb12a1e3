// The warnings ("WARNING: ...", "ERROR: ...") that the loaders show, caught per thread
// so that loads running at the same time keep their warnings apart.
#pragma once

#include <memory>
#include <vector>

#include "archive/text.h"
#include "platform/message_box.h"

namespace kelvarn {

using Warnings = std::vector<Text>;

// While it lives, the message box service in use routes each text shown on a thread
// into that thread's WarningScope, and texts shown outside every scope to the service
// that was in use before; that service is put back when the router goes.
class WarningRouter {
public:
    WarningRouter();
    ~WarningRouter();
    WarningRouter(const WarningRouter&) = delete;
    WarningRouter& operator=(const WarningRouter&) = delete;

private:
    std::shared_ptr<MessageBoxService> previous_;
};

// Catches the texts shown on this thread into sink while it lives (scopes nest; the
// innermost catches).
class WarningScope {
public:
    explicit WarningScope(Warnings& sink);
    ~WarningScope();
    WarningScope(const WarningScope&) = delete;
    WarningScope& operator=(const WarningScope&) = delete;

private:
    Warnings* outer_;
};

}  // namespace kelvarn
