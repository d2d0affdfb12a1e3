// A file read from its start to its end in one piece of the length it has when the read
// starts, then in small pieces until a read gives nothing: a file that grows meanwhile is
// read to its end too, and no more memory is taken than the bytes need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "archive/file_handle.h"

namespace kelvarn {

// The file's bytes from offset 0, at most limit of them (a result of limit bytes may
// have more behind it). nullopt when a read fails.
std::optional<std::vector<uint8_t>> ReadToEnd(FileHandle& file, size_t limit);

}  // namespace kelvarn
