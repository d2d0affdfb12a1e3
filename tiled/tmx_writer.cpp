// The TMX document of a map: header, properties, tile-set references, CSV layers, objects.
#include "tiled/tmx_writer.h"

#include <algorithm>

#include "tiled/tiled_document.h"

namespace kelvarn {

namespace {

using tinyxml2::XMLElement;

// A line break, then rows of comma-separated gids; every row but the last ends in a
// comma, every row in a line break.
std::string Csv(const TiledTileLayer& layer, int width, int height) {
    // A map of 3 x 2 cells gives "\n1,2,3,\n4,5,6\n".
    std::string out = "\n";
    // A negative side would turn into a huge count in the casts below.
    if (width <= 0 || height <= 0) return out;
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < cells; ++i) {
        // A layer with too few gids is filled up with 0, the empty cell; gids past the map's cells
        // are left out.
        out += std::to_string(i < layer.gids.size() ? layer.gids[i] : 0);
        // The comma depends on the last cell of the map, not of the row, so it also stands before
        // the line breaks between rows.
        if (i + 1 < cells) out += ',';
        if ((i + 1) % static_cast<size_t>(width) == 0) out += '\n';
    }
    return out;
}

// An object of a map (placed: with its id and position) or of a template (without).
void AddObject(TiledDocument& document, XMLElement* group, const TiledObject& object,
               bool placed = true) {
    XMLElement* element = document.Add(group, "object");
    if (placed) SetIntegerAttribute(element, "id", object.id);
    if (!object.name.empty()) SetTextAttribute(element, "name", object.name);
    if (!object.type.empty()) SetTextAttribute(element, "type", object.type);
    // A gid of 0 means that the object shows no tile, and the attribute is left out.
    if (object.gid != 0) SetIntegerAttribute(element, "gid", object.gid);
    if (placed) {
        SetCoordinateAttribute(element, "x", object.x);
        SetCoordinateAttribute(element, "y", object.y);
    }
    // Written for templates too, since an instance may take its size from there.
    SetCoordinateAttribute(element, "width", object.width);
    SetCoordinateAttribute(element, "height", object.height);
    document.AddProperties(element, object.properties);
    if (object.text) {
        XMLElement* text = document.Add(element, "text");
        SetIntegerAttribute(text, "pixelsize", object.text->pixelSize);
        if (!object.text->color.empty()) SetTextAttribute(text, "color", object.text->color);
        document.SetText(text, object.text->text);
    }
    document.KeepEndTag(element);
}

// One more than the largest id in all object layers: ids 3 and 7 give 8, a map without objects
// gives 1. Ids need not be in order or without gaps.
int NextObjectId(const TiledMap& map) {
    int largest = 0;
    for (const TiledObjectLayer& layer : map.objectLayers)
        for (const TiledObject& object : layer.objects) largest = std::max(largest, object.id);
    return largest + 1;
}

}  // namespace

// Builds the document from top to bottom, so the order of the calls is the order of the elements
// in the text. Sizes are written as the map holds them, and each layer repeats the map's width and
// height.
std::string TmxText(const TiledMap& map) {
    TiledDocument document;
    XMLElement* root = document.Root("map");
    SetTextAttribute(root, "version", "1.8");
    SetTextAttribute(root, "orientation", "orthogonal");
    SetTextAttribute(root, "renderorder", "right-down");
    SetIntegerAttribute(root, "width", map.width);
    SetIntegerAttribute(root, "height", map.height);
    SetIntegerAttribute(root, "tilewidth", map.tileWidth);
    SetIntegerAttribute(root, "tileheight", map.tileHeight);
    // A finite map, which is why each layer's data is one block of width x height cells.
    SetIntegerAttribute(root, "infinite", 0);
    // Must agree with the ids given out below: two tile layers and one object layer take 1 to 3,
    // so the next is 4.
    SetIntegerAttribute(root, "nextlayerid",
                        static_cast<int64_t>(map.layers.size() + map.objectLayers.size()) + 1);
    SetIntegerAttribute(root, "nextobjectid", NextObjectId(map));
    document.AddProperties(root, map.properties);
    for (const TiledTilesetRef& tileset : map.tilesets) {
        XMLElement* ref = document.Add(root, "tileset");
        SetIntegerAttribute(ref, "firstgid", tileset.firstGid);
        SetTextAttribute(ref, "source", tileset.source);
    }
    // Runs on through both loops, so that no tile layer shares its id with an object layer.
    int id = 1;
    for (const TiledTileLayer& layer : map.layers) {
        XMLElement* element = document.Add(root, "layer");
        SetIntegerAttribute(element, "id", id++);
        SetTextAttribute(element, "name", layer.name);
        SetIntegerAttribute(element, "width", map.width);
        SetIntegerAttribute(element, "height", map.height);
        // Tiled takes a layer without this attribute as visible, so only hidden ones need it.
        if (!layer.visible) SetIntegerAttribute(element, "visible", 0);
        XMLElement* data = document.Add(element, "data");
        SetTextAttribute(data, "encoding", "csv");
        // The data consists of digits, commas and line breaks, with nothing that XML needs
        // escaped.
        document.SetPlainText(data, Csv(layer, map.width, map.height));
    }
    for (const TiledObjectLayer& layer : map.objectLayers) {
        XMLElement* group = document.Add(root, "objectgroup");
        SetIntegerAttribute(group, "id", id++);
        SetTextAttribute(group, "name", layer.name);
        // With "index" Tiled draws objects in the order they are listed, so the order in
        // layer.objects decides which one lies on top.
        SetTextAttribute(group, "draworder", "index");
        for (const TiledObject& object : layer.objects) AddObject(document, group, object);
        document.KeepEndTag(group);
    }
    document.KeepEndTag(root);
    return document.Text();
}

// The object's gid is written unchanged and must already count from the given tile set's firstGid.
// ResolveTemplates refuses a template with a gid but no tile set when an instance needs that gid.
std::string TemplateText(const TiledObject& object, const std::optional<TiledTilesetRef>& tileset) {
    TiledDocument document;
    XMLElement* root = document.Root("template");
    if (tileset) {
        XMLElement* element = document.Add(root, "tileset");
        SetIntegerAttribute(element, "firstgid", tileset->firstGid);
        SetTextAttribute(element, "source", tileset->source);
    }
    // Not placed: id and position belong to each instance in a map.
    AddObject(document, root, object, false);
    return document.Text();
}

}  // namespace kelvarn
