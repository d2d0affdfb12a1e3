// Where loaders fetch archive entries from: the abstract entry source, and the source that
// fetches every entry with OpenDatEntry. The entry index (dat_index.h) is the other one.
#pragma once

#include "archive/memory_stream.h"
#include "archive/stream.h"

namespace kelvarn {

class DatEntrySource {
public:
    virtual ~DatEntrySource() = default;
    // The first entry of the name and type, with OpenDatEntry's name comparison, type
    // (low 16 bits) and results: a memory stream at position 0 that the caller owns, or
    // null. Raises the stream errors that OpenDatEntry raises for the same archive.
    virtual MemoryStreamPtr Open(const Text& name, int type) const = 0;
};

// Every Open is an OpenDatEntry on the archive: opened, walked from the start and closed
// again. A stream given as archive is walked from its position at each call.
class ArchiveEntrySource : public DatEntrySource {
public:
    explicit ArchiveEntrySource(StreamSource archive) : archive_(std::move(archive)) {}
    MemoryStreamPtr Open(const Text& name, int type) const override;

private:
    StreamSource archive_;
};

}  // namespace kelvarn
