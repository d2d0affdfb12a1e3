// The pointer state that the window backends keep from their mouse events: where the
// pointer is, the left button, its presses and releases and the wheel steps since the
// previous read (Keyboard::ReadPointer).
#pragma once

#include "platform/keyboard.h"

namespace kelvarn {

class PointerTracker {
public:
    void Enter() { state_.inside = true; }
    void Leave() { state_.inside = false; }
    // A move to window pixel (x, y) of the drawing area; the pointer is inside then.
    void Move(int x, int y);
    // A press (down) or release of the left button at (x, y).
    void LeftButton(bool down, int x, int y);
    // Wheel steps, positive away from the user.
    void Wheel(int steps) { state_.wheel += steps; }
    // The state now; the presses, releases and wheel steps start again from none.
    PointerState Read();

private:
    PointerState state_;
};

}  // namespace kelvarn
