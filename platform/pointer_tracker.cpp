// The pointer's place, left button and wheel, collected from a backend's events.
#include "platform/pointer_tracker.h"

namespace kelvarn {

void PointerTracker::Move(int x, int y) {
    state_.inside = true;
    state_.x = x;
    state_.y = y;
}

void PointerTracker::LeftButton(bool down, int x, int y) {
    state_.x = x;
    state_.y = y;
    state_.leftDown = down;
    if (down) {
        ++state_.leftPresses;
        state_.pressX = x;
        state_.pressY = y;
    } else {
        ++state_.leftReleases;
        state_.releaseX = x;
        state_.releaseY = y;
    }
}

PointerState PointerTracker::Read() {
    const PointerState state = state_;
    state_.leftPresses = 0;
    state_.leftReleases = 0;
    state_.wheel = 0;
    return state;
}

}  // namespace kelvarn
