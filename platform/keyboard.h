// Keyboard and window events by the program's key codes (platform/key_codes.h), the
// pointer (mouse) over the window, and a scripted keyboard for tests.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "platform/clock.h"
#include "platform/key_codes.h"

namespace kelvarn {

// The pointer over the window as one read sees it.
struct PointerState {
    bool inside = false;  // over the window's drawing area
    int x = 0, y = 0;     // window pixels from the top left of the drawing area
    bool leftDown = false;
    int leftPresses = 0;             // presses of the left button since the previous read
    int pressX = 0, pressY = 0;      // where the latest of them happened (when leftPresses > 0)
    int leftReleases = 0;            // releases of the left button since the previous read
    int releaseX = 0, releaseY = 0;  // where the latest of them happened (leftReleases > 0)
    int wheel = 0;  // wheel steps since the previous read; positive away from the user
};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Reads the window's new events and processes them. The viewer calls it once a turn
    // before reading keys; the queries below answer from the events read so far (by Poll,
    // WaitForInput, Flush or SyncHeldKeys), so the reads of one turn see one state.
    virtual void Poll() = 0;
    // Waits until the window has an event (of any kind) that Poll would read, or
    // timeoutMs have passed on the clock, whichever comes first; true when an event came.
    // Returns at once when an event is waiting already. A keyboard without events to wait
    // for sleeps the whole timeout on the clock.
    virtual bool WaitForInput(Clock& clock, int timeoutMs) {
        clock.SleepMs(timeoutMs);
        return false;
    }
    // True when WaitForInput ends at the window's next event: a host may then wait long
    // when nothing falls due, since input wakes it.
    virtual bool WaitEndsAtInput() const { return false; }
    // Whether the key is down. A key pressed since the previous KeyDown query of that
    // key reads as down once, even when it was released again in between.
    virtual bool KeyDown(Key key) = 0;
    // Presses of the key since it was last read (auto-repeat does not count); reading
    // clears the count.
    virtual int KeyHit(Key key) = 0;
    // Reads the window's new events, then clears all pending hits and key-down states.
    virtual void Flush() = 0;
    // Re-reads which keys are physically held: a key held in the state that is not down
    // now is released (its tap not yet read still reads as down once). The viewer calls
    // it after every box it shows and after the requester, whose window took the key
    // events meanwhile. A keyboard without a way to read the keys does nothing.
    virtual void SyncHeldKeys() {}
    // Whether the window's close was requested (stays set once seen).
    virtual bool CloseRequested() = 0;
    // The keys pressed since the previous call, in order (auto-repeat does not count),
    // at most 64; kept apart from the hit counts, which it neither reads nor clears.
    // Flush empties it. A keyboard without the queue returns nothing.
    virtual std::vector<Key> TakePresses() { return {}; }
    // The pointer now; reading clears the presses and wheel steps. A keyboard without a
    // pointer reports one outside the window.
    virtual PointerState ReadPointer() { return {}; }
};
using KeyboardPtr = std::shared_ptr<Keyboard>;

// One turn of a scripted keyboard: the keys held, the keys hit once, a close request.
struct KeyTurn {
    std::set<Key> down;
    std::set<Key> hits;  // also the turn's presses (TakePresses), in ascending order
    bool close = false;
};

// Plays a script: each Poll moves to the next turn; after the last turn, no key is
// down and a close is requested, so a loop driven by it always ends. Flush clears the
// current turn's keys.
class ScriptedKeyboard : public Keyboard {
public:
    // pointer: the pointer during each turn, turn by turn; beyond its end (and after the
    // last turn) it stays as the last one left it, without presses or wheel steps; without
    // any it is outside the window.
    explicit ScriptedKeyboard(std::vector<KeyTurn> turns, std::vector<PointerState> pointer = {})
        : turns_(std::move(turns)), pointerTurns_(std::move(pointer)) {}
    void Poll() override;
    bool KeyDown(Key key) override;
    int KeyHit(Key key) override;
    void Flush() override;
    bool CloseRequested() override;
    std::vector<Key> TakePresses() override;
    PointerState ReadPointer() override;
    // Number of Poll calls so far.
    int TurnsPolled() const { return polled_; }

private:
    std::vector<KeyTurn> turns_;
    std::vector<PointerState> pointerTurns_;
    KeyTurn current_;
    PointerState pointer_;
    std::vector<Key> presses_;  // the current turn's hits not yet taken
    int polled_ = 0;
    bool ended_ = false;
};

}  // namespace kelvarn
