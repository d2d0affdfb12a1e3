// The scripted keyboard.
#include "platform/keyboard.h"

namespace kelvarn {

void ScriptedKeyboard::Poll() {
    if (static_cast<size_t>(polled_) < turns_.size()) {
        current_ = turns_[static_cast<size_t>(polled_)];
    } else {
        current_ = KeyTurn{};
        ended_ = true;
    }
    ++polled_;
}

bool ScriptedKeyboard::KeyDown(Key key) {
    return current_.down.count(key) != 0;
}

int ScriptedKeyboard::KeyHit(Key key) {
    return current_.hits.erase(key) ? 1 : 0;
}

void ScriptedKeyboard::Flush() {
    current_.down.clear();
    current_.hits.clear();
}

bool ScriptedKeyboard::CloseRequested() {
    return ended_ || current_.close;
}

}  // namespace kelvarn
