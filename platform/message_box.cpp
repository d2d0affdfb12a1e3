// The message box service in use, and the standard-error implementation.
#include "platform/message_box.h"

#include <cstdio>

#include "platform/terminal.h"

namespace kelvarn {

void StderrMessageBox::Show(const Text& text, bool) {
    // Names in messages come from files: on a terminal their control bytes show as \xNN.
    const std::string line = ForStream(StandardStream::Error, Utf8FromText(text));
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

static std::shared_ptr<MessageBoxService>& Current() {
    static std::shared_ptr<MessageBoxService> service = std::make_shared<StderrMessageBox>();
    return service;
}

void SetMessageBoxService(std::shared_ptr<MessageBoxService> service) {
    Current() = service ? std::move(service) : std::make_shared<StderrMessageBox>();
}
std::shared_ptr<MessageBoxService> GetMessageBoxService() { return Current(); }
void ShowMessage(const Text& text, bool error) { Current()->Show(text, error); }

}  // namespace kelvarn
