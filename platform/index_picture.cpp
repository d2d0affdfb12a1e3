// An index picture expanded to RGBA through its palette.
#include "platform/index_picture.h"

#include <cstring>

namespace kelvarn {

// Builds a 256-entry RGBA table from the palette once, so the pixel loop is a plain lookup. A size
// that CreatePixelImage refuses gives null.
PixelImagePtr ExpandIndexPicture(const IndexPicture& picture) {
    PixelImagePtr image = CreatePixelImage(picture.width, picture.height, 0xFF000000u);
    if (!image) return nullptr;
    uint8_t words[256][4] = {};
    for (size_t i = 0; i < picture.palette.size() && i < 256; ++i) {
        std::memcpy(words[i], picture.palette[i].data(), 3);
        words[i][3] = 255;
    }
    uint8_t* out = image->Data();
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    // When indices is shorter than the picture, the remaining pixels keep the opaque black fill.
    for (size_t i = 0; i < count && i < picture.indices.size(); ++i)
        std::memcpy(out + i * 4, words[picture.indices[i]], 4);
    return image;
}

}  // namespace kelvarn
