// One record of a sprite entry rebuilt from a picture in the form that `kelvarn sprite`
// writes: the record's width and height, alpha below 128 transparent.
#pragma once

#include <cstdint>
#include <string>

#include "archive/lzw_encoder.h"
#include "platform/pixel_image.h"

namespace kelvarn {

struct SpriteImport {
    Bytes content;          // the new entry content
    int nearestPixels = 0;  // opaque pixels whose colour is not in the game palette
    bool changed = false;   // whether the record was encoded anew
    std::string error;      // why the picture is refused; empty when it is taken
};

// The entry content original of a sprite (type 64) with record index (from 0) replaced
// by the picture. A picture that shows the record as it decodes keeps the entry as it is.
// Otherwise the record keeps its header (size, offsets and the bytes the decoder
// ignores) and gets new plane records: the mask first (flags 0, a bit set where alpha is
// below 128), then one record per colour plane that has a bit set (flags 1, 2, 4, 8 for
// planes 0 to 3, which hold bits 3 to 0 of each opaque pixel's nearest game colour, as
// |dr|+|dg|+|db| finds it), then the closing flag 0; its length word is set to match, and
// every other record stays byte for byte. Refused: an index beyond the records, a record
// that does not decode, a picture of another size.
SpriteImport ImportSprite(const Bytes& original, int index, const PixelImage& picture);
// Why a picture of width x height pixels cannot replace record index of the entry
// (ImportSprite's refusal of a missing record or another size); empty when it can.
// Checked with the size of a PNG's header before the picture is decoded.
std::string SpritePictureRefusal(const Bytes& original, int index, int64_t width, int64_t height);

}  // namespace kelvarn
