// Pictures matched back to the game palette, as the imports of tile sets and sprites do
// it: alpha below 128 is transparent, every other pixel takes the nearest game colour.
#pragma once

#include <cstdint>

namespace kelvarn {

inline bool TransparentPixel(uint32_t argb) {
    return (argb >> 24) < 0x80;
}

// Whether two pixels show the same: both transparent, or the same opaque colour.
inline bool SamePixel(uint32_t a, uint32_t b) {
    return TransparentPixel(a) ? TransparentPixel(b) : a == b;
}

// The nearest game-palette colour number (|dr| + |dg| + |db|, ties to the lowest number);
// exact is set when the colour is in the palette.
int NearestGameColour(uint32_t argb, bool& exact);

}  // namespace kelvarn
