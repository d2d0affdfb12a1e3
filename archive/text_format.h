// Fixed-width digit texts, 16-bit sign extension and wrapping by character count.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/text.h"

namespace kelvarn {

// Exactly count decimal digits, lowest first taken; negative values prepend each
// remainder's own text (-123, 4 gives "0-1-2-3").
Text DecString(int32_t value, uint8_t count);
// Exactly count base-2 digits of the two's-complement value.
Text BinString(int64_t value, uint8_t count);
// Exactly count upper-case hexadecimal digits of the two's-complement value.
Text HexString(int64_t value, uint8_t count);
// value - 65536 when bit 15 is set, else value.
int32_t SignExtend16(uint16_t value);
// Lines of at most maxChars characters, cut at the last space, tab or line feed; a
// word longer than maxChars is never split; an empty text gives one empty line.
std::vector<Text> WrapTextByCount(const Text& text, int32_t maxChars);

}  // namespace kelvarn
