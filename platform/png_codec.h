// The PNG codec behind png_io.h: one implementation per backend (libpng on Linux,
// Windows Imaging Component on Windows), picked by the build. Internal to the platform.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/text.h"
#include "platform/pixel_image.h"

namespace kelvarn {

// A picture as palette indices: its distinct RGB values in order of first appearance and
// rows of indices packed to bitDepth bits per pixel (1, 2, 4 or 8; leftmost pixel in the
// high bits, each row starting on a byte). found is false when the picture has more than
// 256 colours.
struct IndexedPicture {
    bool found = false;
    std::vector<std::array<uint8_t, 3>> palette;
    std::vector<uint8_t> indices;
    int bitDepth = 8;
    size_t stride = 0;  // bytes per row of indices
};

// The indexed form of the picture (alpha ignored), or found false.
IndexedPicture IndexColours(const PixelImage& image);

// Decodes a PNG file (path bytes as characters) to 8-bit RGBA as ReadPng describes;
// null on any failure. Sizes are checked against kMaxPixelImageSide before the picture
// is allocated.
PixelImagePtr DecodePngFile(const Text& path);
// The same from bytes in memory.
PixelImagePtr DecodePngBytes(const void* data, size_t size);

// How a picture is stored.
enum class PngLayout {
    Rgba,     // 8-bit RGBA, alpha kept exactly
    Rgb,      // 8-bit RGB, alpha dropped
    Indexed,  // the IndexedPicture given, alpha dropped
};
// Writes the picture in that layout (indexed: from indexed, which must be found); false
// when the file cannot be written, and a half-written regular file is removed.
bool EncodePngFile(const PixelImage& image, PngLayout layout, const IndexedPicture& indexed,
                   const Text& path);

}  // namespace kelvarn
