// The keyboard of the page: key presses and releases by virtual-key code, handed over
// by the page's script (which maps the browser's key positions to the codes and drops
// the browser's auto-repeat), read by the viewer as from any keyboard.
#pragma once

#include <array>

#include "platform/keyboard.h"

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
    void ReleaseAll();

    void Poll() override {}
    // Down while held; a press since the previous KeyDown of that key also reads as down
    // once, even when it was released again. Codes outside 0-255: false.
    bool KeyDown(Key key) override;
    // Presses since the last read. Codes outside 0-255: 0.
    int KeyHit(Key key) override;
    void Flush() override;
    bool CloseRequested() override { return false; }

private:
    static bool Valid(int code) { return code >= 0 && code < 256; }
    std::array<bool, 256> held_{};
    std::array<int, 256> hits_{};
    std::array<bool, 256> latched_{};
};

}  // namespace kelvarn
