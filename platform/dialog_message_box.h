// The message sink over modal dialogs: every text appears in the dialogs' message box
// under one caption (the viewer's title).
#pragma once

#include "platform/dialogs.h"
#include "platform/message_box.h"

namespace kelvarn {

class DialogMessageBox : public MessageSink {
public:
    // Null dialogs: the texts go to standard error instead.
    DialogMessageBox(DialogsPtr dialogs, Text caption)
        : dialogs_(std::move(dialogs)), caption_(std::move(caption)) {}
    // For the boxes shown from now on.
    void SetCaption(Text caption) { caption_ = std::move(caption); }
    const Text& Caption() const { return caption_; }
    // Returns when the box is closed.
    void Show(const Text& text, bool error) override;

private:
    DialogsPtr dialogs_;
    Text caption_;
};

}  // namespace kelvarn
