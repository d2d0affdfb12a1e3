// The entries of many levels at once, for the commands that load every level of an
// archive: found in two walks over it rather than one walk per level.
#pragma once

#include <memory>
#include <vector>

#include "archive/selected_entries.h"

namespace kelvarn {

// Every entry that LoadLevelMap fetches for the levels of those names: first the map
// info, planes and actor list of each (types 0, 1, 2, 7), then the sprite name lists
// (type 6) under the names that their map infos give. Loading the levels from it gives
// what loading each from the archive gives. The walks stop at the cancel flag (when
// given), leaving entries unfound. Raises what DatWalk raises.
std::unique_ptr<SelectedEntries> FindLevelEntries(const StreamSource& archive,
                                                  const std::vector<Text>& levels,
                                                  const std::atomic<bool>* cancel = nullptr);

}  // namespace kelvarn
