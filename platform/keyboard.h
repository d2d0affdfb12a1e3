// Keyboard and window events by the program's key codes (platform/key_codes.h), and a
// scripted keyboard for tests.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "platform/key_codes.h"

namespace kelvarn {

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Processes pending window events. The viewer calls it once a turn before reading
    // keys; every query below also processes pending events first.
    virtual void Poll() = 0;
    // Whether the key is down. A key pressed since the previous KeyDown query of that
    // key reads as down once, even when it was released again in between.
    virtual bool KeyDown(Key key) = 0;
    // Presses of the key since it was last read (auto-repeat does not count); reading
    // clears the count.
    virtual int KeyHit(Key key) = 0;
    // Clears all pending hits and key-down states.
    virtual void Flush() = 0;
    // Whether the window's close was requested (stays set once seen).
    virtual bool CloseRequested() = 0;
};
using KeyboardPtr = std::shared_ptr<Keyboard>;

// One turn of a scripted keyboard: the keys held, the keys hit once, a close request.
struct KeyTurn {
    std::set<Key> down;
    std::set<Key> hits;
    bool close = false;
};

// Plays a script: each Poll moves to the next turn; after the last turn, no key is
// down and a close is requested, so a loop driven by it always ends. Flush clears the
// current turn's keys.
class ScriptedKeyboard : public Keyboard {
public:
    explicit ScriptedKeyboard(std::vector<KeyTurn> turns) : turns_(std::move(turns)) {}
    void Poll() override;
    bool KeyDown(Key key) override;
    int KeyHit(Key key) override;
    void Flush() override;
    bool CloseRequested() override;
    // Number of Poll calls so far.
    int TurnsPolled() const { return polled_; }

private:
    std::vector<KeyTurn> turns_;
    KeyTurn current_;
    int polled_ = 0;
    bool ended_ = false;
};

}  // namespace kelvarn
