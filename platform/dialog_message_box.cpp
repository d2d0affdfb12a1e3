// Message box texts shown through the dialogs.
#include "platform/dialog_message_box.h"

namespace kelvarn {

void DialogMessageBox::Show(const Text& text, bool error) {
    if (dialogs_)
        dialogs_->Message(caption_, text, error);
    else
        StderrMessageBox().Show(text, error);
}

}  // namespace kelvarn
