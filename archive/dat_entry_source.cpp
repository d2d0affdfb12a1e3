// The entry source over OpenDatEntry.
#include "archive/dat_entry_source.h"

#include "archive/dat_entry.h"

namespace kelvarn {

MemoryStreamPtr ArchiveEntrySource::Open(const Text& name, int type) const {
    return OpenDatEntry(archive_, name, type);
}

}  // namespace kelvarn
