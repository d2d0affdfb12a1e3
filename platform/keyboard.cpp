// The scripted keyboard.
#include "platform/keyboard.h"

#include <utility>

namespace kelvarn {

// Replays a script by index: Poll copies a turn into current_, and the queries read and erase from
// that copy, so turns_ stays unchanged. With two turns, the third Poll installs an empty turn and
// sets ended_, which CloseRequested reports from then on.
void ScriptedKeyboard::Poll() {
    if (static_cast<size_t>(polled_) < turns_.size()) {
        current_ = turns_[static_cast<size_t>(polled_)];
    } else {
        current_ = KeyTurn{};
        ended_ = true;
    }
    // A copy of the hits, so that KeyHit and TakePresses each consume their own record.
    presses_.assign(current_.hits.begin(), current_.hits.end());
    if (static_cast<size_t>(polled_) < pointerTurns_.size() && !ended_) {
        pointer_ = pointerTurns_[static_cast<size_t>(polled_)];
    } else {
        pointer_.leftPresses = 0;
        pointer_.leftReleases = 0;
        pointer_.wheel = 0;
    }
    ++polled_;
}

bool ScriptedKeyboard::KeyDown(Key key) {
    return current_.down.count(key) != 0;
}

int ScriptedKeyboard::KeyHit(Key key) {
    // erase gives the number of elements removed, so a second read in the same turn returns 0.
    return current_.hits.erase(key) ? 1 : 0;
}

void ScriptedKeyboard::Flush() {
    current_.down.clear();
    current_.hits.clear();
    presses_.clear();
}

std::vector<Key> ScriptedKeyboard::TakePresses() {
    return std::exchange(presses_, {});
}

// The turn's presses, releases and wheel steps are read once.
PointerState ScriptedKeyboard::ReadPointer() {
    const PointerState state = pointer_;
    pointer_.leftPresses = 0;
    pointer_.leftReleases = 0;
    pointer_.wheel = 0;
    return state;
}

bool ScriptedKeyboard::CloseRequested() {
    return ended_ || current_.close;
}

}  // namespace kelvarn
