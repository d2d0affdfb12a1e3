// Tiled tile sets (.tsx): an atlas of 16 x 16 tiles, 20 to a row, or a collection of
// images of their own sizes (the sprites).
#pragma once

#include <string>
#include <vector>

#include "export/xml_text.h"

namespace kelvarn {

struct AtlasTileset {
    std::string name;   // UTF-8
    int tileCount = 0;  // tiles of 16 x 16, 20 to a row
    std::string image;  // path of the atlas PNG relative to the .tsx
    int imageWidth = 320, imageHeight = 0;
    std::vector<TiledProperty> properties;
};

struct CollectionTile {
    int id = 0;
    std::string image;  // path of its PNG relative to the .tsx
    int width = 0, height = 0;
    std::vector<TiledProperty> properties;
};

std::string AtlasTsxText(const AtlasTileset& tileset);
// Tiles in the order given; ids may have gaps. The tile size of the set is the largest
// image's.
std::string CollectionTsxText(const std::string& name, const std::vector<CollectionTile>& tiles);

constexpr int kAtlasColumns = 20;

}  // namespace kelvarn
