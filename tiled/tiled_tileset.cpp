// The atlas and the image collection of this program's tile sets.
#include "tiled/tiled_tileset.h"

#include <algorithm>

namespace kelvarn {

// The tile size stays at its default of 16 x 16 and grid stays unset. The image's size is taken as
// given, not checked against tileCount.
TiledTileset AtlasTileset(std::string name, int tileCount, TiledImage image,
                          std::vector<TiledProperty> properties) {
    TiledTileset tileset;
    tileset.name = std::move(name);
    tileset.tileCount = tileCount;
    tileset.columns = kAtlasColumns;
    tileset.properties = std::move(properties);
    tileset.image = std::move(image);
    return tileset;
}

TiledTileset CollectionTileset(std::string name, std::vector<TiledTile> tiles) {
    TiledTileset tileset;
    tileset.name = std::move(name);
    // Starting from 1 keeps the tile size positive for an empty list. The two maxima are
    // independent: images of 10 x 40 and 30 x 20 give 30 x 40.
    tileset.tileWidth = 1;
    tileset.tileHeight = 1;
    for (const TiledTile& tile : tiles) {
        tileset.tileWidth = std::max(tileset.tileWidth, tile.image.width);
        tileset.tileHeight = std::max(tileset.tileHeight, tile.image.height);
    }
    // Counted before tiles is moved away. It is the number of tiles, not the highest id plus one.
    tileset.tileCount = static_cast<int>(tiles.size());
    tileset.grid = TiledGrid{};
    tileset.tiles = std::move(tiles);
    return tileset;
}

}  // namespace kelvarn
