// A level made as large as its edited map before the map's cells are taken: the planes
// and their entries' contents laid out again for the new width and height.
#pragma once

#include <string>

#include "archive/lzw_encoder.h"
#include "level/level_map.h"

namespace kelvarn {

// Bytes an archive entry holds at most.
inline constexpr int kEntryLimit = 65535;

// Sets level's Width and Height and lays its planes out again: each cell keeps its value
// where both sizes hold it, new cells are 0. The contents of the background and foreground
// entries (as they decode; left empty when empty) become their header with the new size
// followed by those cells, so that an import changes in them only the cells the map
// changes. Refused with a message (and nothing changed): a size outside 1-255 and a
// background plane beyond the kEntryLimit bytes of an entry.
std::string ResizeLevel(TQuarlMap& level, Bytes& background, Bytes& foreground, int width,
                        int height);

}  // namespace kelvarn
