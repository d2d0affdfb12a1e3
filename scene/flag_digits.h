// The flag digits: the picture of the 16 hex digits that the flag overlay draws.
#pragma once

#include <cstdint>

#include "archive/text.h"
#include "platform/image.h"

namespace kelvarn {

// The flag digit image from a PNG file: 16 cells of 8 x 8 read row by row from the top
// left, with imageFlags; absent when the file is missing or too small.
ImagePtr LoadFlagDigits(const Text& path, uint32_t imageFlags);

}  // namespace kelvarn
