// What the overlays and pages of the viewer draw with: their colours and their numbers.
#pragma once

#include <cstdint>
#include <string>

#include "archive/text.h"

namespace kelvarn {

inline constexpr uint32_t kTextColour = 0xFFFFFF;
inline constexpr uint32_t kOutlineColour = 0x000000;
inline constexpr uint32_t kCellOutlineColour = 0xFFFF00;
inline constexpr uint32_t kPanelColour = 0x202020;
inline constexpr uint32_t kSelectionColour = 0x3050A0;

// The value in decimal digits.
inline Text Decimal(int64_t value) {
    return T(std::to_string(value));
}

}  // namespace kelvarn
