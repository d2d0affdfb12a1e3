// The test archive writer: the library's DatWriter with file and stream output, for
// archives of plain, compressed and deliberately damaged entries in tests, fuzzers,
// benchmarks and the demo archive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "archive/dat_writer.h"
#include "archive/memory_stream.h"

namespace kelvarn::testkit {

using Bytes = kelvarn::Bytes;

class ArchiveWriter {
public:
    // An entry stored plain (expanded size 0). Throws std::invalid_argument for a name
    // over 31 bytes or data over 65535 bytes.
    ArchiveWriter& Add(uint16_t type, std::string_view name, const Bytes& data);
    // An entry stored LZW-compressed with expanded size data.size(). Throws
    // std::invalid_argument unless data holds 1 to 65535 bytes and its packed form fits
    // into 65535 bytes, or for a name over 31 bytes.
    ArchiveWriter& AddCompressed(uint16_t type, std::string_view name, const Bytes& data);
    // Bytes appended as they are: damaged headers, cut entries, stray bytes.
    ArchiveWriter& AddRaw(const Bytes& bytes);

    Bytes Build() const { return writer_.Data(); }
    // Writes the archive to the file; false when the file cannot be written.
    bool WriteFile(const std::string& path) const;
    // The archive in a new memory stream at position 0 (capacity = archive size; an
    // empty archive gives an empty stream, not null).
    MemoryStreamPtr ToStream() const;

private:
    DatWriter writer_;
};

// DatEntryHeader: for headers that do not match their data.
inline Bytes EntryHeader(uint16_t type, uint16_t storedSize, std::string_view name,
                         uint16_t expandedSize) {
    return DatEntryHeader(type, storedSize, name, expandedSize);
}

// Bytes as a memory stream at position 0 (capacity = size; empty gives an empty stream).
MemoryStreamPtr StreamOf(const Bytes& bytes);
// The bytes a memory stream holds, from 0 to its size.
Bytes Contents(const MemoryStreamPtr& stream);

}  // namespace kelvarn::testkit
