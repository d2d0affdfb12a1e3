// An archive file as the diff reads it: walked from its file, an entry's bytes read when
// asked for, nothing of it held.
#pragma once

#include <memory>
#include <string>

#include "import/archive_diff.h"

namespace kelvarn {

// The archive at the path (bytes as characters, like every path); places are the file
// offsets of the headers. Null when it cannot be opened. A stream error while reading
// escapes from Walk, At and Tail.
std::unique_ptr<DiffInput> ArchiveFileInput(const std::string& path);

}  // namespace kelvarn
