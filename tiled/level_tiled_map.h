// A level as a Tiled map: the layers background, foreground, flags (hidden) and actors,
// the map info's companion names as map properties.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "level/level_map.h"
#include "platform/image.h"
#include "tiled/tiled_map.h"

namespace kelvarn {

// A tile set that a map refers to; absent when source is empty.
struct MapTileset {
    std::string source;  // .tsx path relative to the map
    int tileCount = 0;
};

// A sprite as the map places it: its tile id in the sprite tile set and its image
// (size and hot spot).
struct MapSprite {
    int tileId = 0;
    ImagePtr image;
};

struct LevelTileSources {
    MapTileset background, foreground, bonus, flags, sprites;
    // The sprite of an actor's SpriteFile, or nullopt when the actor has none.
    std::function<std::optional<MapSprite>(const Text& spriteFile)> sprite;
};

// The map: tile sets in the order background, foreground, bonus, flags, sprites (those
// present). A cell the viewer leaves undrawn (a missing set, a frame outside its set,
// a foreground cell below 128 without bonus set) is 0. An actor with a sprite is a tile
// object whose image's hot spot lies on the actor's position; one without is a text
// object with its SpriteFile at that position, as high as the built-in font and wide
// enough for Tiled's font. The actors are the objects of the object layer "actors",
// with ids from 1 in the actor list's order.
TiledMap TiledMapOfLevel(const TQuarlMap& map, const LevelTileSources& sources);

}  // namespace kelvarn
