// The DAT archive directory: entry headers and the walk over the chain of entries.
//
// Entry layout (little-endian): 0 u16 type, 2 u16 stored size, 4 name (31 bytes, ends
// at the first zero), 35 u16 expanded size (0: stored plain), 37 the stored bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/object.h"
#include "archive/stream.h"

namespace kelvarn {

// Entry types that the system reads. An archive's types are any 16-bit numbers; these
// are the ones the loaders ask for.
enum class DatType : uint16_t {
    MapInfo = 0,
    BackgroundPlane = 1,
    ForegroundPlane = 2,
    BackgroundTiles = 3,
    ForegroundTiles = 4,
    BonusTiles = 5,
    SpriteNames = 6,
    Actors = 7,
    Sprite = 64,
};
// The number of an entry type, as headers store it and lookups take it.
constexpr uint16_t TypeCode(DatType type) {
    return static_cast<uint16_t>(type);
}

// What an entry of the type holds, in a few words ("map info", "sprite", ...); "unknown"
// for the types that no reader of the system reads.
const char* DatTypeName(int type);

constexpr int kDatHeaderSize = 37;

class TDatFileEntry : public TObject {
public:
    uint16_t FType = 0;
    uint16_t FFileSize = 0;
    Text FFileName;
    uint16_t FDecompressedSize = 0;
};
using DatFileEntryPtr = std::shared_ptr<TDatFileEntry>;

// One entry header as it stands in the archive, in storage of its own: the numbers, and
// the name's bytes up to its first zero. Reading one allocates nothing.
struct DatHeader {
    uint16_t type = 0;
    uint16_t storedSize = 0;
    uint16_t expandedSize = 0;
    uint8_t nameLength = 0;  // bytes of the name, 0 to 31
    bool asciiName = true;   // no byte of the name is 0x80 or above
    uint8_t name[31] = {};   // the name, then the header's bytes behind its end
};

// Reads one header at the stream's position with one read of its 37 bytes and leaves the
// stream at the entry's first data byte. A header cut short by the end of the stream
// reads its missing numbers as 0, and its name as empty unless all 31 name bytes are
// there; a position beyond the end raises TStreamReadException.
void ReadDatHeader(TStream& stream, DatHeader& header);

// The same as a new entry record. Null only for a null stream.
DatFileEntryPtr ReadDatEntryHeader(const StreamPtr& stream);

// The walk of ReadDatHeader and SkipDatEntryData from header to header, with the same
// headers, positions and errors, reading the stream in blocks of 64 KiB rather than once
// per header; the stream is left at the position after the last entry's data.
class DatHeaderWalk {
public:
    // From the stream's position; the stream must outlive the walk.
    explicit DatHeaderWalk(TStream& stream);
    // Whether the position is not the end of the stream (Eof() == 0).
    bool More() const { return pos_ != size_; }
    // The position of the next header, and the stream's size.
    int64_t Pos() const { return pos_; }
    int64_t Size() const { return size_; }
    // ReadDatHeader at the position, then SkipDatEntryData over the entry's data.
    void Next(DatHeader& header);

private:
    friend class DatWalk;
    void Step(DatHeader& header);  // what Next does, inlined where the walk calls it

    TStream& stream_;
    int64_t pos_;
    int64_t size_;
    std::vector<uint8_t> block_;  // the stream's bytes from blockStart_ on
    int64_t blockStart_ = 0;
    int blockLength_ = 0;
};

// Moves the stream from the entry's first data byte over its FFileSize data bytes (a
// Seek, no data read); a file stream may end up beyond its end. Returns the new Pos.
int SkipDatEntryData(const StreamPtr& stream, const TDatFileEntry& entry);
// The same for storedSize data bytes.
int SkipDatEntryData(TStream& stream, int storedSize);

// The highest position an archive entry may reach: positions in the format are signed
// 32-bit, so an archive ends before 2 GiB.
constexpr int64_t kMaxDatPosition = INT32_MAX;

// The chain of entry headers is broken at the entry whose header starts at Offset():
// its stored bytes reach past the end of the file (PastEnd), or the entry reaches
// beyond kMaxDatPosition (PastLimit). A TStreamReadException, so that every catcher of
// stream errors sees it as one, with the same text.
class TDatDamageException : public TStreamReadException {
public:
    enum class Kind { PastEnd, PastLimit };
    TDatDamageException(Kind kind, int64_t offset, Text entryName = {})
        : kind_(kind), offset_(offset), entryName_(std::move(entryName)) {}
    Kind GetKind() const { return kind_; }
    int64_t Offset() const { return offset_; }
    // For PastEnd, the name in the broken entry's header (empty when it has none).
    const Text& EntryName() const { return entryName_; }
    // "an entry reaches past the end at offset N", or "an entry reaches beyond 2 GiB at
    // offset N".
    std::string Describe() const;

private:
    Kind kind_;
    int64_t offset_;
    Text entryName_;
};

// The walk over the chain of headers that every reader of the archive makes, one entry
// at a time, through a DatHeaderWalk (headers read in blocks): nothing is kept but the
// block, the position of the next header and the one header read last.
class DatWalk {
public:
    // Walks the stream from its position now.
    explicit DatWalk(StreamPtr stream);
    // The next header (valid until the next call), its entry's first data byte at
    // DataPos; null at the end of the archive. Raises TDatDamageException when the
    // previous entry's stored bytes reached past the end of the stream, or when this
    // entry would reach beyond kMaxDatPosition; a call that raises raises again when
    // called again. The stream may be used between calls (the walk seeks it where it
    // needs it); where Next leaves it is not said. Reading a header allocates nothing.
    const DatHeader* Next();
    // The header that Next returns, as a new entry record; null at the end.
    DatFileEntryPtr NextEntry();
    int DataPos() const { return dataPos_; }
    // Where the header that Next returned starts.
    int HeaderPos() const { return headerPos_; }

private:
    StreamPtr stream_;
    std::unique_ptr<DatHeaderWalk> walk_;  // null for a null stream
    int headerPos_ = -1;
    int dataPos_ = -1;
    int64_t brokenAt_ = -1;  // where an entry was found to reach beyond kMaxDatPosition
    DatHeader header_;
};

// Calls visit for every header whose type equals the low 8 bits of type (255: every
// entry), in file order, while visit returns true; headers are not kept. Nothing happens
// when the archive cannot be opened. Raises TDatDamageException where the chain of
// headers is broken (after the entries before the damage were visited).
// (A template, so that a caller's visit is inlined into the walk: `kelvarn list` spends
// a few nanoseconds per entry.)
template <class Visit>
void WalkDatDirectory(const StreamSource& archive, int type, Visit&& visit) {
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

// The header as a new entry record.
DatFileEntryPtr DatEntryOf(const DatHeader& header);

// The entries of WalkDatDirectory in a list. Empty when the archive cannot be opened.
std::vector<DatFileEntryPtr> ReadDatDirectory(const StreamSource& archive, int type);
// The first `most` of them: the walk reads no header behind the last one listed, so a
// damaged header further on goes unnoticed.
std::vector<DatFileEntryPtr> ReadDatDirectory(const StreamSource& archive, int type, size_t most);

// The offset in bytes of the header of the first entry whose stored bytes reach past the
// end of the archive: where DatWalk raises TDatDamageException of kind PastEnd. Nullopt
// when the walk ends within the file, is broken otherwise, or the archive cannot be
// opened. Raises nothing.
std::optional<int> FindEntryPastEnd(const StreamSource& archive);

}  // namespace kelvarn
