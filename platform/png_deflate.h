// Palette pictures written as PNG with libdeflate: the chunks made here, the image data
// one zlib stream of unfiltered rows at libdeflate's fastest level, all in one buffer
// (the Linux build's palette pictures, whole-level renders among them).
#pragma once

#include "platform/png_codec.h"

namespace kelvarn {

// A width x height palette picture (width, height > 0, 1 to 256 colours) as the bytes of a
// PNG of indexed colour: IHDR, PLTE, one IDAT, IEND. The rows are deflated straight into
// the returned buffer, which is made once at the size deflate may need and then cut to the
// PNG's size. Empty on any error.
PngBuffer DeflatedPalettePng(int width, int height, const PngPalettePicture& picture);

}  // namespace kelvarn
