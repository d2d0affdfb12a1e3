// The picture archive reader, its two image decoders, PIC files and run-length coded
// gapped-plane pictures.
#include "graphics/picture_files.h"

#include <algorithm>
#include <climits>

#include "archive/memory_stream.h"
#include "archive/rle_streams.h"
#include "graphics/planar_decoders.h"

namespace kelvarn {

namespace {

// Closes a stream that a reader opened, also when a stream error passes through.
struct CloseWhenDone {
    StreamPtr stream;
    ~CloseWhenDone() {
        if (stream) stream->Close();
    }
};

// Copies count bytes from position of the stream into out (which stays zero where the
// stream holds nothing). The position is held to what Seek takes.
void ReadAt(TStream& stream, int64_t position, uint8_t* out, int count) {
    stream.Seek(int(std::clamp<int64_t>(position, INT_MIN, INT_MAX)));
    stream.ReadBytes(out, count);
}

// A memory stream over the given number of zero bytes, filled by the caller.
MemoryStreamPtr ZeroStream(size_t size) {
    auto stream = std::make_shared<TMemoryStream>(int(size));
    stream->SetSize(int(size));
    return stream;
}

int32_t Times16(int32_t stored) {
    return int32_t(uint32_t(stored) << 4);
}

}  // namespace

ImageEntryPtr ReadImageEntry(const StreamPtr& stream) {
    if (!stream) return nullptr;
    auto entry = std::make_shared<TImageEntry>();
    entry->Width = uint16_t(stream->ReadShort());
    entry->Height = uint16_t(stream->ReadShort());
    entry->Offset = stream->ReadInt();
    entry->Name = stream->ReadString(8);
    return entry;
}

SpriteEntryPtr ReadSpriteEntry(const StreamPtr& stream) {
    if (!stream) return nullptr;
    auto entry = std::make_shared<TSpriteEntry>();
    entry->Width = uint16_t(stream->ReadShort());
    entry->Height = uint16_t(stream->ReadShort());
    entry->Offset = stream->ReadInt();
    entry->MaskOffset = stream->ReadInt();
    entry->HitBox = stream->ReadLong();
    entry->Name = stream->ReadString(12);
    return entry;
}

PicsStructurePtr ReadPicsStructure(const StreamSource& source) {
    CloseWhenDone in{OpenInputStream(source)};
    if (!in.stream) return nullptr;
    TStream& s = *in.stream;
    auto pics = std::make_shared<TPicsStructure>();
    s.ReadShort();
    for (int32_t* field : {&pics->FontStart, &pics->TileStart, &pics->ImageStart,
                           &pics->SpriteStart, &pics->ImageEntriesStart, &pics->SpriteEntriesStart,
                           &pics->BluePlaneStart, &pics->GreenPlaneStart, &pics->RedPlaneStart})
        *field = Times16(s.ReadInt());
    pics->IntensityPlaneStart = Times16(s.ReadShort());
    pics->FontCount = uint16_t(s.ReadShort());
    pics->TileCount = s.ReadShort();
    // Both counts are 16-bit, so the tables hold at most 65535 entries each.
    pics->ImageCount = s.ReadShort();
    pics->SpriteCount = s.ReadShort();
    pics->Images.reserve(size_t(pics->ImageCount));
    for (int i = 0; i < pics->ImageCount; ++i) pics->Images.push_back(ReadImageEntry(in.stream));
    pics->Sprites.reserve(size_t(pics->SpriteCount));
    for (int i = 0; i < pics->SpriteCount; ++i) pics->Sprites.push_back(ReadSpriteEntry(in.stream));
    return pics;
}

PixelImagePtr DecodeImageEntry(const StreamPtr& stream, const ImageEntryPtr& entry, int32_t base,
                               int32_t planeSize, const Palette& palette) {
    if (!stream || !entry || !FitsPlanes(entry->Width, entry->Height, 8)) return nullptr;
    // The four planes gathered one after another, then decoded as packed planes.
    const int n = entry->Width * entry->Height;
    MemoryStreamPtr planes = ZeroStream(size_t(n) * 4);
    for (int k = 0; k < 4; ++k)
        ReadAt(*stream, int64_t(base) + int64_t(k) * planeSize + entry->Offset,
               planes->Data() + size_t(k) * size_t(n), n);
    return DecodePlanes(planes, 0, entry->Width, entry->Height, 0, palette);
}

PixelImagePtr DecodeCgaImageEntry(const StreamPtr& stream, const ImageEntryPtr& entry,
                                  int32_t base) {
    if (!stream || !entry || !FitsPlanes(entry->Width, entry->Height, 4)) return nullptr;
    const int n = entry->Width * entry->Height;
    MemoryStreamPtr pixels = ZeroStream(size_t(n));
    ReadAt(*stream, int64_t(base) + entry->Offset, pixels->Data(), n);
    return DecodeCgaMasked(pixels, 0, entry->Width, entry->Height, 0);
}

PixelImagePtr ReadPicBody(const StreamSource& source, const Palette& palette) {
    CloseWhenDone in{OpenInputStream(source)};
    if (!in.stream) return nullptr;
    const int width = in.stream->ReadShort();
    const int height = in.stream->ReadShort();
    return DecodePlanes(in.stream, 0, width, height, -1, palette);
}

PixelImagePtr LoadPicFile(const StreamSource& source, const Palette& palette) {
    CloseWhenDone in{OpenInputStream(source)};
    if (!in.stream) return nullptr;
    if (in.stream->ReadString(4) != Text(u"PIC\0", 4)) return nullptr;
    return ReadPicBody(in.stream, palette);
}

PixelImagePtr DecodeGappedPlanesRle(const StreamSource& source, int widthBytes, int height,
                                    const Palette& palette) {
    RLEStreamPtr coded = ReadRLEStream(source);
    if (!coded) return nullptr;
    CloseWhenDone in{coded};
    return DecodeGappedPlanes(coded, widthBytes, height, palette);
}

}  // namespace kelvarn
