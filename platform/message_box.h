// Message sinks of the platform layer: standard error (the tool), nothing (the fuzzers)
// and a record (tests); the dialogs' message box is in dialog_message_box.h.
#pragma once

#include <utility>
#include <vector>

#include "archive/message_sink.h"
#include "archive/text.h"

namespace kelvarn {

// Prints each text as one UTF-8 line on standard error.
class StderrMessageBox : public MessageSink {
public:
    void Show(const Text& text, bool error) override;
};

// Shows nothing: for runs where no one reads the texts (the fuzzers).
class SilentMessageBox : public MessageSink {
public:
    void Show(const Text&, bool) override {}
};

// Keeps every text shown, in order, for tests.
class RecordingMessageBox : public MessageSink {
public:
    void Show(const Text& text, bool error) override { shown.emplace_back(text, error); }
    std::vector<std::pair<Text, bool>> shown;
};

}  // namespace kelvarn
