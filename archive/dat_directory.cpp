// The entry header reader and the directory walk over the chain of archive entries.
#include "archive/dat_directory.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace kelvarn {

const char* DatTypeName(int type) {
    switch (type) {
        case TypeCode(DatType::MapInfo):
            return "map info";
        case TypeCode(DatType::BackgroundPlane):
            return "background plane";
        case TypeCode(DatType::ForegroundPlane):
            return "foreground plane";
        case TypeCode(DatType::BackgroundTiles):
            return "background tiles";
        case TypeCode(DatType::ForegroundTiles):
            return "foreground tiles";
        case TypeCode(DatType::BonusTiles):
            return "bonus tiles";
        case TypeCode(DatType::SpriteNames):
            return "sprite names";
        case TypeCode(DatType::Actors):
            return "actor list";
        case TypeCode(DatType::Sprite):
            return "sprite";
        default:
            return "unknown";
    }
}

// Header: 0 u16 type, 2 u16 stored size, 4 name (31 bytes), 35 u16 expanded size. Read as
// the three 16-bit numbers and the fixed-length name would be one after the other: what
// the stream does not hold reads as 0, and a name not held whole as empty.
void ReadDatHeader(TStream& stream, DatHeader& header) {
    uint8_t b[kDatHeaderSize] = {};
    int got = 0;
    while (got < kDatHeaderSize && stream.Eof() == 0) {
        const int n = stream.Read(b + got, kDatHeaderSize - got);
        if (n <= 0) throw TStreamReadException();
        got += n;
    }
    header.type = static_cast<uint16_t>(b[0] | b[1] << 8);
    header.storedSize = static_cast<uint16_t>(b[2] | b[3] << 8);
    header.expandedSize = static_cast<uint16_t>(b[35] | b[36] << 8);
    header.nameLength = 0;
    if (got >= 35) {
        while (header.nameLength < 31 && b[4 + header.nameLength] != 0) ++header.nameLength;
        std::memcpy(header.name, b + 4, header.nameLength);
    }
}

namespace {

DatFileEntryPtr EntryOf(const DatHeader& header) {
    auto entry = std::make_shared<TDatFileEntry>();
    entry->FType = header.type;
    entry->FFileSize = header.storedSize;
    entry->FFileName.assign(header.name, header.name + header.nameLength);
    entry->FDecompressedSize = header.expandedSize;
    return entry;
}

}  // namespace

DatFileEntryPtr ReadDatEntryHeader(const StreamPtr& stream) {
    if (!stream) return nullptr;
    DatHeader header;
    ReadDatHeader(*stream, header);
    return EntryOf(header);
}

int SkipDatEntryData(TStream& stream, int storedSize) {
    // Positions are 32-bit; a file near 2 GiB must not overflow the sum.
    int64_t target = int64_t(stream.Pos()) + storedSize;
    return stream.Seek(target > INT_MAX ? INT_MAX : static_cast<int>(target));
}

int SkipDatEntryData(const StreamPtr& stream, const TDatFileEntry& entry) {
    return stream ? SkipDatEntryData(*stream, entry.FFileSize) : -1;
}

std::vector<DatFileEntryPtr> ReadDatDirectory(const StreamSource& archive, int type) {
    const int wanted = type & 0xFF;
    std::vector<DatFileEntryPtr> entries;
    StreamPtr stream = OpenInputStream(archive);
    if (!stream) return entries;
    DatHeader header;
    while (stream->Eof() == 0) {
        ReadDatHeader(*stream, header);
        if (wanted == 255 || header.type == wanted) entries.push_back(EntryOf(header));
        SkipDatEntryData(*stream, header.storedSize);
    }
    stream->Close();
    return entries;
}

std::optional<int> FindEntryPastEnd(const StreamSource& archive) {
    StreamPtr stream = OpenInputStream(archive);
    if (!stream) return std::nullopt;
    std::optional<int> offset;
    while (!offset && stream->Eof() == 0) {
        const int start = stream->Pos();
        DatFileEntryPtr entry = ReadDatEntryHeader(stream);
        if (SkipDatEntryData(stream, *entry) > stream->Size()) offset = start;
    }
    stream->Close();
    return offset;
}

}  // namespace kelvarn
