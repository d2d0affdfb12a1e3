// The files that an import reads beside the archive (a Tiled map, an atlas or sprite
// picture), read whole within a bound that no valid one reaches.
#pragma once

#include <cstdint>
#include <string>

#include "archive/lzw_encoder.h"

namespace kelvarn {

// The most bytes of a map or picture to import, 16 MiB. A map of the largest level
// (255 x 255 cells) in the export's layout takes about 3 MB even with ten-digit tile
// numbers in its three CSV layers and the most actors an actor list holds; the largest
// atlas (320 x 416) or sprite record takes about 1 MB as a PNG even unpacked at 16 bits a
// sample.
inline constexpr uint64_t kImportInputMost = uint64_t{16} << 20;

struct ImportInput {
    Bytes bytes;
    std::string error;  // why the file is not read; empty when it is
};

// The whole file at path. Refused with error: "PATH is not a regular file" (a device or
// a pipe: told before the file is opened), "cannot open PATH" (missing, a folder,
// not allowed), "PATH is N bytes; a map or picture to import is at most 16777216" (told
// from the file's length before it is read), "cannot read PATH" (a read that fails). At
// most kImportInputMost + 1 bytes are read, also from a file that grows meanwhile.
ImportInput ReadImportInput(const std::string& path);

}  // namespace kelvarn
