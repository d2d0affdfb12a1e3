// The TSX text of an atlas tile set and of an image collection.
#include "export/tsx_writer.h"

#include <algorithm>

namespace kelvarn {

namespace {

// Writes both kinds of tile set through the same two helpers, Header for the opening tag and
// ImageElement for a picture. An atlas has a single image for the whole set, while a collection
// has one inside each <tile>. Names and paths are escaped in the helpers, so callers pass them
// raw.
std::string Header(const std::string& name, int tileWidth, int tileHeight, size_t count,
                   int columns) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" name=\"" +
           XmlEscaped(name) + "\" tilewidth=\"" + std::to_string(tileWidth) + "\" tileheight=\"" +
           std::to_string(tileHeight) + "\" tilecount=\"" + std::to_string(count) +
           "\" columns=\"" + std::to_string(columns) + "\">\n";
}

std::string ImageElement(const std::string& source, int width, int height, int indent) {
    return std::string(static_cast<size_t>(indent), ' ') + "<image source=\"" + XmlEscaped(source) +
           "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\"/>\n";
}

}  // namespace

std::string AtlasTsxText(const AtlasTileset& tileset) {
    // The tile size and the 20 columns are fixed here, so the picture must be laid out to match.
    // tileCount must not be negative, as the cast would turn it into a huge number.
    std::string out =
        Header(tileset.name, 16, 16, static_cast<size_t>(tileset.tileCount), kAtlasColumns);
    out += XmlProperties(tileset.properties, 1);
    out += ImageElement(tileset.image, tileset.imageWidth, tileset.imageHeight, 1);
    out += "</tileset>\n";
    return out;
}

std::string CollectionTsxText(const std::string& name, const std::vector<CollectionTile>& tiles) {
    // Starting at 1 keeps the tile size valid for an empty list.
    int width = 1, height = 1;
    for (const CollectionTile& tile : tiles) {
        width = std::max(width, tile.width);
        height = std::max(height, tile.height);
    }
    // The count is the number of tiles and not the highest id plus one: ids 0, 2 and 5 give 3.
    // Columns is 0 because a collection has no atlas grid.
    std::string out = Header(name, width, height, tiles.size(), 0);
    out += " <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n";
    for (const CollectionTile& tile : tiles) {
        out += " <tile id=\"" + std::to_string(tile.id) + "\">\n";
        out += XmlProperties(tile.properties, 2);
        out += ImageElement(tile.image, tile.width, tile.height, 2);
        out += " </tile>\n";
    }
    out += "</tileset>\n";
    return out;
}

}  // namespace kelvarn
