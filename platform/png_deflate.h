// Palette pictures written as PNG with libdeflate: the chunks written here, the image
// data one zlib stream of unfiltered rows at libdeflate's fastest level (the Linux
// build's whole-level renders).
#pragma once

#include <cstdio>

#include "platform/png_codec.h"

namespace kelvarn {

// Writes a width x height palette picture (width, height > 0, 1 to 256 colours) into an
// open file as a PNG of indexed colour: IHDR, PLTE, one IDAT, IEND. False on any error;
// the file stays open.
bool WriteDeflatedPalettePng(FILE* file, int width, int height, const PngPalettePicture& picture);

}  // namespace kelvarn
