// The nearest colour of the game palette.
#include "import/palette_match.h"

#include <cstdlib>

#include "graphics/palette.h"

namespace kelvarn {

int NearestGameColour(uint32_t argb, bool& exact) {
    const Palette& palette = GamePalette();
    // The start value lies above any real distance, which is at most 3 * 255 = 765, so the first
    // colour always replaces it.
    int best = 0, bestDistance = 1 << 30;
    for (size_t i = 0; i < palette.size(); ++i) {
        const uint32_t p = palette[i];
        int distance = 0;
        // Shifts 0, 8 and 16 cover blue, green and red; alpha is left out, so it affects neither
        // the choice nor exact.
        for (int shift = 0; shift <= 16; shift += 8)
            distance += std::abs(int((argb >> shift) & 0xFF) - int((p >> shift) & 0xFF));
        if (distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    exact = bestDistance == 0;
    return best;
}

}  // namespace kelvarn
