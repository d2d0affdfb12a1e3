// Fuzzes the sprite decoder on an archive built around an arbitrary entry. Header: byte
// 0 the record index (signed), byte 1 the storage: bit 0 clear, the rest is the sprite
// entry stored plain; bit 0 set, the rest is packed LZW data whose expanded size is
// byte 2 * 64 (0: the entry is treated as stored plain).
#include "graphics/sprite.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/message_box.h"
#include "tools/testkit/archive_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvarn;
    SilentMessageBox quiet;  // the decoders' warnings are of no interest here
    if (size < 4 || size - 3 > 65535) return 0;
    const int index = int8_t(data[0]);
    const testkit::Bytes body(data + 3, data + size);

    testkit::ArchiveWriter archive;
    archive.Add(63, "SPRITE", {0xFF, 0x01});
    if (data[1] & 1) {
        // Packed bytes as they are, so that the expansion is fuzzed with the decoder.
        archive.AddRaw(
            testkit::EntryHeader(64, uint16_t(body.size()), "SPRITE", uint16_t(data[2] * 64)));
        archive.AddRaw(body);
    } else {
        archive.Add(64, "SPRITE", body);
    }

    DecodedSprite sprite = DecodeSprite(archive.ToStream(), T("SPRITE"), index, quiet);
    ImagePtr image = LoadSprite(archive.ToStream(), T("sprite"), index, IMAGE_FILTERED, quiet);
    if (bool(sprite.pixels) != bool(image)) std::abort();
    if (sprite.pixels) {
        const int w = sprite.pixels->Width(), h = sprite.pixels->Height();
        if (w < 1 || w > 255 || h < 1 || h > 255) std::abort();
        if (image->HandleX() != -sprite.offsetX || image->HandleY() != -sprite.offsetY)
            std::abort();
    }
    return 0;
}
