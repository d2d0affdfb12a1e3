// The routing message box and the per-thread scopes it routes to.
#include "export/warning_capture.h"

namespace kelvarn {

namespace {

// The sink of the innermost WarningScope of this thread, or null.
Warnings*& ThreadSink() {
    thread_local Warnings* sink = nullptr;
    return sink;
}

class RoutingMessageBox : public MessageBoxService {
public:
    explicit RoutingMessageBox(std::shared_ptr<MessageBoxService> fallback)
        : fallback_(std::move(fallback)) {}
    void Show(const Text& text, bool error) override {
        if (Warnings* sink = ThreadSink())
            sink->push_back(text);
        else if (fallback_)
            fallback_->Show(text, error);
    }

private:
    std::shared_ptr<MessageBoxService> fallback_;
};

}  // namespace

WarningRouter::WarningRouter() : previous_(GetMessageBoxService()) {
    SetMessageBoxService(std::make_shared<RoutingMessageBox>(previous_));
}

WarningRouter::~WarningRouter() {
    SetMessageBoxService(previous_);
}

WarningScope::WarningScope(Warnings& sink) : outer_(ThreadSink()) {
    ThreadSink() = &sink;
}

WarningScope::~WarningScope() {
    ThreadSink() = outer_;
}

}  // namespace kelvarn
