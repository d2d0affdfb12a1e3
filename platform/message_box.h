// The message box service: how the libraries show "WARNING: ..." and "ERROR: ..."
// texts. The viewer installs the GTK box; the tool prints to standard error; tests
// record.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "archive/text.h"

namespace kelvarn {

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows the text and returns when the user has closed it. error selects the
    // warning icon, otherwise the information icon.
    virtual void Show(const Text& text, bool error) = 0;
};

// Prints each text as one UTF-8 line on standard error.
class StderrMessageBox : public MessageBoxService {
public:
    void Show(const Text& text, bool error) override;
};

// Shows nothing: for runs where no one reads the texts (the fuzzers).
class SilentMessageBox : public MessageBoxService {
public:
    void Show(const Text&, bool) override {}
};

// Keeps every text shown, in order, for tests.
class RecordingMessageBox : public MessageBoxService {
public:
    void Show(const Text& text, bool error) override { shown.emplace_back(text, error); }
    std::vector<std::pair<Text, bool>> shown;
};

// The service in use (standard error until another is installed).
void SetMessageBoxService(std::shared_ptr<MessageBoxService> service);
std::shared_ptr<MessageBoxService> GetMessageBoxService();
// Shows a text through the service in use.
void ShowMessage(const Text& text, bool error = false);

}  // namespace kelvarn
