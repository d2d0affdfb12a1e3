// Fuzzes LoadPicFile on arbitrary bytes in a memory stream; pictures above 1 MiB of
// plane bytes are left out so that one input stays fast (the decoders take sizes up to
// kMaxPixelImageSide). Also decodes the bytes as a run-length coded gapped picture.
#include <cstddef>
#include <cstdint>

#include "graphics/picture_files.h"
#include "tools/testkit/archive_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvarn;
    const testkit::Bytes bytes(data, data + size);
    // The header as ReadShort reads it: a byte missing at the end of the file reads as 0,
    // so a 7-byte file has a height of its byte 6.
    auto byteAt = [&](size_t i) { return i < size ? int(data[i]) : 0; };
    const int width = byteAt(4) | byteAt(5) << 8;
    const int height = byteAt(6) | byteAt(7) << 8;
    if (int64_t(width) * height <= (1 << 20)) {
        PixelImagePtr image = LoadPicFile(testkit::StreamOf(bytes), DefaultPalette());
        if (image && (image->Width() != width * 8 || image->Height() != height)) __builtin_trap();
    }
    if (size >= 2) {
        const int w = 1 + data[0] % 40, h = 1 + data[1] % 200;
        PixelImagePtr image = DecodeGappedPlanesRle(testkit::StreamOf(bytes), w, h, GamePalette());
        if (!image || image->Width() != w * 8 || image->Height() != h) __builtin_trap();
    }
    return 0;
}
