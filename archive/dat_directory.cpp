// The entry header reader and the directory walk over the chain of archive entries.
#include "archive/dat_directory.h"

#include <climits>
#include <cstdint>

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

// Header: 0 u16 type, 2 u16 stored size, 4 name (31 bytes), 35 u16 expanded size. A
// header cut short by the end reads its missing numbers as 0 and its name as empty.
DatFileEntryPtr ReadDatEntryHeader(const StreamPtr& stream) {
    if (!stream) return nullptr;
    auto entry = std::make_shared<TDatFileEntry>();
    entry->FType = static_cast<uint16_t>(stream->ReadShort());
    entry->FFileSize = static_cast<uint16_t>(stream->ReadShort());
    entry->FFileName = ReadFixedString(stream, 31);
    entry->FDecompressedSize = static_cast<uint16_t>(stream->ReadShort());
    return entry;
}

int SkipDatEntryData(const StreamPtr& stream, const TDatFileEntry& entry) {
    if (!stream) return -1;
    // Positions are 32-bit; a file near 2 GiB must not overflow the sum.
    int64_t target = int64_t(stream->Pos()) + entry.FFileSize;
    return stream->Seek(target > INT_MAX ? INT_MAX : static_cast<int>(target));
}

std::vector<DatFileEntryPtr> ReadDatDirectory(const StreamSource& archive, int type) {
    const int wanted = type & 0xFF;
    std::vector<DatFileEntryPtr> entries;
    StreamPtr stream = OpenInputStream(archive);
    if (!stream) return entries;
    while (stream->Eof() == 0) {
        DatFileEntryPtr entry = ReadDatEntryHeader(stream);
        if (wanted == 255 || entry->FType == wanted) entries.push_back(entry);
        SkipDatEntryData(stream, *entry);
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
