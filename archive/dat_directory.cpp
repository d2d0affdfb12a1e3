// The entry header reader and the directory walk over the chain of archive entries.
#include "archive/dat_directory.h"

#include <climits>
#include <cstdint>

namespace kelvarn {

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

std::string TDatDamageException::Describe() const {
    return std::string(kind_ == Kind::PastEnd ? "an entry reaches past the end"
                                              : "an entry reaches beyond 2 GiB") +
           " at offset " + std::to_string(offset_);
}

DatWalk::DatWalk(StreamPtr stream)
    : stream_(std::move(stream)), next_(stream_ ? stream_->Pos() : 0) {}

DatFileEntryPtr DatWalk::Next() {
    if (!stream_) return nullptr;
    if (stream_->Pos() != next_) stream_->Seek(static_cast<int>(next_));
    if (stream_->Eof() != 0) return nullptr;
    // A file stream stands beyond its end (not at Eof) after the data of an entry that
    // reaches past the end; a memory stream is at Eof there and the walk ends.
    if (next_ > stream_->Size() && headerPos_ >= 0)
        throw TDatDamageException(TDatDamageException::Kind::PastEnd, headerPos_);
    if (next_ + kDatHeaderSize > kMaxDatPosition)
        throw TDatDamageException(TDatDamageException::Kind::PastLimit, next_);
    DatFileEntryPtr entry = ReadDatEntryHeader(stream_);
    // A header cut short by the end of the data ends where the data ends.
    const int64_t after = stream_->Pos();
    if (after + entry->FFileSize > kMaxDatPosition) {
        stream_->Seek(static_cast<int>(next_));  // so that the next call raises again
        throw TDatDamageException(TDatDamageException::Kind::PastLimit, next_);
    }
    headerPos_ = static_cast<int>(next_);
    dataPos_ = static_cast<int>(after);
    next_ = after + entry->FFileSize;
    return entry;
}

void WalkDatDirectory(const StreamSource& archive, int type,
                      const std::function<bool(const TDatFileEntry&)>& visit) {
    const int wanted = type & 0xFF;
    StreamPtr stream = OpenInputStream(archive);
    if (!stream) return;
    struct CloseAtEnd {
        StreamPtr& stream;
        ~CloseAtEnd() { stream->Close(); }
    } closer{stream};
    DatWalk walk(stream);
    while (DatFileEntryPtr entry = walk.Next()) {
        if ((wanted == 255 || entry->FType == wanted) && !visit(*entry)) break;
    }
}

std::vector<DatFileEntryPtr> ReadDatDirectory(const StreamSource& archive, int type) {
    std::vector<DatFileEntryPtr> entries;
    WalkDatDirectory(archive, type, [&](const TDatFileEntry& entry) {
        entries.push_back(std::make_shared<TDatFileEntry>(entry));
        return true;
    });
    return entries;
}

}  // namespace kelvarn
