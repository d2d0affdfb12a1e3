// The viewer's screen: its drawing surface with the keyboard, and keys with auto-repeat.
#include "app/screen.h"

namespace kelvarn {

void Screen::Release() {
    VirtualCanvas::Release();
    keyboard_ = nullptr;
}

bool Screen::KeyHitRepeat(Key key, uint8_t delay, uint8_t rate) {
    uint8_t& counter = keyRepeatCounters_[static_cast<size_t>(KeyCode(key) & 255)];
    if (!keyboard_ || !keyboard_->KeyDown(key)) {
        counter = 0;
        return false;
    }
    const bool result = counter == 0 || counter == delay;
    if (counter == delay) counter = static_cast<uint8_t>(counter - rate);
    counter = static_cast<uint8_t>(counter + 1);
    return result;
}

void Screen::FlushKeysAndRepeats() {
    if (keyboard_) keyboard_->Flush();
    keyRepeatCounters_.fill(0);
}

}  // namespace kelvarn
