// The DAT archive directory: entry headers and the walk over the chain of entries.
//
// Entry layout (little-endian): 0 u16 type, 2 u16 stored size, 4 name (31 bytes, ends
// at the first zero), 35 u16 expanded size (0: stored plain), 37 the stored bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
    uint8_t name[31] = {};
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
    // ReadDatHeader at the position, then SkipDatEntryData over the entry's data.
    void Next(DatHeader& header);

private:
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

// The entries whose type equals the low 8 bits of type (255: every entry), in file
// order. Empty when the archive cannot be opened. An entry whose stored size reaches
// past the end of the file makes the next header read raise TStreamReadException.
std::vector<DatFileEntryPtr> ReadDatDirectory(const StreamSource& archive, int type);

// The offset in bytes of the header of the first entry whose stored bytes reach past the
// end of the archive: where the walk of ReadDatDirectory leaves the file and its next
// header read raises. Nullopt when the walk ends within the file or the archive cannot be
// opened. Raises nothing.
std::optional<int> FindEntryPastEnd(const StreamSource& archive);

}  // namespace kelvarn
