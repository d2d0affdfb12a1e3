// The page's keyboard.
#include "platform/web/web_keyboard.h"

namespace kelvarn {

void WebKeyboard::KeyEvent(Key key, bool down) {
    const int vk = static_cast<int>(key);
    if (!Valid(vk) || held_[vk] == down) return;
    held_[vk] = down;
    if (down) {
        ++hits_[vk];
        latched_[vk] = true;
    }
}

void WebKeyboard::ReleaseAll() {
    held_.fill(false);
}

bool WebKeyboard::KeyDown(Key key) {
    const int vk = static_cast<int>(key);
    if (!Valid(vk)) return false;
    const bool down = held_[vk] || latched_[vk];
    latched_[vk] = false;
    return down;
}

int WebKeyboard::KeyHit(Key key) {
    const int vk = static_cast<int>(key);
    if (!Valid(vk)) return 0;
    const int hits = hits_[vk];
    hits_[vk] = 0;
    return hits;
}

void WebKeyboard::Flush() {
    held_.fill(false);
    hits_.fill(0);
    latched_.fill(false);
}

}  // namespace kelvarn
