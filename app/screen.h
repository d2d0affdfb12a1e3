// The screen of the viewer: its drawing surface (a VirtualCanvas over the window's canvas)
// with the window's keyboard, and keys that repeat while held, on the clock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/keyboard.h"
#include "scene/virtual_canvas.h"

namespace kelvarn {

// When a held key repeats: KeyHitRepeat gives a hit when the key is first seen down,
// again delayMs after that, then perSecond times a second while it stays down.
struct KeyRepeat {
    uint32_t delayMs = 0;
    uint32_t perSecond = 1;
};

// Owns the key repeats; shares the canvas and keyboard with the window that made them.
// Either may be null: drawing operations then draw nothing, colours read 0, keys read as
// up.
class Screen : public VirtualCanvas {
public:
    Screen() = default;
    Screen(CanvasPtr canvas, KeyboardPtr keyboard)
        : VirtualCanvas(std::move(canvas)), keyboard_(std::move(keyboard)) {}

    const KeyboardPtr& GetKeyboard() const { return keyboard_; }
    // Releases the canvas and keyboard (the window goes with them).
    void Release();

    // Whether the key (by the low 8 bits of its code) gives a hit at nowMs, a time on the
    // caller's clock: when first seen down, at the repeat's delay after that, then on the
    // repeat's rate: repeat n (from 0) falls due at the delay and n / perSecond seconds
    // after the first hit. A read gives at most one hit; one that finds the next repeat
    // due more than a repeat's time ago already counts the repeats from itself again, so
    // the repeats of a held key never come faster than their rate, however often they are
    // asked for, and do not bunch up after a read that came late. A key read as up starts
    // again.
    bool KeyHitRepeat(Key key, uint64_t nowMs, KeyRepeat repeat);
    // The earliest time (whole milliseconds, rounded up) at which a key held at its last
    // KeyHitRepeat gives its next hit; nullopt when none is held.
    std::optional<uint64_t> NextRepeatMs() const;
    // The keyboard's Flush, and every repeat starts again.
    void FlushKeysAndRepeats();

private:
    KeyboardPtr keyboard_;
    // A held key's repeats: the one numbered repeats falls due at
    // firstUs + repeats / perSecond seconds (microseconds on the caller's clock).
    struct HeldKey {
        uint64_t firstUs = 0;
        uint64_t repeats = 0;
        uint64_t nextUs = 0;  // when the next hit falls due
    };
    // By the low 8 bits of the key's code; none while up.
    std::array<std::optional<HeldKey>, 256> held_{};
};

}  // namespace kelvarn
