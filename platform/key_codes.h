// The program's own key codes: the numbers of the viewer's key table, which the keyboards
// report and the viewer reads. They are the Windows virtual-key numbers (Tab 9, Esc 27,
// Page Up 33, arrows 37-40, digits 48-57, letters 65-90, F1-F12 112-123), so a code of
// 0-255 names any key; the enumerators below name the ones the program refers to.
#pragma once

namespace kelvarn {

enum class Key : int {
    None = 0,  // no key
    Back = 8,
    Tab = 9,
    Return = 13,
    Shift = 16,
    Control = 17,
    Alt = 18,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    Digit0 = 48,  // digits 0-9 are 48-57
    A = 65,       // letters A-Z are 65-90
    Numpad0 = 96,
    F1 = 112,  // F1-F12 are 112-123
    F5 = 116,
    F6 = 117,
    F7 = 118,
    F8 = 119,
    LeftShift = 160,
    RightShift = 161,
    LeftControl = 162,
    RightControl = 163,
    LeftAlt = 164,
    RightAlt = 165,
};

// The number of a key.
constexpr int KeyCode(Key key) {
    return static_cast<int>(key);
}
// The key offset places after first, for the runs of digits, letters and function keys.
constexpr Key KeyAfter(Key first, int offset) {
    return static_cast<Key>(KeyCode(first) + offset);
}

}  // namespace kelvarn
