// Encoders that write a pixel image back into planar data: four whole planes one after
// another, or the planes interleaved per 8-pixel group with an optional mask byte.
#pragma once

#include <cstdint>

#include "archive/message_sink.h"
#include "archive/stream.h"
#include "graphics/palette.h"
#include "platform/pixel_image.h"

namespace kelvarn {

// Both encoders match every pixel's red, green and blue to the nearest entry of
// the palette given and store bits 0 to 3 of that colour number, bit k in plane k; within
// a plane byte pixel 8j is bit 7. The files have no header. The target is a path
// (created or truncated) or a stream (written from its position, left open). Failures
// are shown through the messages sink and the call returns normally; both
// always return 0.

// Writes plane 0 (width / 8 * height bytes, rows from the top), then planes 1, 2, 3:
// what DecodePlanes reads with options 0. A null image writes nothing; a width that is
// not a multiple of 8 shows "ERROR: /8". The target is opened only after every pixel
// is matched; when it cannot be opened, "ERROR: writing output" is shown.
int EncodePlanes(const PixelImagePtr& image, const StreamSource& target, const Palette& palette,
                 MessageSink& messages);

// Writes, per row from the top and byte column from the left, a mask byte (only when
// options is not 0) and the plane 0..3 bytes of that group: what
// DecodeInterleavedPlanes reads with options 0, 1 or 3. A mask bit is 1 where the
// pixel's alpha is 0x80 or more, inverted when options holds PlanarOption::InvertMask. A null
// image or a width that is not a multiple of 8 writes nothing and shows nothing; a
// target that cannot be opened shows "ERROR: writing output".
int EncodeInterleavedPlanes(const PixelImagePtr& image, uint8_t options, const StreamSource& target,
                            const Palette& palette, MessageSink& messages);

}  // namespace kelvarn
