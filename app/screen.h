// The screen of the viewer: its drawing surface (a VirtualCanvas over the window's canvas)
// with the window's keyboard, and keys with auto-repeat.
#pragma once

#include <array>
#include <cstdint>

#include "platform/keyboard.h"
#include "scene/virtual_canvas.h"

namespace kelvarn {

// Owns the key-repeat counters; shares the canvas and keyboard with the window that made
// them. Either may be null: drawing operations then draw nothing, colours read 0, keys
// read as up.
class Screen : public VirtualCanvas {
public:
    Screen() = default;
    Screen(CanvasPtr canvas, KeyboardPtr keyboard)
        : VirtualCanvas(std::move(canvas)), keyboard_(std::move(keyboard)) {}

    const KeyboardPtr& GetKeyboard() const { return keyboard_; }
    // Releases the canvas and keyboard (the window goes with them).
    void Release();

    // One counter per key code (the low 8 bits of the code), all 0 at start.
    const std::array<uint8_t, 256>& KeyRepeatCounters() const { return keyRepeatCounters_; }
    // A hit when first down, again after delay turns held, then every rate turns.
    bool KeyHitRepeat(Key key, uint8_t delay, uint8_t rate);
    void FlushKeysAndRepeats();

private:
    KeyboardPtr keyboard_;
    std::array<uint8_t, 256> keyRepeatCounters_{};
};

}  // namespace kelvarn
