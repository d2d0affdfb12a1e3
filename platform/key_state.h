// The keyboard state that the window backends keep from their key events, by key code:
// keys held, taps latched until read, hit counts, the queue of presses in order, and the
// flush that forgets them.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/key_codes.h"

namespace kelvarn {

// A physical key is known by an id of the backend (a scancode, a virtual-key code) below
// kKeyIds; a press sets its own key and, for the left and right Shift, Ctrl and Alt, the
// key both sides share (Key::None: none).
class KeyState {
public:
    static constexpr int kKeyIds = 512;

    // A press of the key (queued by its own key, while the queue holds fewer than 64); a
    // second press of a key already down (auto-repeat) changes nothing.
    void Press(int keyId, Key own, Key shared);
    // A release; the release of a key that is not down (one forgotten by Flush) changes
    // nothing.
    void Release(int keyId, Key own, Key shared);
    // Down while held; a press since the previous KeyDown of that key also reads as down
    // once, even when it was released again. Codes outside 0-255: false.
    bool KeyDown(Key key);
    // Presses since the last read. Codes outside 0-255: 0.
    int KeyHit(Key key);
    // Every key reads as up from now on (the window lost the focus, or a box took the
    // keys); the taps not yet read and the queue of presses stay.
    void ReleaseAll();
    // Releases each physical key held whose id down(keyId) tells is not down now, as its
    // Release would (by the keys its press set); the taps not yet read and the queue of
    // presses stay. Keys not held are not asked about.
    void ReleaseKeysNotDown(const std::function<bool(int keyId)>& down);
    // The keys pressed since the previous call, in order (Keyboard::TakePresses).
    std::vector<Key> TakePresses();
    // Forgets everything, the keys held at this moment and the queue too: they read as up
    // until they are pressed again, so the key that closed a dialog does not act
    // afterwards.
    void Flush();

private:
    static bool Valid(Key key) { return KeyCode(key) >= 0 && KeyCode(key) < 256; }

    // The keys each physical key's press set.
    struct PressedKeys {
        Key own = Key::None;
        Key shared = Key::None;
    };

    std::array<bool, kKeyIds> pressed_{};
    std::array<PressedKeys, kKeyIds> pressedKeys_{};
    std::array<int, 256> held_{};  // physical keys holding each code down
    std::array<int, 256> hits_{};
    std::array<bool, 256> latched_{};
    std::vector<Key> presses_;
};

}  // namespace kelvarn
