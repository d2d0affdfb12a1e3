// An entry's bytes for `extract`, with its warnings about made-up bytes.
#include "tools/kelvarn/entry_bytes.h"

#include <algorithm>
#include <cstdint>

#include "archive/dat_entry.h"
#include "tools/kelvarn/tool_common.h"

namespace kelvarn::tool {

EntryBytes ReadEntryBytes(DatEntryReader& reader, const StreamPtr& archive, const std::string& path,
                          int dataPos, const TDatFileEntry& header, const std::string& name) {
    const std::string label = name + " of type " + std::to_string(header.FType);
    // Summed in 64 bits so that a large offset plus a large stored size cannot overflow int. With
    // dataPos 100, a stored size of 50 and an archive of 120 bytes, 30 are missing; an entry that
    // fits gives 0.
    const int64_t missing =
        std::max<int64_t>(0, int64_t(dataPos) + header.FFileSize - archive->Size());
    EntryBytes result;
    try {
        result.bytes = reader.Extract(archive, dataPos, header);
    } catch (const TStreamWriteException&) {
        // ok is still false here, which makes VisitEntries end its walk.
        FailDamaged(path, "entry " + name + " expands beyond its declared size");
        return result;
    }
    result.ok = true;
    // Both warnings wait until the expansion has succeeded, and they are independent: one entry
    // can give both.
    if (missing > 0)
        Warn("entry " + label + ": " + std::to_string(missing) + " of its " +
             std::to_string(header.FFileSize) +
             " stored bytes lie past the end of the archive; they read as zeros");
    if (header.FDecompressedSize != 0 && result.bytes.size < header.FDecompressedSize)
        Warn("entry " + label + ": its packed data ends after " +
             std::to_string(result.bytes.size) + " of its " +
             std::to_string(header.FDecompressedSize) + " bytes; only those are written");
    return result;
}

}  // namespace kelvarn::tool
