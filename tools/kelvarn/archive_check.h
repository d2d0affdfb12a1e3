// What a modder must fix in an archive's levels before sharing it: tile sets and
// sprites that are missing, cells the viewer cannot draw, actors outside the map and
// planes whose sizes disagree.
#pragma once

#include <string>
#include <vector>

#include "archive/stream.h"
#include "archive/text.h"

namespace kelvarn::tool {

struct CheckFinding {
    Text level;           // the level's map info name
    std::string kind;     // missing-tileset, missing-sprite, frame-outside-set,
                          // bonus-cell-without-set, actor-outside-map, plane-size,
                          // missing-entry, level-unreadable
    std::string message;  // one line, naming the cell, actor or entry
};

// The findings of each level named (all levels of the archive when levels is empty), in
// level order, each level's findings in the order of the kinds above within its planes
// and actors. Cells that share a finding are counted into one line per plane and kind,
// naming the first of them. Stream errors of a damaged archive escape.
std::vector<CheckFinding> CheckArchive(const StreamSource& archive,
                                       const std::vector<Text>& levels);

}  // namespace kelvarn::tool
