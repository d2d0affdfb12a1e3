// Fuzzes DecodeTileSet on arbitrary entry bytes, and the other planar decoders on the
// same bytes. Header: bytes 0-1 the tile count, 2 the options, 3-4 a width in bytes and
// a height, 5-6 a start and 7-8 a plane size for the strided decoder; the rest is data.
#include "graphics/tile_set.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "graphics/palette.h"
#include "graphics/planar_decoders.h"
#include "platform/message_box.h"
#include "tools/testkit/archive_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvarn;
    SilentMessageBox quiet;  // the decoders' warnings are of no interest here
    if (size < 9) return 0;
    // Counts with the top bit set are far beyond any atlas and end at once; the others
    // stay small enough to keep every run short.
    const unsigned raw = data[0] | data[1] << 8;
    const uint16_t count = uint16_t(raw & 0x8000 ? raw : raw % 101);
    const uint8_t options = data[2];
    const int widthBytes = data[3] % 65, height = data[4] % 65;
    const int start = int(int8_t(data[5])) * 3, planeSize = int(int8_t(data[6] ^ data[7])) * 5;
    const testkit::Bytes body(data + 9, data + size);

    PixelImagePtr atlas = DecodeTileSet(testkit::StreamOf(body), count, options, quiet);
    if (atlas && (atlas->Width() != 320 || atlas->Height() != count / 20 * 16)) std::abort();

    DecodePlanesStrided(testkit::StreamOf(body), options, widthBytes, height, start, planeSize,
                        GamePalette());
    DecodeInterleavedPlanes(testkit::StreamOf(body), options, widthBytes, height, start,
                            GamePalette());
    DecodeGappedPlanes(testkit::StreamOf(body), widthBytes, height, DefaultPalette());
    DecodeCgaMasked(testkit::StreamOf(body), options, widthBytes, height, start);
    DecodeCgaInterlaced(testkit::StreamOf(body), widthBytes, height);
    return 0;
}
