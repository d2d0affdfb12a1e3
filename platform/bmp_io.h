// BMP files written from pixel images: uncompressed 24-bit colour, for pictures that are
// wanted without the cost of compressing them.
#pragma once

#include "archive/text.h"
#include "platform/index_picture.h"
#include "platform/output_file.h"
#include "platform/pixel_image.h"

namespace kelvarn {

// Writes the picture into the output as a 24-bit BMP (rows bottom-up, each padded to 4
// bytes; alpha is dropped), in blocks of about 1 MiB. False when a write fails (the
// reason in out.Error()); the caller commits the output.
bool WriteBmp(const PixelImage& image, OutputFile& out);
// The same from an index picture, each pixel's colour from its palette; false also when
// its indices do not match its size.
bool WriteBmp(const IndexPicture& picture, OutputFile& out);

// The same into the file as an OutputFile: complete under its name, or not at all. False
// when the file cannot be written in full.
bool WriteBmp(const PixelImage& image, const Text& path);
// The same from an index picture, each pixel's colour from its palette.
bool WriteBmp(const IndexPicture& picture, const Text& path);

}  // namespace kelvarn
