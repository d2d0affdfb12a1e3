// The one rule by which every kelvarn command that names a level (view, level, render,
// export, inspect, import-level) reads its level argument: a level name first, else a 0-based
// index.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/dat_directory.h"
#include "archive/text.h"

namespace kelvarn::tool {

// The help text of a level argument.
inline constexpr char kLevelHelp[] =
    "the level: the name of its map info entry (letter case and blanks around it do not "
    "matter), or its index among the archive's levels from 0";

// A level of an archive: its position among the archive's map info entries (type 0, in
// directory order) and the name of its map info entry.
struct LevelChoice {
    int index = 0;
    Text name;
};

// The level that text names in the archive at path, by the rule of LevelReference
// (archive/level_reference.h) over its levels (map info entries, type 0, in directory
// order). The headers are read only
// as far as the answer needs: a level found before a damaged header is found, by its
// name, or by its index when no level before the damage has that name. When the archive
// cannot be opened or names no such level, fails (status 1) with a message that lists
// the archive's levels and the range of their indexes, and gives nullopt. A stream error
// of the directory walk that the answer needed escapes.
std::optional<LevelChoice> LevelArgument(const std::string& archive, const std::string& text);

}  // namespace kelvarn::tool
