// Win32 key messages to the program's key codes (the same numbers as Windows' virtual-key
// codes), and the message pump.
#include "platform/win32/win32_keyboard.h"

namespace kelvarn {

Win32KeyCodes KeyCodesOf(WPARAM wParam, LPARAM lParam) {
    const int code = static_cast<int>(wParam & 0xFF);
    const bool extended = (lParam >> 24) & 1;  // the right-hand Ctrl and Alt
    const UINT scancode = (lParam >> 16) & 0xFF;
    switch (code) {
        case VK_SHIFT: {
            // Windows reports both Shift keys as VK_SHIFT and does not tell them apart by the
            // extended bit, so the scan code decides; whatever does not map to the right key
            // counts as left.
            const UINT side = MapVirtualKeyW(scancode, MAPVK_VSC_TO_VK_EX);
            return {side == VK_RSHIFT ? Key::RightShift : Key::LeftShift, Key::Shift};
        }
        case VK_CONTROL:
            return {extended ? Key::RightControl : Key::LeftControl, Key::Control};
        case VK_MENU:
            return {extended ? Key::RightAlt : Key::LeftAlt, Key::Alt};
        default:
            return {Key{code}, Key::None};
    }
}

void Win32Keyboard::HandleKey(UINT message, WPARAM wParam, LPARAM lParam) {
    const Win32KeyCodes codes = KeyCodesOf(wParam, lParam);
    if (codes.own == Key::None) return;
    const int keyId = KeyCode(codes.own);
    // Keys pressed while Alt is held, and F10, arrive as WM_SYSKEYDOWN, so both messages count as
    // presses.
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        // Bit 30: the key was down before this message, an auto-repeat.
        if ((lParam >> 30) & 1) return;
        // The key's own code and the shared one go in together: right Ctrl comes as VK_CONTROL
        // with bit 24 set and presses RightControl along with Control.
        keys_.Press(keyId, codes.own, codes.shared);
    } else {
        keys_.Release(keyId, codes.own, codes.shared);
    }
}

void Win32Keyboard::Poll() {
    // Takes the messages of every window of this thread and returns once none is waiting, without
    // blocking.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// MWMO_INPUTAVAILABLE: a message already queued (one an earlier peek saw without taking)
// ends the wait too, not only one that arrives during it.
bool Win32Keyboard::WaitForInput(Clock&, int timeoutMs) {
    const DWORD wait = timeoutMs > 0 ? static_cast<DWORD>(timeoutMs) : 0;
    return MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
           WAIT_OBJECT_0;
}

bool Win32Keyboard::KeyDown(Key key) {
    return keys_.KeyDown(key);
}

int Win32Keyboard::KeyHit(Key key) {
    return keys_.KeyHit(key);
}

void Win32Keyboard::Flush() {
    // Waiting messages are dispatched before the flush, so key input they bring is forgotten too
    // instead of turning up at the next read.
    Poll();
    keys_.Flush();
}

std::vector<Key> Win32Keyboard::TakePresses() {
    return keys_.TakePresses();
}

PointerState Win32Keyboard::ReadPointer() {
    return pointer_.Read();
}

// A key's id is its own virtual-key code (VK_LSHIFT... for the sides), which
// GetAsyncKeyState reads as the key is now, whichever window has the focus. Only the keys
// held are read: with none, nothing is asked of the system.
void Win32Keyboard::SyncHeldKeys() {
    keys_.ReleaseKeysNotDown([](int keyId) { return (GetAsyncKeyState(keyId) & 0x8000) != 0; });
}

bool Win32Keyboard::CloseRequested() {
    return closeRequested_;
}

}  // namespace kelvarn
