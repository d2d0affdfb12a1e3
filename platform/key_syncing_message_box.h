// The message sink that re-reads the held keys after each box: while a box is open its
// window has the keyboard, so a key released meanwhile is never told to the keyboard
// that saw it pressed.
#pragma once

#include <memory>

#include "archive/message_sink.h"
#include "platform/keyboard.h"

namespace kelvarn {

class KeySyncingMessageBox : public MessageSink {
public:
    explicit KeySyncingMessageBox(std::shared_ptr<MessageSink> boxes) : boxes_(std::move(boxes)) {}
    // The keyboard whose held keys each box is followed by re-reading; null: none.
    void SetKeyboard(KeyboardPtr keyboard) { keyboard_ = std::move(keyboard); }
    // The text in a box of the sink given; once it is closed, Keyboard::SyncHeldKeys.
    void Show(const Text& text, bool error) override;

private:
    std::shared_ptr<MessageSink> boxes_;
    KeyboardPtr keyboard_;
};

}  // namespace kelvarn
