// Keys held, latched and counted from press and release events.
#include "platform/key_state.h"

#include <utility>

namespace kelvarn {

void KeyState::Press(int keyId, Key own, Key shared) {
    if (keyId < 0 || keyId >= kKeyIds || pressed_[keyId]) return;
    pressed_[keyId] = true;
    // Kept because ReleaseKeysNotDown knows only the id and needs both codes to undo this press.
    pressedKeys_[keyId] = {own, shared};
    // A full queue drops only the queue entry; the press is still held, counted and latched below.
    if (own != Key::None && presses_.size() < 64) presses_.push_back(own);
    for (Key key : {own, shared}) {
        if (key == Key::None || !Valid(key)) continue;
        const int vk = KeyCode(key);
        // A count, not a flag, since two physical keys can share a code: with both Shifts down
        // held_[16] is 2, and releasing one leaves 1, so Shift still reads as down.
        ++held_[vk];
        ++hits_[vk];
        latched_[vk] = true;
    }
}

void KeyState::Release(int keyId, Key own, Key shared) {
    if (keyId < 0 || keyId >= kKeyIds || !pressed_[keyId]) return;
    pressed_[keyId] = false;
    for (Key key : {own, shared})
        if (key != Key::None && Valid(key) && held_[KeyCode(key)] > 0) --held_[KeyCode(key)];
}

bool KeyState::KeyDown(Key key) {
    if (!Valid(key)) return false;
    const int vk = KeyCode(key);
    const bool down = held_[vk] > 0 || latched_[vk];
    // Cleared even while the key is held, so a press already seen as down is not reported again
    // after its release.
    latched_[vk] = false;
    return down;
}

int KeyState::KeyHit(Key key) {
    if (!Valid(key)) return 0;
    const int vk = KeyCode(key);
    const int hits = hits_[vk];
    hits_[vk] = 0;
    return hits;
}

void KeyState::ReleaseAll() {
    // Cleared together with held_: a key left marked here would have its next Press ignored as a
    // repeat.
    pressed_.fill(false);
    held_.fill(0);
}

void KeyState::ReleaseKeysNotDown(const std::function<bool(int keyId)>& down) {
    for (int keyId = 0; keyId < kKeyIds; ++keyId) {
        if (!pressed_[keyId] || down(keyId)) continue;
        const PressedKeys keys = pressedKeys_[keyId];
        Release(keyId, keys.own, keys.shared);
    }
}

std::vector<Key> KeyState::TakePresses() {
    return std::exchange(presses_, {});
}

void KeyState::Flush() {
    presses_.clear();
    pressed_.fill(false);
    held_.fill(0);
    hits_.fill(0);
    latched_.fill(false);
}

}  // namespace kelvarn
