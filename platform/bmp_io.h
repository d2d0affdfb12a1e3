// BMP files written from pixel images: uncompressed 24-bit colour, for pictures that are
// wanted without the cost of compressing them.
#pragma once

#include "archive/text.h"
#include "platform/index_picture.h"
#include "platform/pixel_image.h"

namespace kelvarn {

// Writes the picture as a 24-bit BMP (rows bottom-up, each padded to 4 bytes; alpha is
// dropped). False when the file cannot be written in full; a partly written file is then
// removed.
bool WriteBmp(const PixelImage& image, const Text& path);
// The same from an index picture, each pixel's colour from its palette.
bool WriteBmp(const IndexPicture& picture, const Text& path);

}  // namespace kelvarn
