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

std::string TDatDamageException::Describe() const {
    return std::string(kind_ == Kind::PastEnd ? "an entry reaches past the end"
                                              : "an entry reaches beyond 2 GiB") +
           " at offset " + std::to_string(offset_);
}

DatWalk::DatWalk(StreamPtr stream)
    : stream_(std::move(stream)), next_(stream_ ? stream_->Pos() : 0) {}

const DatHeader* DatWalk::Next() {
    if (!stream_) return nullptr;
    if (stream_->Pos() != next_) stream_->Seek(static_cast<int>(next_));
    if (stream_->Eof() != 0) return nullptr;
    // A file stream stands beyond its end (not at Eof) after the data of an entry that
    // reaches past the end; a memory stream is at Eof there and the walk ends.
    if (next_ > stream_->Size() && headerPos_ >= 0)
        throw TDatDamageException(TDatDamageException::Kind::PastEnd, headerPos_,
                                  Text(header_.name, header_.name + header_.nameLength));
    if (next_ + kDatHeaderSize > kMaxDatPosition)
        throw TDatDamageException(TDatDamageException::Kind::PastLimit, next_);
    ReadDatHeader(*stream_, header_);
    // A header cut short by the end of the data ends where the data ends.
    const int64_t after = stream_->Pos();
    if (after + header_.storedSize > kMaxDatPosition) {
        stream_->Seek(static_cast<int>(next_));  // so that the next call raises again
        throw TDatDamageException(TDatDamageException::Kind::PastLimit, next_);
    }
    headerPos_ = static_cast<int>(next_);
    dataPos_ = static_cast<int>(after);
    next_ = after + header_.storedSize;
    return &header_;
}

DatFileEntryPtr DatWalk::NextEntry() {
    const DatHeader* header = Next();
    return header ? EntryOf(*header) : nullptr;
}

void WalkDatDirectory(const StreamSource& archive, int type,
                      const std::function<bool(const DatHeader&)>& visit) {
    const int wanted = type & 0xFF;
    StreamPtr stream = OpenInputStream(archive);
    if (!stream) return;
    struct CloseAtEnd {
        StreamPtr& stream;
        ~CloseAtEnd() { stream->Close(); }
    } closer{stream};
    DatWalk walk(stream);
    while (const DatHeader* header = walk.Next()) {
        if ((wanted == 255 || header->type == wanted) && !visit(*header)) break;
    }
}

std::vector<DatFileEntryPtr> ReadDatDirectory(const StreamSource& archive, int type) {
    std::vector<DatFileEntryPtr> entries;
    WalkDatDirectory(archive, type, [&](const DatHeader& header) {
        entries.push_back(EntryOf(header));
        return true;
    });
    return entries;
}

std::optional<int> FindEntryPastEnd(const StreamSource& archive) {
    try {
        WalkDatDirectory(archive, 255, [](const DatHeader&) { return true; });
    } catch (const TDatDamageException& e) {
        if (e.GetKind() == TDatDamageException::Kind::PastEnd) return static_cast<int>(e.Offset());
    } catch (const TStreamException&) {
    }
    return std::nullopt;
}

}  // namespace kelvarn
