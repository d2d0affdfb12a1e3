// Each box, then the held keys read again.
#include "platform/key_syncing_message_box.h"

namespace kelvarn {

void KeySyncingMessageBox::Show(const Text& text, bool error) {
    boxes_->Show(text, error);
    if (keyboard_) keyboard_->SyncHeldKeys();
}

}  // namespace kelvarn
