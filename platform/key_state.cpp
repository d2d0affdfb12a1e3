// Keys held, latched and counted from press and release events.
#include "platform/key_state.h"

namespace kelvarn {

void KeyState::Press(int keyId, int ownCode, int sharedCode) {
    if (keyId < 0 || keyId >= kKeyIds || pressed_[keyId]) return;
    pressed_[keyId] = true;
    for (int vk : {ownCode, sharedCode}) {
        if (vk <= 0 || !Valid(vk)) continue;
        ++held_[vk];
        ++hits_[vk];
        latched_[vk] = true;
    }
}

void KeyState::Release(int keyId, int ownCode, int sharedCode) {
    if (keyId < 0 || keyId >= kKeyIds || !pressed_[keyId]) return;
    pressed_[keyId] = false;
    for (int vk : {ownCode, sharedCode})
        if (vk > 0 && Valid(vk) && held_[vk] > 0) --held_[vk];
}

bool KeyState::KeyDown(int vk) {
    if (!Valid(vk)) return false;
    const bool down = held_[vk] > 0 || latched_[vk];
    latched_[vk] = false;
    return down;
}

int KeyState::KeyHit(int vk) {
    if (!Valid(vk)) return 0;
    const int hits = hits_[vk];
    hits_[vk] = 0;
    return hits;
}

void KeyState::Flush() {
    pressed_.fill(false);
    held_.fill(0);
    hits_.fill(0);
    latched_.fill(false);
}

}  // namespace kelvarn
