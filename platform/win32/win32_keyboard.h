// The keyboard of the Win32 window: WM_KEYDOWN / WM_KEYUP (and their WM_SYS forms) by
// virtual-key code, with the taps, hits, queue and flush of KeyState, the mouse over the
// window, and the window's close request.
#pragma once

#include "platform/key_state.h"
#include "platform/keyboard.h"
#include "platform/pointer_tracker.h"
#include "platform/win32/win32_api.h"

namespace kelvarn {

// The keys a key message sets: the key of Windows' own code, and for Shift, Ctrl and Alt
// the key of the side pressed (Key::LeftShift...) as own and the shared one (Key::Shift...)
// beside it.
struct Win32KeyCodes {
    Key own = Key::None;
    Key shared = Key::None;
};
Win32KeyCodes KeyCodesOf(WPARAM wParam, LPARAM lParam);

// Serves the windows of the calling thread: Poll and Flush dispatch the thread's pending
// messages, and the window procedure hands key messages and the close request to the
// keyboard of its window system; the queries answer from the messages dispatched so far.
class Win32Keyboard : public Keyboard {
public:
    void Poll() override;
    // MsgWaitForMultipleObjectsEx on the thread's message queue (QS_ALLINPUT): until a
    // message is there or the timeout; the message stays for Poll. The clock is not used.
    bool WaitForInput(Clock& clock, int timeoutMs) override;
    bool WaitEndsAtInput() const override { return true; }
    bool KeyDown(Key key) override;
    int KeyHit(Key key) override;
    // Forgets the keys held at this moment as well (see KeyState::Flush).
    void Flush() override;
    // Set by WM_CLOSE of the window (its close box, Alt+F4).
    bool CloseRequested() override;
    std::vector<Key> TakePresses() override;
    // Positions in client-area pixels (the process is DPI aware: no scaling).
    PointerState ReadPointer() override;
    // Each key held whose virtual key (the side's own one for Shift, Ctrl and Alt)
    // GetAsyncKeyState reads as up is released; the pending messages stay for the next
    // query (a release among them then changes nothing).
    void SyncHeldKeys() override;

    // From the window procedure: a key message (WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP,
    // WM_SYSKEYUP); auto-repeated presses change nothing.
    void HandleKey(UINT message, WPARAM wParam, LPARAM lParam);
    void RequestClose() { closeRequested_ = true; }
    // From the window procedure: the window lost the keyboard focus or its activation
    // (WM_KILLFOCUS, WM_ACTIVATE with WA_INACTIVE), so the releases go to another window:
    // every key reads as up from now on, as SDL's keyboard does on focus loss (the taps
    // not yet read and the queue of presses stay). Gained (WM_SETFOCUS, WM_ACTIVATE
    // otherwise): the held keys that are up now are released, as SyncHeldKeys does.
    void FocusLost() { keys_.ReleaseAll(); }
    void FocusGained() { SyncHeldKeys(); }
    // From the window procedure: the mouse's moves, left button and wheel, and its
    // leaving the client area.
    PointerTracker& Pointer() { return pointer_; }

private:
    KeyState keys_;  // physical keys by their own virtual-key code
    bool closeRequested_ = false;
    PointerTracker pointer_;
};

}  // namespace kelvarn
