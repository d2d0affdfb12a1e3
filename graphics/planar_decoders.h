// Decoders of planar picture data into 32-bit RGBA pixel images: 4-plane layouts looked
// up in the palette given, and 2-bit CGA layouts looked up in CgaPalette.
#pragma once

#include <cstdint>

#include "archive/stream.h"
#include "graphics/palette.h"
#include "platform/pixel_image.h"

namespace kelvarn {

// The bits of the options byte that the decoders take (the tool passes it as a number).
enum class PlanarOption : uint8_t {
    Masked = 1,      // a mask is present in the data and is read
    InvertMask = 2,  // opaque where the mask bit is clear
    Opaque = 4,      // every pixel opaque (a present mask is still read)
};
// The options byte of one or two options.
constexpr uint8_t OptionBits(PlanarOption option) {
    return static_cast<uint8_t>(option);
}
constexpr uint8_t operator|(PlanarOption a, PlanarOption b) {
    return OptionBits(a) | OptionBits(b);
}
// Whether the options byte holds the option.
constexpr bool HasOption(uint8_t options, PlanarOption option) {
    return (options & OptionBits(option)) != 0;
}

// The fixed 4-colour table of the 2-bit decoders.
const Palette& CgaPalette();

// Whether planar data of widthBytes x height bytes, pixelsPerByte pixels a byte, makes a
// picture that FitsPixelImage; every byte count of such data then fits in 32 bits.
constexpr bool FitsPlanes(int64_t widthBytes, int64_t height, int pixelsPerByte) {
    return FitsPixelImage(widthBytes * pixelsPerByte, height);
}

// Every decoder returns a new pixel image, or null for a null stream or a size that
// FitsPlanes refuses (checked before anything is allocated). None closes a
// stream passed to it; each leaves it after the last byte read. The 4-plane decoders
// look colour numbers up in the palette they are given (DefaultPalette or GamePalette); a
// number that a shorter palette lacks reads as opaque black (0xFF000000). Reads past the data are
// the stream's: zero bytes on a memory stream, TStreamReadException on a file (not caught).

// Mask plane (when masked) and 4 colour planes, planeSize bytes apart from start
// (-1: the current position); planeSize -1 derives it from the stream size.
PixelImagePtr DecodePlanesStrided(const StreamPtr& stream, uint8_t options, int widthBytes,
                                  int height, int start, int planeSize, const Palette& palette);
// DecodePlanesStrided with the planes packed (planeSize = widthBytes * height).
PixelImagePtr DecodePlanes(const StreamPtr& stream, uint8_t options, int widthBytes, int height,
                           int start, const Palette& palette);
// Per 8-pixel group: mask byte (when masked), then the bit-0..bit-3 bytes.
PixelImagePtr DecodeInterleavedPlanes(const StreamPtr& stream, uint8_t options, int widthBytes,
                                      int height, int start, const Palette& palette);
// Four planes with 192 bytes between them, from the current position; the source (a
// path or a stream) is opened with OpenInputStream and the view or file closed after.
PixelImagePtr DecodeGappedPlanes(const StreamSource& source, int widthBytes, int height,
                                 const Palette& palette);
// Optional mask block, then a block of 2-bit pixels.
PixelImagePtr DecodeCgaMasked(const StreamPtr& stream, uint8_t options, int widthBytes, int height,
                              int start);
// Even rows, 192 bytes, odd rows; 2-bit pixels, (widthBytes * height) / 2 bytes a bank.
// With an odd height the banks do not cover the whole last row: what they leave of it
// is opaque black. The source is opened and closed as for DecodeGappedPlanes.
PixelImagePtr DecodeCgaInterlaced(const StreamSource& source, int widthBytes, int height);

}  // namespace kelvarn
