// The TSX document of a tile set.
#include "tiled/tsx_writer.h"

#include "tiled/tiled_document.h"

namespace kelvarn {

namespace {

using tinyxml2::XMLElement;

// Serves both forms of tile set: the one atlas image under the root and the single images under
// the tiles.
void AddImage(TiledDocument& document, XMLElement* parent, const TiledImage& image) {
    XMLElement* element = document.Add(parent, "image");
    SetTextAttribute(element, "source", image.source);
    SetIntegerAttribute(element, "width", image.width);
    SetIntegerAttribute(element, "height", image.height);
}

}  // namespace

// The tile count and columns are written as given, not worked out from the tiles listed, so the
// caller has to keep them in agreement.
std::string TsxText(const TiledTileset& tileset) {
    TiledDocument document;
    XMLElement* root = document.Root("tileset");
    SetTextAttribute(root, "version", "1.8");
    SetTextAttribute(root, "name", tileset.name);
    SetIntegerAttribute(root, "tilewidth", tileset.tileWidth);
    SetIntegerAttribute(root, "tileheight", tileset.tileHeight);
    SetIntegerAttribute(root, "tilecount", tileset.tileCount);
    SetIntegerAttribute(root, "columns", tileset.columns);
    if (tileset.grid) {
        XMLElement* grid = document.Add(root, "grid");
        SetTextAttribute(grid, "orientation", "orthogonal");
        SetIntegerAttribute(grid, "width", tileset.grid->width);
        SetIntegerAttribute(grid, "height", tileset.grid->height);
    }
    document.AddProperties(root, tileset.properties);
    // An atlas has its image here, before any tile; a collection leaves it unset and brings one
    // image per tile below.
    if (tileset.image) AddImage(document, root, *tileset.image);
    for (const TiledTile& tile : tileset.tiles) {
        XMLElement* element = document.Add(root, "tile");
        // The tile's own id, not its place in the list, so gaps in the numbering survive. Gids in
        // a map count from these ids.
        SetIntegerAttribute(element, "id", tile.id);
        document.AddProperties(element, tile.properties);
        AddImage(document, element, tile.image);
    }
    document.KeepEndTag(root);
    return document.Text();
}

}  // namespace kelvarn
