// A level's map info, planes, actors and sprite names as one JSON object: the output of
// `kelvarn level` and the JSON file of an exported level.
#pragma once

#include <string>

#include "level/level_map.h"

namespace kelvarn {

// One line ending in '\n': the keys bgtile, fgtile, bonustile, lvlfile, palettefile,
// soundfile, unknownfile, SpriteList, Width, Height, bgFlags, fgFlags, Planes, Actors
// (ActorType, PosX, PosY, SpriteFile each) in that order; texts as UTF-8 of their
// characters.
std::string LevelJsonLine(const TQuarlMap& map);

}  // namespace kelvarn
