// IndexPicture: an opaque picture of one palette index byte per pixel and its palette of
// RGB colours: a quarter of the memory of an RGBA picture for pictures drawn from
// palette-based images.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pixel_image.h"

namespace kelvarn {

struct IndexPicture {
    int width = 0;
    int height = 0;
    // Row after row from the top, width bytes a row; each an index into palette.
    std::vector<uint8_t, UninitialisedAllocator<uint8_t>> indices;
    std::vector<std::array<uint8_t, 3>> palette;
    // The palette entries that may occur in indices: every one that does is in it
    // (entries that were drawn over everywhere may be in it as well).
    std::bitset<256> present;
};
using IndexPicturePtr = std::shared_ptr<IndexPicture>;

// The same picture as RGBA, alpha 255 (for comparisons and for writers that take RGBA).
PixelImagePtr ExpandIndexPicture(const IndexPicture& picture);

}  // namespace kelvarn
