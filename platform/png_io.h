// PNG files: any PNG read as an RGBA pixel image; pixel images written
// as 8-bit RGBA, or as indexed colour when the picture allows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/text.h"
#include "platform/index_picture.h"
#include "platform/pixel_image.h"

namespace kelvarn {

// The picture of a PNG file (path bytes as characters), converted to 8-bit RGBA:
// palettes and grey expanded, tRNS as alpha, 16-bit samples rounded to 8 bits, colour
// values as stored (gamma and colour-profile chunks are not applied). Null when the
// file is missing, not a regular file, damaged in any way, or wider or higher than
// kMaxPixelImageSide.
PixelImagePtr ReadPng(const Text& path);
// The same from PNG bytes in memory (not kept after the call). Null as above.
PixelImagePtr ReadPngMemory(const void* data, size_t size);

// The picture size that a PNG's header gives: the IHDR chunk, which every PNG holds first,
// right after its signature. Read from the first 24 bytes, before anything is decoded, the
// same for every codec; nullopt when the bytes do not begin as a PNG does.
struct PngSize {
    uint32_t width = 0, height = 0;
};
std::optional<PngSize> PngHeaderSize(const void* data, size_t size);

// Bytes of a PNG as it is made: room set aside and left unwritten costs no memory.
using PngBuffer = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

enum class PngFormat {
    Rgba,    // 8-bit RGBA, alpha kept exactly (transparent pixels keep their RGB)
    Opaque,  // indexed colour when the picture has at most 256 colours, else RGB;
             // alpha is dropped
};

// The picture as PNG bytes; empty for a picture without pixels.
std::vector<uint8_t> EncodePng(const PixelImage& image, PngFormat format = PngFormat::Rgba);
// Writes the picture as an OutputFile (complete or not at all); false when the file
// cannot be written.
bool WritePng(const PixelImage& image, const Text& path, PngFormat format = PngFormat::Rgba);
// Writes the index picture as PngFormat::Opaque writes its RGB pixels, straight from its
// indices: indexed colour of the colours that occur, in the order of their first pixels,
// packed to the fewest bits they allow (RGB where the codec writes no palettes;
// png_palette_rows.h). The picture is taken over: left empty, its memory given back before
// the PNG is made. False when the file cannot be written or the picture is empty.
bool WriteIndexPng(IndexPicture&& picture, const Text& path);
// The same as PNG bytes; empty when the picture is empty or cannot be encoded.
std::vector<uint8_t> EncodeIndexPng(IndexPicture&& picture);

}  // namespace kelvarn
