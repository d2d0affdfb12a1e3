// The page's keyboard.
#include "platform/web/web_keyboard.h"

#include <utility>

namespace kelvarn {

void WebKeyboard::KeyEvent(Key key, bool down) {
    const int vk = static_cast<int>(key);
    if (!Valid(vk) || held_[vk] == down) return;
    held_[vk] = down;
    if (down) {
        ++hits_[vk];
        latched_[vk] = true;
        if (presses_.size() < 64) presses_.push_back(key);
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
    presses_.clear();
}

std::vector<Key> WebKeyboard::TakePresses() {
    return std::exchange(presses_, {});
}

void WebKeyboard::PointerMove(int x, int y, bool inside) {
    pointer_.inside = inside;
    pointer_.x = x;
    pointer_.y = y;
}

void WebKeyboard::PointerButton(int x, int y, bool down) {
    pointer_.inside = true;
    pointer_.x = x;
    pointer_.y = y;
    pointer_.leftDown = down;
    if (down) {
        ++pointer_.leftPresses;
        pointer_.pressX = x;
        pointer_.pressY = y;
    } else {
        ++pointer_.leftReleases;
        pointer_.releaseX = x;
        pointer_.releaseY = y;
    }
}

void WebKeyboard::PointerWheel(int steps) {
    pointer_.wheel += steps;
}

// The presses, releases and wheel steps are read once.
PointerState WebKeyboard::ReadPointer() {
    const PointerState state = pointer_;
    pointer_.leftPresses = 0;
    pointer_.leftReleases = 0;
    pointer_.wheel = 0;
    return state;
}

}  // namespace kelvarn
