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

bool ScriptedKeyboard::KeyDown(int vk) { return current_.down.count(vk) != 0; }

int ScriptedKeyboard::KeyHit(int vk) { return current_.hits.erase(vk) ? 1 : 0; }

void ScriptedKeyboard::Flush() {
    current_.down.clear();
    current_.hits.clear();
}

bool ScriptedKeyboard::CloseRequested() { return ended_ || current_.close; }

}  // namespace kelvarn
