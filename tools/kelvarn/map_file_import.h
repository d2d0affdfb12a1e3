// A Tiled map file taken into a level of an archive read whole: the step that
// `import-level` and `tiled --store` share.
#pragma once

#include <optional>
#include <string>

#include "archive/text.h"
#include "import/level_import.h"
#include "import/raw_archive.h"

namespace kelvarn::tool {

// Reads the map at mapPath with the TMX reader and takes it into level of the archive
// (its bytes, raw the same cut into entries). The load's warnings go to standard error;
// a map that cannot be opened, read or taken fails with "MAP: REASON" and gives nullopt.
std::optional<LevelImport> ImportMapFile(const std::string& mapPath, const Bytes& archive,
                                         const RawArchive& raw, const Text& level);

}  // namespace kelvarn::tool
