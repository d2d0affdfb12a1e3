// Fuzzes ReadPicsStructure on arbitrary bytes, then decodes the image entries of a
// decodable size with the header's plane positions, as 16 and as 4 colours. So that one
// input stays fast, tables are kept to 512 entries and planes to 64 KiB.
#include <cstddef>
#include <cstdint>

#include "graphics/picture_files.h"
#include "tools/testkit/archive_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvarn;
    for (size_t count = 44; count + 1 < 48; count += 2)
        if (size > count + 1 && (data[count] | data[count + 1] << 8) > 512) return 0;
    const testkit::Bytes bytes(data, data + size);
    MemoryStreamPtr stream = testkit::StreamOf(bytes);
    PicsStructurePtr pics = ReadPicsStructure(stream);
    if (!pics || int(pics->Images.size()) != pics->ImageCount ||
        int(pics->Sprites.size()) != pics->SpriteCount)
        __builtin_trap();
    const int32_t base = pics->BluePlaneStart;
    const int32_t planeSize = int32_t(uint32_t(pics->GreenPlaneStart) - uint32_t(base));
    int decoded = 0;
    for (const ImageEntryPtr& entry : pics->Images) {
        if (entry->Name.size() != 8) __builtin_trap();
        if (int64_t(entry->Width) * entry->Height > (1 << 16) || ++decoded > 16) continue;
        PixelImagePtr image = DecodeImageEntry(stream, entry, base, planeSize, DefaultPalette());
        if (image && (image->Width() != entry->Width * 8 || image->Height() != entry->Height))
            __builtin_trap();
        PixelImagePtr cga = DecodeCgaImageEntry(stream, entry, base);
        if (cga && (cga->Width() != entry->Width * 4 || cga->Height() != entry->Height))
            __builtin_trap();
    }
    for (const SpriteEntryPtr& entry : pics->Sprites)
        if (entry->Name.size() != 12) __builtin_trap();
    return 0;
}
