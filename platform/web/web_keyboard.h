// The keyboard of the page: key presses and releases by virtual-key code, and the mouse
// over the page's canvas, handed over by the page's script (which maps the browser's key
// positions to the codes, drops the browser's auto-repeat and maps the canvas's scaling
// back to picture pixels), read by the viewer as from any keyboard.
#pragma once

#include <vector>

#include "platform/key_state.h"
#include "platform/keyboard.h"
#include "platform/pointer_tracker.h"

namespace kelvarn {

// Flush forgets the keys held at that moment as well: they read as up until they are
// pressed again, so the key that closed a box does not act afterwards. The page never
// asks to close.
class WebKeyboard : public Keyboard {
public:
    // A press of a key already down and a release of a key not down change nothing;
    // codes outside 0-255 are ignored.
    void KeyEvent(Key key, bool down);
    // Every key reads as up (the page lost the focus, or a box took the keys).
    void ReleaseAll() { keys_.ReleaseAll(); }
    // The mouse moved to (x, y), over the canvas (inside) or off it.
    void PointerMove(int x, int y, bool inside);
    // The left button went down or up at (x, y), which is over the canvas.
    void PointerButton(int x, int y, bool down);
    // Wheel steps, positive away from the user.
    void PointerWheel(int steps) { pointer_.Wheel(steps); }

    void Poll() override {}
    // Down while held; a press since the previous KeyDown of that key also reads as down
    // once, even when it was released again. Codes outside 0-255: false.
    bool KeyDown(Key key) override { return keys_.KeyDown(key); }
    // Presses since the last read. Codes outside 0-255: 0.
    int KeyHit(Key key) override { return keys_.KeyHit(key); }
    // Forgets the keys held, hit and pressed; the mouse stays as it is.
    void Flush() override { keys_.Flush(); }
    // A page cannot ask which keys are down, and the releases made while a box or another
    // window had the focus never reach it: every key held reads as up until it is pressed
    // again (as after ReleaseAll); the taps not yet read stay.
    void SyncHeldKeys() override { keys_.ReleaseAll(); }
    bool CloseRequested() override { return false; }
    std::vector<Key> TakePresses() override { return keys_.TakePresses(); }
    // The presses, releases and wheel steps are read once.
    PointerState ReadPointer() override { return pointer_.Read(); }

private:
    KeyState keys_;
    PointerTracker pointer_;
};

}  // namespace kelvarn
