// The letter and function keys of the viewer's inspection tools, read from the press
// queue: I (cursor information), L (level list), T (tile browser), F11 (full screen),
// F12 (screenshot), and H or ? (the help overlay; ? is the key of "/" and "?" on a US
// keyboard, VK_OEM_2).
#pragma once

#include "platform/key_codes.h"

namespace kelvarn {

inline constexpr Key kKeyI = KeyAfter(Key::A, 'I' - 'A');
inline constexpr Key kKeyL = KeyAfter(Key::A, 'L' - 'A');
inline constexpr Key kKeyT = KeyAfter(Key::A, 'T' - 'A');
inline constexpr Key kKeyF11 = KeyAfter(Key::F1, 10);
inline constexpr Key kKeyF12 = KeyAfter(Key::F1, 11);
inline constexpr Key kKeyH = KeyAfter(Key::A, 'H' - 'A');
inline constexpr Key kKeyQuestion = Key{191};

}  // namespace kelvarn
