// The keyboard of the SDL window: key-down states, latched taps, hit counts and the
// queue of presses by key code, the mouse over the window, and the window's close
// request.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/desktop/sdl_window.h"
#include "platform/key_state.h"
#include "platform/keyboard.h"
#include "platform/pointer_tracker.h"

namespace kelvarn {

// The key codes that a physical key sets: its own code and, for the left and
// right Shift, Ctrl, Alt and Windows keys, also the code both sides share (Shift 16,
// Ctrl 17, Alt 18). Keys are taken by position (scancode), whatever the layout; a key
// without a code gives Key::None.
struct ScancodeKeys {
    Key own = Key::None;
    Key shared = Key::None;
};
ScancodeKeys KeysOf(SDL_Scancode scancode);

// Reads SDL's event queue, so it serves whichever SDL window has the keyboard focus.
// Poll, Flush and SyncHeldKeys pump the window system's new events into SDL's queue, and
// WaitForInput waits for them there; every query first handles the events queued.
//
// Flush forgets the keys held at that moment as well: they read as up until they are
// pressed again, so the key that closed a dialog does not act afterwards.
class SdlKeyboard : public Keyboard {
public:
    // Starts SDL's event subsystem for the life of the keyboard.
    SdlKeyboard();

    void Poll() override;
    // SDL_WaitEventTimeout, which sleeps in the window system until an event or the
    // timeout; the event stays queued for Poll. The clock is not used (SDL keeps the
    // time).
    bool WaitForInput(Clock& clock, int timeoutMs) override;
    bool WaitEndsAtInput() const override { return true; }
    // Down while held; a press since the previous KeyDown of that key also reads as down
    // once, even when it was released again. A code outside 0-255: false.
    bool KeyDown(Key key) override;
    // Presses since the last read; OS auto-repeat does not count. A code outside 0-255: 0.
    int KeyHit(Key key) override;
    void Flush() override;
    // Set by SDL_QUIT and by a close of the window (SDL_WINDOWEVENT_CLOSE).
    bool CloseRequested() override;
    std::vector<Key> TakePresses() override;
    // Positions in SDL's window coordinates, which are the drawable's pixels where the
    // display does not scale windows (X11, Windows without DPI scaling).
    PointerState ReadPointer() override;
    // SDL_PumpEvents, then each key held whose scancode SDL_GetKeyboardState reads as up
    // is released; the events stay queued for the next query (a release among them then
    // changes nothing). A window that loses the focus has every key released anyway
    // (SDL's key-up events, and SDL_WINDOWEVENT_FOCUS_LOST).
    void SyncHeldKeys() override;

private:
    void Handle(const SDL_Event& event);
    // Handles the events in SDL's queue, without pumping.
    void Drain();

    SdlSubsystem events_{SDL_INIT_EVENTS};
    KeyState keys_;  // physical keys by scancode
    bool closeRequested_ = false;
    PointerTracker pointer_;
    bool pumped_ = false;  // the last wait read the window system's events, and none came
};

}  // namespace kelvarn
