// The bytes that `extract` writes for one entry found by a walk over the archive, with a
// warning for every byte the format makes up.
#pragma once

#include <string>

#include "archive/dat_directory.h"
#include "archive/dat_entry.h"

namespace kelvarn::tool {

// The entry whose stored bytes start at dataPos in the open archive (at path), as the
// format defines it: its stored bytes, expanded when packed. Warns on standard error
// ("entry NAME of type T: ...") about stored bytes past the end of the file (they read as
// zeros) and about packed data that ends before the expanded size. The result is null
// for a plain entry of stored size 0, an empty file. An expansion that finds no room
// (more than 256 bytes past the declared size) fails with "ARCHIVE: entry NAME expands
// beyond its declared size" and status 255; ok is then false. The bytes live in the
// reader's buffers until its next use.
struct EntryBytes {
    bool ok = false;
    DatEntryReader::Bytes bytes;
};
EntryBytes ReadEntryBytes(DatEntryReader& reader, const StreamPtr& archive, const std::string& path,
                          int dataPos, const TDatFileEntry& header, const std::string& name);

}  // namespace kelvarn::tool
