// Reading TMX text with tinyxml2: the map element, tile-set references, layer data in
// CSV or base64 (plain, zlib, gzip), object groups with their objects and properties.
#include "tiled/tmx_reader.h"

#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "tiled/base64.h"

namespace kelvarn {

namespace {

using tinyxml2::XMLElement;

// Thrown wherever the reader refuses the map; ReadTmx catches it and hands its message to the
// caller.
struct Failure {
    std::string message;
};

// A missing attribute and an empty one both give "". Where the difference matters, as for gid and
// source, the callers ask element.Attribute themselves.
std::string Attribute(const XMLElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value ? value : "";
}

// A whole non-negative decimal number attribute within [0, limit]; nullopt otherwise.
std::optional<int64_t> Count(const XMLElement& element, const char* name, int64_t limit) {
    const char* text = element.Attribute(name);
    if (!text || *text == '\0') return std::nullopt;
    char* end = nullptr;
    // strtoll reports a number out of range through errno and does not clear it on success, so a
    // value left by an earlier call would look like a failure.
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    // The test of *end refuses text after the number, such as "12px", and text without a number,
    // such as "abc". Leading white space and a plus sign pass, since strtoll accepts them.
    if (errno != 0 || *end != '\0' || value < 0 || value > limit) return std::nullopt;
    return value;
}

// Reads the properties element directly below owner, so a map's list does not take in those of its
// layers or objects. A missing element gives an empty list.
std::vector<TiledProperty> Properties(const XMLElement& owner) {
    std::vector<TiledProperty> result;
    const XMLElement* properties = owner.FirstChildElement("properties");
    if (!properties) return result;
    for (const XMLElement* p = properties->FirstChildElement("property"); p;
         p = p->NextSiblingElement("property")) {
        TiledProperty property{Attribute(*p, "name"), Attribute(*p, "value"),
                               Attribute(*p, "type")};
        // Multi-line string values are the element's text.
        if (!p->Attribute("value") && p->GetText()) property.value = p->GetText();
        result.push_back(std::move(property));
    }
    return result;
}

// The refusal of a layer that holds more cells than the map.
Failure MoreCellsThanTheMap(const std::string& layer, const TiledMap& map) {
    return Failure{"layer '" + layer + "' holds more than the " +
                   std::to_string(static_cast<size_t>(map.width) * map.height) + " cells of the " +
                   std::to_string(map.width) + " x " + std::to_string(map.height) + " map"};
}

// Numbers separated by commas and white space; refused at the first number past the
// map's cells.
std::vector<uint32_t> CsvGids(const char* text, const std::string& layer, const TiledMap& map) {
    const size_t cells = static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
    std::vector<uint32_t> gids;
    gids.reserve(cells);
    // An element without text gives a null pointer, read here as an empty list; LayerGids then
    // refuses it unless the map has no cells.
    const char* at = text ? text : "";
    const char* const stop = at + std::strlen(at);
    while (true) {
        while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r') ++at;
        if (*at == '\0') break;
        // With a digit known to stand here, the one failure left to from_chars is a value too
        // large for 32 bits, which is what the next refusal says.
        if (*at < '0' || *at > '9')
            throw Failure{"layer '" + layer + "' holds data that is not a list of tile numbers"};
        uint32_t value = 0;
        const std::from_chars_result read = std::from_chars(at, stop, value);
        if (read.ec != std::errc())
            throw Failure{"layer '" + layer + "' holds a tile number beyond 32 bits"};
        // Tested before the push, so the list never grows past the space reserved for it: on a 2 x
        // 2 map the fifth number is refused.
        if (gids.size() == cells) throw MoreCellsThanTheMap(layer, map);
        gids.push_back(value);
        at = read.ptr;
        while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r') ++at;
        // At most one comma is taken after a number. "1 2" therefore reads like "1,2" and a comma
        // at the end is accepted, while "1,,2" is refused at the second comma.
        if (*at == ',') ++at;
    }
    return gids;
}

std::string CellCountRefusal(const std::string& layer, size_t held, size_t cells) {
    return "layer '" + layer + "' holds " + std::to_string(held) + " cells; the map has " +
           std::to_string(cells);
}

// The number of bytes of a layer's base64 text, counted without decoding it.
size_t Base64Size(const char* text, const std::string& layer) {
    // Null text counts as empty, as in Base64Bytes, so both see the same input.
    const std::optional<size_t> size = Base64DecodedSize(text ? text : "");
    if (!size) throw Failure{"layer '" + layer + "' holds data that is not base64"};
    return *size;
}

std::vector<uint8_t> Base64Bytes(const char* text, const std::string& layer) {
    std::optional<std::vector<uint8_t>> bytes = Base64Decoded(text ? text : "");
    if (!bytes) throw Failure{"layer '" + layer + "' holds data that is not base64"};
    return std::move(*bytes);
}

// zlib or gzip data (windowBits picks which) inflated to exactly size bytes.
std::vector<uint8_t> Inflated(const std::vector<uint8_t>& packed, size_t size, int windowBits,
                              const std::string& layer) {
    // The spare byte shows up data that is too long: one byte too many fills it, and more than
    // that leaves the stream unfinished; either way the test below refuses the layer. It also
    // gives zlib a real buffer when size is 0.
    std::vector<uint8_t> out(size + 1);
    // Zeroed because inflateInit2 reads the allocator and input fields; null allocators select
    // zlib's own.
    z_stream z{};
    if (inflateInit2(&z, windowBits) != Z_OK) throw Failure{"cannot unpack layer '" + layer + "'"};
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // All input and output space is handed over at once, so a single call must reach Z_STREAM_END;
    // cut or damaged data ends with another status.
    const int status = inflate(&z, Z_FINISH);
    const size_t produced = out.size() - z.avail_out;
    // Released before the test below, so that the throw does not leak zlib's state.
    inflateEnd(&z);
    if (status != Z_STREAM_END || produced != size)
        throw Failure{"layer '" + layer + "' holds packed data that does not unpack to its cells"};
    // Drops the spare byte, leaving exactly the bytes of the cells.
    out.resize(size);
    return out;
}

// The cells of little-endian 32-bit tile numbers.
std::vector<uint32_t> GidsOfBytes(const std::vector<uint8_t>& bytes) {
    std::vector<uint32_t> gids(bytes.size() / 4);
    // Each byte is widened to uint32_t before its shift, since a plain byte would become a signed
    // int and reach the sign bit at << 24. The bytes 01 00 00 80 give 0x80000001: tile 1 with a
    // flip bit.
    for (size_t i = 0; i < gids.size(); ++i)
        gids[i] = uint32_t{bytes[4 * i]} | uint32_t{bytes[4 * i + 1]} << 8 |
                  uint32_t{bytes[4 * i + 2]} << 16 | uint32_t{bytes[4 * i + 3]} << 24;
    return gids;
}

// A layer's cells: CSV refused at the first number past the map's cells, plain base64
// counted before it is decoded, packed data unpacked to at most the map's cells.
std::vector<uint32_t> LayerGids(const XMLElement& layer, const std::string& name,
                                const TiledMap& map) {
    const size_t cells = static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
    const XMLElement* data = layer.FirstChildElement("data");
    if (!data) throw Failure{"layer '" + name + "' has no data"};
    // Chunked data has its cells in separate pieces with positions of their own, which does not
    // fit the single row-by-row list made here.
    if (data->FirstChildElement("chunk")) throw Failure{"layer '" + name + "' is stored in chunks"};
    const std::string encoding = Attribute(*data, "encoding");
    const std::string compression = Attribute(*data, "compression");
    std::vector<uint32_t> gids;
    if (encoding == "csv" && compression.empty()) {
        gids = CsvGids(data->GetText(), name, map);
    } else if (encoding == "base64" && compression.empty()) {
        const size_t size = Base64Size(data->GetText(), name);
        // The size is compared before decoding, so a layer far too large costs no memory for its
        // bytes. A 10 x 10 map needs exactly 400.
        if (size != cells * 4) throw Failure{CellCountRefusal(name, size / 4, cells)};
        gids = GidsOfBytes(Base64Bytes(data->GetText(), name));
    } else if (encoding == "base64" && (compression == "zlib" || compression == "gzip")) {
        // 15 is zlib's largest window and expects a zlib header; adding 16 makes it expect a gzip
        // header. The expected size comes from the map, not from the packed data, so the data
        // cannot make the buffer larger.
        gids = GidsOfBytes(Inflated(Base64Bytes(data->GetText(), name), cells * 4,
                                    compression == "zlib" ? 15 : 16 + 15, name));
    } else {
        throw Failure{"layer '" + name + "' is stored as " +
                      (encoding.empty() ? std::string("XML elements") : encoding) +
                      (compression.empty() ? "" : " with " + compression) +
                      "; save the map with CSV or base64 (uncompressed, zlib or gzip) layer data"};
    }
    // What can still fail here is CSV with too few numbers; the base64 branches have already
    // settled their size.
    if (gids.size() != cells) throw Failure{CellCountRefusal(name, gids.size(), cells)};
    return gids;
}

// A missing or empty attribute gives 0; a bad one throws with the object's id, so the user can
// find it in the map.
double Coordinate(const XMLElement& object, const char* name) {
    const char* text = object.Attribute(name);
    if (!text) return 0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The range is written as a negated "inside" test because strtod also reads "nan": comparisons
    // with NaN are false, so it is refused along with infinities.
    if (*end != '\0' || !(value > -1e9 && value < 1e9))
        throw Failure{"object " + Attribute(object, "id") + " has the " + name + " coordinate '" +
                      text + "'"};
    return value;
}

// The objects of a group; refused at the first one past kTmxMostObjects in the map
// (objectsSoFar: those of the map's earlier groups, counted on).
TiledObjectLayer ObjectLayer(const XMLElement& group, size_t& objectsSoFar) {
    TiledObjectLayer layer{Attribute(group, "name"), {}};
    for (const XMLElement* o = group.FirstChildElement("object"); o;
         o = o->NextSiblingElement("object")) {
        // Tested before an object is read, so a map with exactly kTmxMostObjects passes and the
        // next object is refused.
        if (objectsSoFar == kTmxMostObjects) {
            const std::string most = std::to_string(kTmxMostObjects);
            // The two counts are equal when no earlier group held an object; the message then
            // names this layer. Otherwise the layers exceed the limit together and the message
            // speaks of the map.
            throw Failure{(layer.objects.size() == objectsSoFar
                               ? "object layer '" + layer.name + "' holds more than " + most
                               : "the map's object layers hold more than " + most) +
                          " objects; an actor list holds at most " + most + " actors"};
        }
        ++objectsSoFar;
        TiledObject object;
        // An id that is missing or unreadable becomes 0 and does not stop the reading, unlike a
        // bad gid.
        object.id = static_cast<int>(Count(*o, "id", 0x7FFFFFFF).value_or(0));
        object.name = Attribute(*o, "name");
        // The limit is the full 32 bits, so that flip bits in the high end of the gid survive.
        const std::optional<int64_t> gid = Count(*o, "gid", 0xFFFFFFFFll);
        // A missing gid is normal for texts and rectangles. One that is present but unreadable is
        // refused, because 0 would quietly turn a tile object into one of those.
        if (o->Attribute("gid") && !gid)
            throw Failure{"object " + Attribute(*o, "id") + " has the tile number '" +
                          Attribute(*o, "gid") + "'"};
        object.gid = static_cast<uint32_t>(gid.value_or(0));
        object.x = Coordinate(*o, "x");
        object.y = Coordinate(*o, "y");
        object.width = o->DoubleAttribute("width", 0);
        object.height = o->DoubleAttribute("height", 0);
        // The presence of a text element is what makes a text object, so an empty element still
        // sets text, with an empty string.
        if (const XMLElement* text = o->FirstChildElement("text"))
            object.text = TiledText{text->GetText() ? text->GetText() : "",
                                    text->IntAttribute("pixelsize", 16), Attribute(*text, "color")};
        object.properties = Properties(*o);
        layer.objects.push_back(std::move(object));
    }
    return layer;
}

// The layers of parent (the map or a group layer) in file order, groups entered;
// objects counts the objects of the map read so far.
void ReadLayers(const XMLElement& parent, TiledMap& map, size_t& objects) {
    // Layers inside a group join the same two lists as the others, at the place of their group:
    // layer A, a group holding C, then layer B come out as A, C, B. Elements of other kinds are
    // passed over.
    for (const XMLElement* e = parent.FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string kind = e->Name();
        if (kind == "layer") {
            const std::string name = Attribute(*e, "name");
            map.layers.push_back(
                {name, e->IntAttribute("visible", 1) != 0, LayerGids(*e, name, map)});
        } else if (kind == "objectgroup") {
            // The counter is passed by reference through the recursion too, so the limit holds for
            // the whole map and not for each group.
            map.objectLayers.push_back(ObjectLayer(*e, objects));
        } else if (kind == "group") {
            ReadLayers(*e, map, objects);
        }
    }
}

// Turns the root element into a map or throws Failure. Width and height are set before ReadLayers
// runs, since each tile layer is measured against them.
TiledMap Map(const XMLElement& root) {
    TiledMap map;
    if (std::string(root.Name()) != "map")
        throw Failure{"the file is not a Tiled map (no <map> element)"};
    if (root.IntAttribute("infinite", 0) != 0)
        throw Failure{"the map is infinite; a level has a fixed size"};
    // The limit here is wider than kTmxMaxSide on purpose: a width of 300 is read and refused
    // below with the size in the message, while an unreadable one is reported as not valid.
    const std::optional<int64_t> width = Count(root, "width", 0x7FFFFFFF);
    const std::optional<int64_t> height = Count(root, "height", 0x7FFFFFFF);
    if (!width || !height) throw Failure{"the map has no valid width and height"};
    if (*width > kTmxMaxSide || *height > kTmxMaxSide)
        throw Failure{"the map is " + std::to_string(*width) + " x " + std::to_string(*height) +
                      " cells; a level has at most 255 x 255"};
    map.width = static_cast<int>(*width);
    map.height = static_cast<int>(*height);
    // The fallback is 0 and not TiledMap's default of 16, so a map that names no tile size does
    // not pass for one with 16-pixel tiles.
    map.tileWidth = root.IntAttribute("tilewidth", 0);
    map.tileHeight = root.IntAttribute("tileheight", 0);
    map.properties = Properties(root);
    for (const XMLElement* t = root.FirstChildElement("tileset"); t;
         t = t->NextSiblingElement("tileset")) {
        // The limit keeps a first gid clear of the four bits in kTiledFlipBits; 0 is refused
        // because it stands for an empty cell.
        const std::optional<int64_t> first = Count(*t, "firstgid", 0x0FFFFFFF);
        if (!first || *first == 0) throw Failure{"a tile set of the map has no valid firstgid"};
        if (!t->Attribute("source"))
            throw Failure{"the tile set '" + Attribute(*t, "name") +
                          "' is embedded in the map; keep the exported .tsx files as they are"};
        // Only the reference is stored; the .tsx file itself is not opened here.
        map.tilesets.push_back({static_cast<uint32_t>(*first), Attribute(*t, "source")});
    }
    size_t objects = 0;
    ReadLayers(root, map, objects);
    return map;
}

}  // namespace

// Gives either a map with an empty message or no map with the reason for the refusal. The cheap
// count comes first, then the parse, then the checks of the content in Map.
TmxReading ReadTmx(const std::string& text) {
    // Each tag and attribute costs the parsed document far more than its bytes in the
    // text: their number is bounded before the text is parsed.
    const auto markup = static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return c == '<' || c == '='; }));
    // The count errs on the high side, as end tags and '=' within texts are included: <a
    // b="1"></a> counts 3.
    if (markup > kTmxMostMarkup)
        return {std::nullopt, "the file holds more than " + std::to_string(kTmxMostMarkup) +
                                  " tags and attributes; a level's map holds far fewer"};
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return {std::nullopt, std::string("the file is not well-formed XML: ") +
                                  (document.ErrorStr() ? document.ErrorStr() : "")};
    const XMLElement* root = document.RootElement();
    // Well-formed text can still lack a root element, for instance when it holds only a comment.
    if (!root) return {std::nullopt, "the file is not a Tiled map (no <map> element)"};
    try {
        return {Map(*root), ""};
    } catch (const Failure& failure) {
        return {std::nullopt, failure.message};
    } catch (const std::bad_alloc&) {
        return {std::nullopt, "the map is too large to read"};
    }
}

}  // namespace kelvarn
