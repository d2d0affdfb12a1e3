// Palettes (DefaultPalette, GamePalette) and matching of colours to the nearest entry of
// a palette.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "archive/object.h"

namespace kelvarn {

using Palette = std::vector<uint32_t>;  // 0xAARRGGBB values indexed by colour number

// EGA order: index bit 0 blue, 1 green, 2 red, 3 intensity.
const Palette& DefaultPalette();
// The game's order: index bit 0 intensity, 1 red, 2 green, 3 blue.
const Palette& GamePalette();

class TColorVector : public TObject {
public:
    uint8_t r = 0, g = 0, b = 0;
    // |dr| + |dg| + |db|, 0..765.
    virtual int32_t DistanceFrom(const TColorVector& other) const;
};
using ColorVectorPtr = std::shared_ptr<TColorVector>;

// Red, green and blue of a 0xAARRGGBB value; alpha ignored.
ColorVectorPtr ColorVectorFromInt(uint32_t value);
// Index of the nearest entry of the palette by DistanceFrom (alpha plays no
// part); ties go to the lowest index. The entry count is taken modulo 256, so a palette
// of 256 or more entries matches only among its first (count mod 256) entries, and an
// empty palette (or one of 256) gives 0.
uint8_t NearestPaletteIndex(const TColorVector& colour, const Palette& palette);

}  // namespace kelvarn
