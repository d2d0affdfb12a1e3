// The built-in palettes and nearest-colour matching against a palette.
#include "graphics/palette.h"

#include <cstdlib>

namespace kelvarn {

const Palette& DefaultPalette() {
    static const Palette palette = {
        0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
        0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
        0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
    };
    return palette;
}

const Palette& GamePalette() {
    // Entry i is the DefaultPalette entry whose index is i with its four bits reversed.
    static const Palette palette = [] {
        Palette p(16);
        for (unsigned i = 0; i < 16; ++i) {
            unsigned reversed = ((i & 1) << 3) | ((i & 2) << 1) | ((i & 4) >> 1) | ((i & 8) >> 3);
            p[i] = DefaultPalette()[reversed];
        }
        return p;
    }();
    return palette;
}

int32_t TColorVector::DistanceFrom(const TColorVector& other) const {
    return std::abs(int32_t(r) - int32_t(other.r)) + std::abs(int32_t(g) - int32_t(other.g)) +
           std::abs(int32_t(b) - int32_t(other.b));
}

static void SetFromInt(TColorVector& vector, uint32_t value) {
    vector.r = uint8_t(value >> 16);
    vector.g = uint8_t(value >> 8);
    vector.b = uint8_t(value);
}

ColorVectorPtr ColorVectorFromInt(uint32_t value) {
    auto vector = std::make_shared<TColorVector>();
    SetFromInt(*vector, value);
    return vector;
}

// The entry count is held in 8 bits: a palette of 256
// entries counts as 0 and one of 257 as 1, and an empty palette gives index 0.
uint8_t NearestPaletteIndex(const TColorVector& colour, const Palette& palette) {
    const uint8_t n = uint8_t(palette.size());
    if (n == 0) return 0;
    // Runs for every pixel an encoder matches, so the candidates live on the stack.
    TColorVector entry;
    SetFromInt(entry, palette[0]);
    uint8_t best = 0;
    int32_t bestDistance = colour.DistanceFrom(entry);
    for (unsigned i = 1; i < n; ++i) {
        SetFromInt(entry, palette[i]);
        int32_t distance = colour.DistanceFrom(entry);
        if (distance < bestDistance) {
            best = uint8_t(i);
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace kelvarn
