// The archive writer: DAT archives built in memory, entry by entry, each stored plain or
// LZW-compressed, or copied as it stands from another archive.
#pragma once

#include <cstdint>
#include <string_view>

#include "archive/lzw_encoder.h"

namespace kelvarn {

// The largest stored or expanded size that an entry header holds.
constexpr size_t kDatMaxEntrySize = 65535;
// The longest entry name (the header's name field, zero padded).
constexpr size_t kDatMaxNameSize = 31;

// The 37 header bytes of one entry: 0 type, 2 stored size, 4 name in 31 bytes (zero
// padded), 35 expanded size; all little-endian. Throws std::invalid_argument for a name
// over 31 bytes.
Bytes DatEntryHeader(uint16_t type, uint16_t storedSize, std::string_view name,
                     uint16_t expandedSize);

// Appends entries to an archive in memory. Every Add throws std::invalid_argument, with
// a message that names the entry, for data that its form cannot store; the archive is
// then left as it was.
class DatWriter {
public:
    // The smaller form: LZW-compressed when the packed data is shorter than the data,
    // plain otherwise (empty data is plain). Refuses data over 65535 bytes, which no
    // header can describe in either form.
    DatWriter& Add(uint16_t type, std::string_view name, const Bytes& data);
    // Stored plain (expanded size 0); refuses data over 65535 bytes.
    DatWriter& AddPlain(uint16_t type, std::string_view name, const Bytes& data);
    // Stored LZW-compressed with expanded size data.size(); refuses empty data (expanded
    // size 0 means plain), data over 65535 bytes and packed data over 65535 bytes.
    DatWriter& AddCompressed(uint16_t type, std::string_view name, const Bytes& data);
    // Bytes appended as they are: an entry copied from another archive header and all.
    DatWriter& AddRaw(const Bytes& bytes);

    const Bytes& Data() const { return bytes_; }

private:
    Bytes bytes_;
};

}  // namespace kelvarn
