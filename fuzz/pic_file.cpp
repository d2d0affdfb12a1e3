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
    const int width = size >= 6 ? data[4] | data[5] << 8 : 0;
    const int height = size >= 8 ? data[6] | data[7] << 8 : 0;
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
