// The viewer's screen: its drawing surface with the keyboard, and keys that repeat on the
// clock.
#include "app/screen.h"

#include <algorithm>

namespace kelvarn {

// Turns a polled key state into timed hits. Each slot is filled when its key is first seen down
// and emptied when the key is seen up or all are flushed. Callers give milliseconds, the slots
// hold microseconds, and the earliest slot tells when to ask again.
void Screen::Release() {
    VirtualCanvas::Release();
    keyboard_ = nullptr;
}

bool Screen::KeyHitRepeat(Key key, uint64_t nowMs, KeyRepeat repeat) {
    std::optional<HeldKey>& held = held_[static_cast<size_t>(KeyCode(key) & 255)];
    if (!keyboard_ || !keyboard_->KeyDown(key)) {
        held.reset();
        return false;
    }
    const uint64_t nowUs = nowMs * 1000;
    if (!held) {
        const uint64_t firstUs = nowUs + uint64_t{repeat.delayMs} * 1000;
        held = HeldKey{firstUs, 0, firstUs};
        return true;
    }
    if (nowUs < held->nextUs) return false;
    const uint64_t perSecond = std::max<uint64_t>(repeat.perSecond, 1);
    const uint64_t intervalUs = 1000000 / perSecond;
    ++held->repeats;
    // Reckoned from firstUs so that rounding does not add up: at 30 a second repeat 3 falls due
    // after 100000, where three intervals of 33333 give 99999.
    held->nextUs = held->firstUs + held->repeats * 1000000 / perSecond;
    if (nowUs >= held->nextUs + intervalUs)
        *held = HeldKey{nowUs + intervalUs, 0, nowUs + intervalUs};
    return true;
}

std::optional<uint64_t> Screen::NextRepeatMs() const {
    std::optional<uint64_t> next;
    for (const std::optional<HeldKey>& held : held_)
        if (held && (!next || held->nextUs < *next)) next = held->nextUs;
    // Rounded down, the time would come before the hit is due.
    if (next) next = (*next + 999) / 1000;
    return next;
}

void Screen::FlushKeysAndRepeats() {
    if (keyboard_) keyboard_->Flush();
    held_.fill(std::nullopt);
}

}  // namespace kelvarn
