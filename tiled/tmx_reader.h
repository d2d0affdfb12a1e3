// Tiled maps (.tmx) read: the map's size and properties, its tile-set references, its
// tile layers and the objects of its object layers, as Tiled saves them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/level_map.h"
#include "tiled/tiled_map.h"

namespace kelvarn {

// The widest and highest map read: the most columns and rows a level holds.
inline constexpr int kTmxMaxSide = 255;
// The most objects that the object layers of a map read hold together: the most actors
// that an actor list holds.
inline constexpr size_t kTmxMostObjects = kMostListedActors;
// The most tags and attributes of a text read, counted as its '<' and '=' characters
// before it is parsed. A map of the largest level in the export's layout, with the most
// objects, has some 30000.
inline constexpr size_t kTmxMostMarkup = 262144;

struct TmxReading {
    std::optional<TiledMap> map;
    std::string error;  // why the text is not a map that can be read; empty with a map
};

// The map of a TMX text. Layer data may be CSV or base64 (plain, zlib or gzip); layers
// and object groups inside group layers count as the map's own. Refused with a message:
// text that is not XML, a root element other than <map>, an infinite map, one wider
// or higher than kTmxMaxSide, a tile set
// embedded in the map, a layer whose data is missing, has another cell count than the
// map or another encoding, more than kTmxMostObjects objects and more than kTmxMostMarkup
// tags and attributes. A layer's cells and the
// objects are counted as they are read: a layer is refused at its first cell past the
// map's ("layer 'NAME' holds more than the N cells of the W x H map"; plain base64 is
// counted before it is decoded, packed data unpacked to at most the map's cells), the
// objects at the first one past the limit, so that what is kept grows with the map, not
// with the text.
TmxReading ReadTmx(const std::string& text);

}  // namespace kelvarn
