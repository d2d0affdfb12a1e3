// A level's actor list taken back from the objects of its Tiled map's actors layer.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "archive/lzw_encoder.h"
#include "archive/text.h"
#include "import/map_tilesets.h"
#include "level/level_map.h"
#include "tiled/tiled_map.h"

namespace kelvarn {

// A sprite as the map draws a tile object of it: its name, hot spot and height.
struct SpriteShape {
    Text name;
    int hotSpotX = 0, hotSpotY = 0, height = 0;
};
// The sprite of a tile id of the sprite tile set; nullopt when none decodes there.
using SpriteShapes = std::function<std::optional<SpriteShape>(int tileId)>;

struct ActorImport {
    Bytes content;          // the entry's new content
    int changedActors = 0;  // actors changed, added or removed
    std::string error;      // why the objects are refused; empty when taken
};

// The objects in the layer's order become the actors: ActorType from the property of that
// name (required), SpriteFile from its property, else the sprite of the object's tile;
// a tile object's actor stands at its bottom-left corner plus the sprite's hot spot
// less its height (the inverse of the export's placing), any other object's at its
// top-left corner; coordinates are rounded to whole pixels. When every actor equals the
// level's (type, position, sprite) the content is original as it stands. Otherwise the
// list is written anew behind the marker FE FF: the object whose id k belongs to the
// export's k-th actor keeps that record's bytes with its fields changed (the name field
// keeps its length while the name fits), other objects get new records whose skipped
// words are 0 and whose name field is as long as the list's first record's, or just
// long enough. Refused with the object named: a missing or bad ActorType, a tile that is
// not a sprite, flipped tiles, a position outside 0-65535 and a name that the archive
// cannot hold.
ActorImport ImportActors(const TQuarlMap& level, const Bytes& original,
                         const TiledObjectLayer& layer, const std::vector<MapSet>& sets,
                         const SpriteShapes& sprites);

}  // namespace kelvarn
