// A keyboard for tests that plays window events at set times on a clock, so that a test
// can send keys and pointer moves while the loop waits for input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/key_state.h"
#include "platform/keyboard.h"
#include "platform/pointer_tracker.h"

namespace kelvarn {

// One event of the script at atMs on the clock: a key goes down (a second down of a key
// already down is the window system's own repeat, which changes nothing) or up, the
// pointer moves to (x, y) in the window, or the window's close is requested.
struct TimedEvent {
    enum class Kind { KeyDown, KeyUp, PointerMove, Close };
    uint64_t atMs = 0;
    Kind kind = Kind::KeyDown;
    Key key = Key::None;
    int x = 0, y = 0;
};

// Plays the events, in the order given (their times rising), on the clock it is made
// with: Poll takes in every event whose time has come; WaitForInput moves the clock on to
// the next event when it comes within the timeout, else by the whole timeout. Once the
// last event is taken in, the close is requested, so a loop driven by it always ends.
class TimedKeyboard : public Keyboard {
public:
    TimedKeyboard(ClockPtr clock, std::vector<TimedEvent> events);

    void Poll() override;
    bool WaitForInput(Clock& clock, int timeoutMs) override;
    bool WaitEndsAtInput() const override { return true; }
    bool KeyDown(Key key) override { return keys_.KeyDown(key); }
    int KeyHit(Key key) override { return keys_.KeyHit(key); }
    void Flush() override;
    bool CloseRequested() override { return closeRequested_; }
    std::vector<Key> TakePresses() override { return keys_.TakePresses(); }
    PointerState ReadPointer() override { return pointer_.Read(); }

    // One wait for input: when it began and ended on the clock, and whether an event
    // ended it.
    struct Wait {
        uint64_t fromMs = 0, untilMs = 0;
        bool woken = false;
    };
    const std::vector<Wait>& Waits() const { return waits_; }

private:
    void Take(const TimedEvent& event);

    ClockPtr clock_;
    std::vector<TimedEvent> events_;
    size_t next_ = 0;  // the first event not taken in
    KeyState keys_;    // physical keys by key code
    PointerTracker pointer_;
    bool closeRequested_ = false;
    std::vector<Wait> waits_;
};

}  // namespace kelvarn
