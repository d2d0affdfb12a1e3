// The PNG codec behind png_io.h: one implementation per build, picked by CMake
// (png_codec_libpng.cpp over libpng on Linux, png_codec_wic.cpp over Windows Imaging
// Component on Windows, png_codec_stb.cpp over the stb headers for the web).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/pixel_image.h"
#include "platform/png_io.h"

namespace kelvarn {

// A picture of at most 256 colours: its palette of RGB values and its rows of indices,
// packed to bitDepth bits per pixel (1, 2, 4 or 8), leftmost pixel in the high bits,
// each row starting on a byte, lead bytes after the start of its stride.
struct PngPalettePicture {
    std::vector<std::array<uint8_t, 3>> palette;
    std::vector<uint8_t, UninitialisedAllocator<uint8_t>> indices;
    int bitDepth = 8;
    size_t stride = 0;  // bytes per row, the lead included
    size_t lead = 0;    // bytes 0 before each row's indices (PNG's filter type None)
};

// The palette picture as RGBA pixels, alpha 255 (its packed indices looked up; an index
// beyond the palette as entry 0); null for a size FitsPixelImage refuses (the same for
// every codec: png_palette_rows.cpp).
PixelImagePtr ExpandPalettePicture(int width, int height, const PngPalettePicture& picture);

// The lead that the codec takes before each packed row of a palette picture: 1 where the
// rows go into the PNG's image data as they stand, each after its filter byte; else 0.
size_t PngCodecRowLead();

// The picture of the PNG in an open file of fileSize bytes, as 8-bit RGBA (palettes and
// grey expanded, tRNS as alpha, 16-bit samples rounded to 8 bits, colour values as
// stored). The size is checked with FitsPixelImage before anything is allocated. Null when the file
// is damaged in any way; the file stays open.
PixelImagePtr DecodePng(FILE* file, size_t fileSize);
// The same from PNG bytes in memory (size > 0).
PixelImagePtr DecodePngMemory(const void* data, size_t size);

// Whether EncodePng writes palette pictures; when it does not, callers pass none.
bool PngCodecWritesPalettes();

// Writes the picture into an open file: PngFormat::Rgba as 8-bit RGBA, PngFormat::Opaque
// as 8-bit RGB. False on any error; the file stays open.
bool EncodePng(FILE* file, const PixelImage& image, PngFormat format);
// A width x height palette picture as the bytes of a PNG of indexed colour. Empty on any
// error (and always when PngCodecWritesPalettes is false).
PngBuffer EncodePalettePng(int width, int height, const PngPalettePicture& picture);

}  // namespace kelvarn
