// The sprite decoder. Entry layout: 0 flag byte (255 expected), then the records. A
// record: 0 u16 length L (bytes from offset 2 to the next record), 2 ignored byte,
// 3 height, 4 width, 5 ignored byte, 6 s16 offset x, 8 s16 offset y, 10 and 12 ignored
// words, 14 flags of the first plane record, 15 its data (height rows of width / 8
// rounded up bytes), then flag byte + data for each further plane record, up to a
// flag byte 0.
#include "graphics/sprite.h"

#include <algorithm>
#include <vector>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"
#include "archive/text_format.h"
#include "graphics/palette.h"

namespace kelvarn {

namespace {

constexpr uint8_t kExpectedFlag = 255;

// Moves the stream to record index (counted from 0; a negative index is the first).
// False when a skip reaches the end of the stream.
bool SkipRecords(TStream& stream, int index) {
    for (int i = 0; i < index; ++i) {
        int length = stream.ReadShort();
        stream.Seek(stream.Pos() + length);
        if (stream.Eof()) return false;
    }
    return true;
}

// The record's size and offsets, and its planes and mask as len bytes each.
struct SpriteRecord {
    int width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    int bytesPerRow = 0;
    std::vector<uint8_t> plane[4];
    std::vector<uint8_t> mask;
};

// Reads the header and plane records of the record at the stream's position. False
// (nothing more read) when the width or height is 0, as such an image would be empty.
bool ReadRecord(TStream& stream, SpriteRecord& record) {
    stream.ReadShort();  // the length, used only for skipping
    stream.ReadByte();
    record.height = stream.ReadByte();
    record.width = stream.ReadByte();
    stream.ReadByte();
    record.offsetX = SignExtend16(uint16_t(stream.ReadShort()));
    record.offsetY = SignExtend16(uint16_t(stream.ReadShort()));
    stream.ReadShort();
    stream.ReadShort();
    int flags = stream.ReadByte();
    if (record.width == 0 || record.height == 0) return false;

    record.bytesPerRow = record.width / 8 + (record.width % 8 != 0 ? 1 : 0);
    const int len = record.height * record.bytesPerRow;  // at most 255 * 32
    for (auto& plane : record.plane) plane.assign(size_t(len), 0);
    record.mask.assign(size_t(len), 0);
    std::vector<uint8_t> data(static_cast<size_t>(len));
    // The first plane record is also the mask. Every record takes len + 1 bytes and a
    // flag byte read at the end of the stream is 0, so the list always ends.
    for (int index = 0;; ++index) {
        std::fill(data.begin(), data.end(), 0);
        stream.ReadBytes(data.data(), len);
        if (index == 0) record.mask = data;
        // Flag value 1 selects plane 0, 2 plane 1, 4 plane 2, 8 plane 3.
        for (int k = 0; k < 4; ++k)
            if (flags & (1 << k))
                for (int i = 0; i < len; ++i) record.plane[k][size_t(i)] ^= data[size_t(i)];
        flags = stream.ReadByte();
        if (flags == 0) break;
    }
    return true;
}

// The record's pixels: plane 0 gives bit 3 of the colour number, plane 3 bit 0, looked
// up in GamePalette; a set mask bit makes the pixel transparent.
PixelImagePtr ComposeSprite(const SpriteRecord& record) {
    PixelImagePtr image = CreatePixelImage(record.width, record.height);
    const Palette& palette = GamePalette();
    for (int y = 0; y < record.height; ++y)
        for (int c = 0; c < record.bytesPerRow; ++c) {
            const size_t at = size_t(y) * size_t(record.bytesPerRow) + size_t(c);
            const unsigned p0 = record.plane[0][at], p1 = record.plane[1][at],
                           p2 = record.plane[2][at], p3 = record.plane[3][at],
                           mask = record.mask[at];
            // Bits 7, 6, ... are pixels 8c, 8c + 1, ...; those at or beyond the width
            // are not pixels.
            for (int x = 8 * c, bit = 7; x < record.width && bit >= 0; ++x, --bit) {
                unsigned colour = ((p3 >> bit) & 1) | ((p2 >> bit) & 1) << 1 |
                                  ((p1 >> bit) & 1) << 2 | ((p0 >> bit) & 1) << 3;
                uint32_t value = palette[colour];
                if ((mask >> bit) & 1) value &= 0x00FFFFFF;
                image->WritePixel(x, y, value);
            }
        }
    return image;
}

}  // namespace

DecodedSprite DecodeSprite(const StreamSource& archive, const Text& name, int index,
                           MessageSink& warnings) {
    return DecodeSprite(ArchiveEntrySource(archive), name, index, warnings);
}

DecodedSprite DecodeSprite(const DatEntrySource& entries, const Text& name, int index,
                           MessageSink& warnings) {
    DecodedSprite result;
    MemoryStreamPtr stream = entries.Open(name, TypeCode(DatType::Sprite));
    if (!stream) return result;
    if (stream->ReadByte() != kExpectedFlag)
        warnings.Show(T("WARNING: wrong flag in sprite file"), true);
    SpriteRecord record;
    bool decoded = SkipRecords(*stream, index) && ReadRecord(*stream, record);
    stream->Close();
    if (!decoded) return result;
    result.pixels = ComposeSprite(record);
    result.offsetX = record.offsetX;
    result.offsetY = record.offsetY;
    return result;
}

ImagePtr LoadSprite(const StreamSource& archive, const Text& name, int index, uint32_t imageFlags,
                    MessageSink& warnings) {
    return LoadSprite(ArchiveEntrySource(archive), name, index, imageFlags, warnings);
}

ImagePtr LoadSprite(const DatEntrySource& entries, const Text& name, int index, uint32_t imageFlags,
                    MessageSink& warnings) {
    DecodedSprite sprite = DecodeSprite(entries, name, index, warnings);
    ImagePtr image = CreateImage(sprite.pixels, sprite.pixels ? sprite.pixels->Width() : 0,
                                 sprite.pixels ? sprite.pixels->Height() : 0, 0, 1, imageFlags);
    if (image) image->SetHandle(-sprite.offsetX, -sprite.offsetY);
    return image;
}

}  // namespace kelvarn
