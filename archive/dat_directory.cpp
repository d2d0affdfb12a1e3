// The entry header reader and the directory walk over the chain of archive entries.
#include "archive/dat_directory.h"

#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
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
namespace {

// Over the 31 name bytes at p: a bit per byte that is 0 (in zeros) and per byte from
// 0x80 up (in high), bit i for byte i; from two overlapping 16-byte loads where SSE2 is
// there, else from four 8-byte words.
__attribute__((always_inline)) inline void ScanName(const uint8_t* p, uint32_t& zeros,
                                                    uint32_t& high) {
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 15));
    const __m128i zero = _mm_setzero_si128();
    zeros = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, zero))) |
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, zero))) << 15;
    high = static_cast<uint32_t>(_mm_movemask_epi8(a)) | static_cast<uint32_t>(_mm_movemask_epi8(b))
                                                             << 15;
#else
    // Bit 7 of each of the 8 bytes of x (nothing else set) gathered into bit i for byte i.
    auto gather = [](uint64_t x) {
        return static_cast<uint32_t>(((x >> 7) * 0x0102040810204080ull) >> 56);
    };
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kTop = 0x8080808080808080ull;
    zeros = high = 0;
    for (int at : {0, 8, 16, 23}) {
        uint64_t w;
        std::memcpy(&w, p + at, 8);
        if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
        zeros |= gather(~(((w & kLow7) + kLow7) | w) & kTop) << at;
        high |= gather(w & kTop) << at;
    }
#endif
}

// The header from the first got bytes of b (the rest 0; b holds kDatHeaderSize bytes).
__attribute__((always_inline)) inline void ParseDatHeader(const uint8_t* b, int got,
                                                          DatHeader& header) {
    header.type = static_cast<uint16_t>(b[0] | b[1] << 8);
    header.storedSize = static_cast<uint16_t>(b[2] | b[3] << 8);
    header.expandedSize = static_cast<uint16_t>(b[35] | b[36] << 8);
    header.nameLength = 0;
    header.asciiName = true;
    if (got >= 35) {
        uint32_t zeros, high;
        ScanName(b + 4, zeros, high);
        const int length = zeros ? std::countr_zero(zeros) : 31;
        header.nameLength = static_cast<uint8_t>(length);
        header.asciiName = (high & ((1u << length) - 1)) == 0;
        std::memcpy(header.name, b + 4, 31);
    }
}

}  // namespace

void ReadDatHeader(TStream& stream, DatHeader& header) {
    uint8_t b[kDatHeaderSize] = {};
    int got = 0;
    while (got < kDatHeaderSize && stream.Eof() == 0) {
        const int n = stream.Read(b + got, kDatHeaderSize - got);
        if (n <= 0) throw TStreamReadException();
        got += n;
    }
    ParseDatHeader(b, got, header);
}

DatHeaderWalk::DatHeaderWalk(TStream& stream)
    : stream_(stream), pos_(stream.Pos()), size_(stream.Size()) {}

void DatHeaderWalk::Next(DatHeader& header) {
    Step(header);
}

// Inlined into DatWalk::Next, which runs once per entry.
__attribute__((always_inline)) inline void DatHeaderWalk::Step(DatHeader& header) {
    // ReadDatHeader reads up to the end of the stream; beyond it nothing can be read.
    if (pos_ > size_) throw TStreamReadException();
    const int want = static_cast<int>(std::min<int64_t>(kDatHeaderSize, size_ - pos_));
    if (pos_ < blockStart_ || pos_ + want > blockStart_ + blockLength_) {
        constexpr int kBlock = 64 * 1024;
        if (block_.empty()) block_.resize(kBlock);
        stream_.Seek(static_cast<int>(pos_));
        blockStart_ = pos_;
        blockLength_ = std::max(0, stream_.Read(block_.data(), kBlock));
        if (blockLength_ < want) throw TStreamReadException();
    }
    const uint8_t* const at = block_.data() + (pos_ - blockStart_);
    if (want == kDatHeaderSize) {
        ParseDatHeader(at, want, header);
    } else {
        uint8_t b[kDatHeaderSize] = {};
        std::memcpy(b, at, static_cast<size_t>(want));
        ParseDatHeader(b, want, header);
    }
    // SkipDatEntryData: within the stream every stream's Seek lands where it is asked to;
    // beyond its end the stream's own Seek says where it stands (a memory stream stops at
    // its end, a file stream goes there). Positions are 32-bit.
    const int64_t next = pos_ + want + header.storedSize;
    pos_ = next <= size_ ? next : stream_.Seek(static_cast<int>(std::min<int64_t>(next, INT_MAX)));
}

DatFileEntryPtr DatEntryOf(const DatHeader& header) {
    auto entry = std::make_shared<TDatFileEntry>();
    entry->FType = header.type;
    entry->FFileSize = header.storedSize;
    entry->FFileName.assign(header.name, header.name + header.nameLength);
    entry->FDecompressedSize = header.expandedSize;
    return entry;
}

DatFileEntryPtr ReadDatEntryHeader(const StreamPtr& stream) {
    if (!stream) return nullptr;
    DatHeader header;
    ReadDatHeader(*stream, header);
    return DatEntryOf(header);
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

DatWalk::DatWalk(StreamPtr stream) : stream_(std::move(stream)) {
    if (stream_) walk_ = std::make_unique<DatHeaderWalk>(*stream_);
}

const DatHeader* DatWalk::Next() {
    if (!walk_) return nullptr;
    if (brokenAt_ >= 0) throw TDatDamageException(TDatDamageException::Kind::PastLimit, brokenAt_);
    if (!walk_->More()) return nullptr;
    const int64_t at = walk_->Pos(), size = walk_->Size();
    // A file stream stands beyond its end after the data of an entry that reaches past the
    // end; a memory stream stops at its end and the walk ends.
    if (at > size && headerPos_ >= 0)
        throw TDatDamageException(TDatDamageException::Kind::PastEnd, headerPos_,
                                  Text(header_.name, header_.name + header_.nameLength));
    if (at + kDatHeaderSize > kMaxDatPosition)
        throw TDatDamageException(TDatDamageException::Kind::PastLimit, at);
    walk_->Step(header_);
    // A header cut short by the end of the data ends where the data ends.
    const int64_t after = at + std::min<int64_t>(kDatHeaderSize, size - at);
    if (after + header_.storedSize > kMaxDatPosition) {
        brokenAt_ = at;  // the next call raises again
        throw TDatDamageException(TDatDamageException::Kind::PastLimit, at);
    }
    headerPos_ = static_cast<int>(at);
    dataPos_ = static_cast<int>(after);
    return &header_;
}

DatFileEntryPtr DatWalk::NextEntry() {
    const DatHeader* header = Next();
    return header ? DatEntryOf(*header) : nullptr;
}

std::vector<DatFileEntryPtr> ReadDatDirectory(const StreamSource& archive, int type) {
    return ReadDatDirectory(archive, type, SIZE_MAX);
}

std::vector<DatFileEntryPtr> ReadDatDirectory(const StreamSource& archive, int type, size_t most) {
    std::vector<DatFileEntryPtr> entries;
    if (most == 0) return entries;
    WalkDatDirectory(archive, type, [&](const DatHeader& header) {
        entries.push_back(DatEntryOf(header));
        return entries.size() < most;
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
