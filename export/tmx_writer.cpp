// The TMX text of a map: header, properties, tile-set references, CSV layers, objects.
#include "export/tmx_writer.h"

namespace kelvarn {

namespace {

// Builds the TMX text front to back in one string: map header, properties, tile-set references,
// tile layers, then the object group. TmxText sets the order and the ids, while AppendCsv and
// AppendObject add to the same string. Attr puts its value between the quotes as it is, so free
// text has to go through XmlEscaped first.
std::string Attr(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
}
// Takes the integers as int64_t, so a gid above the range of a signed 32-bit int keeps its value.
std::string Attr(const char* name, int64_t value) {
    return Attr(name, std::to_string(value));
}

// Rows of comma-separated gids; every row but the last ends in a comma.
void AppendCsv(std::string& out, const TiledTileLayer& layer, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < cells; ++i) {
        // Cells beyond the end of gids are written as 0, and gids beyond width x height are
        // ignored, so the cell count always fits the layer's size.
        out += std::to_string(i < layer.gids.size() ? layer.gids[i] : 0);
        if (i + 1 < cells) out += ',';
        // With width 3 and height 2 the text is "1,2,3,\n4,5,6\n": the comma comes before the line
        // break.
        if ((i + 1) % static_cast<size_t>(width) == 0) out += '\n';
    }
}

void AppendObject(std::string& out, const TiledObject& object, int id) {
    out += "  <object" + Attr("id", id);
    if (!object.name.empty()) out += Attr("name", XmlEscaped(object.name));
    // A gid of 0 means a text object: it gets no gid attribute here and a <text> element below.
    if (object.gid != 0) out += Attr("gid", object.gid);
    out += Attr("x", object.x) + Attr("y", object.y) + Attr("width", object.width) +
           Attr("height", object.height) + ">\n";
    out += XmlProperties(object.properties, 3);
    if (object.gid == 0)
        out += "   <text" + Attr("pixelsize", object.textPixelSize) + Attr("color", "#ffffff") +
               ">" + XmlEscaped(object.text) + "</text>\n";
    out += "  </object>\n";
}

}  // namespace

std::string TmxText(const TiledMap& map) {
    // The object group counts as a layer too: two tile layers take ids 1 and 2, the group takes 3,
    // and nextlayerid is 4.
    const int layerCount = static_cast<int>(map.layers.size()) + 1;
    const int objectCount = static_cast<int>(map.objects.size());
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<map" + Attr("version", "1.8") + Attr("orientation", "orthogonal") +
           Attr("renderorder", "right-down") + Attr("width", map.width) +
           Attr("height", map.height) + Attr("tilewidth", map.tileSize) +
           Attr("tileheight", map.tileSize) + Attr("infinite", 0) +
           Attr("nextlayerid", layerCount + 1) + Attr("nextobjectid", objectCount + 1) + ">\n";
    out += XmlProperties(map.properties, 1);
    for (const TiledTilesetRef& tileset : map.tilesets)
        out += " <tileset" + Attr("firstgid", tileset.firstGid) +
               Attr("source", XmlEscaped(tileset.source)) + "/>\n";
    int id = 1;
    for (const TiledTileLayer& layer : map.layers) {
        // The visible attribute is written for hidden layers only, since Tiled takes a layer
        // without it as visible.
        out += " <layer" + Attr("id", id++) + Attr("name", XmlEscaped(layer.name)) +
               Attr("width", map.width) + Attr("height", map.height) +
               (layer.visible ? "" : Attr("visible", 0)) + ">\n";
        out += "  <data encoding=\"csv\">\n";
        AppendCsv(out, layer, map.width, map.height);
        out += "</data>\n </layer>\n";
    }
    // After the loop id is one past the last tile layer and equals layerCount.
    out += " <objectgroup" + Attr("id", id) + Attr("name", XmlEscaped(map.objectLayerName)) +
           Attr("draworder", "index") + ">\n";
    // Objects are numbered apart from layers, so both start at 1; nextobjectid in the header
    // counts on these ids having no gaps.
    for (int i = 0; i < objectCount; ++i)
        AppendObject(out, map.objects[static_cast<size_t>(i)], i + 1);
    out += " </objectgroup>\n</map>\n";
    return out;
}

}  // namespace kelvarn
