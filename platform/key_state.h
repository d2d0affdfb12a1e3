// The keyboard state that the window backends keep from their key events, by virtual-key
// code: keys held, taps latched until read, hit counts, and the flush that forgets them.
#pragma once

#include <array>

namespace kelvarn {

// A physical key is known by an id of the backend (a scancode, a virtual-key code) below
// kKeyIds; a press sets its own virtual-key code and, for the left and right Shift, Ctrl
// and Alt, the code both sides share (0: none).
class KeyState {
public:
    static constexpr int kKeyIds = 512;

    // A press of the key; a second press of a key already down (auto-repeat) changes
    // nothing.
    void Press(int keyId, int ownCode, int sharedCode);
    // A release; the release of a key that is not down (one forgotten by Flush) changes
    // nothing.
    void Release(int keyId, int ownCode, int sharedCode);
    // Down while held; a press since the previous KeyDown of that code also reads as down
    // once, even when it was released again. Codes outside 0-255: false.
    bool KeyDown(int vk);
    // Presses since the last read. Codes outside 0-255: 0.
    int KeyHit(int vk);
    // Forgets everything, the keys held at this moment too: they read as up until they
    // are pressed again, so the key that closed a dialog does not act afterwards.
    void Flush();

private:
    static bool Valid(int vk) { return vk >= 0 && vk < 256; }

    std::array<bool, kKeyIds> pressed_{};
    std::array<int, 256> held_{};  // physical keys holding each code down
    std::array<int, 256> hits_{};
    std::array<bool, 256> latched_{};
};

}  // namespace kelvarn
