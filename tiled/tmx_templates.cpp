/*
 * Fills in the parts a placed object leaves to its template, working on the parsed XML tree of the
 * map rather than on its text. ResolveTemplates parses the map and hands it to a Resolver, which
 * first notes the first gid of each external tile set, then gathers the instances, then completes
 * them one by one. Load reads and caches the template files, and Resolve copies what is missing
 * into the instance. The tile-set table must be complete before the first Resolve, which renumbers
 * gids with it. The first failure ends the run, and its message comes back in place of a map.
 */
#include "tiled/tmx_templates.h"

#include <tinyxml2.h>

#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kelvarn {

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// The top four bits of a gid carry flags, not the tile number, so they are masked off before any
// arithmetic and put back afterwards.
constexpr uint32_t kFlipBits = 0xF0000000u;

// Tells by spelling alone, on every platform: a leading slash or backslash, or a colon as second
// character as in "C:\maps".
bool IsAbsolute(const std::string& path) {
    return !path.empty() &&
           (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'));
}

// Keeps the separator, so that a file name can be appended directly: "sets/tree.tx" gives "sets/",
// "tree.tx" gives an empty folder.
std::string FolderOf(const std::string& path) {
    const size_t end = path.find_last_of("/\\");
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

// Adds no separator: the folder must end in one or be empty.
std::string Joined(const std::string& folder, const std::string& path) {
    return IsAbsolute(path) ? path : folder + path;
}

// The path in one spelling, for telling whether two paths name one file.
std::string Normal(const std::string& path) {
    // Backslashes go first, since outside Windows std::filesystem takes them for ordinary
    // characters. "maps\..\a.tsx" becomes "a.tsx". The work is purely lexical: the file need not
    // exist and links are not followed.
    std::string slashes = path;
    for (char& c : slashes)
        if (c == '\\') c = '/';
    return std::filesystem::path(slashes).lexically_normal().generic_string();
}

struct Template {
    std::unique_ptr<XMLDocument> document;
    // Points into document, which therefore has to live as long. Moving a Template leaves it
    // valid, as the document itself stays on the heap.
    XMLElement* object = nullptr;
    uint32_t firstGid = 0;
    std::string tileset;  // normalised path; empty without one
};

// Serves one map per instance. It holds references to the folder and the reader, so both must
// outlive it.
class Resolver {
public:
    Resolver(const std::string& mapFolder, const FileReader& read)
        : mapFolder_(mapFolder), read_(read) {}

    bool Run(XMLDocument& map, std::string& error);

private:
    const Template* Load(const std::string& source, std::string& error);
    bool Resolve(XMLElement& object, std::string& error);

    const std::string& mapFolder_;
    const FileReader& read_;
    std::map<std::string, uint32_t> tilesets_;  // normalised path -> first gid
    // Keyed by the joined path. Pointers handed out by Load stay valid while more templates are
    // added, because std::map does not move its nodes.
    std::map<std::string, Template> templates_;
};

const Template* Resolver::Load(const std::string& source, std::string& error) {
    const std::string path = Joined(mapFolder_, source);
    auto found = templates_.find(path);
    if (found != templates_.end()) return &found->second;
    const std::optional<std::string> text = read_(path);
    if (!text) {
        error = "cannot read the object template " + source;
        return nullptr;
    }
    Template loaded;
    loaded.document = std::make_unique<XMLDocument>();
    // The order of the tests matters: each one relies on those before it, and the last also stores
    // the object element that Resolve reads.
    if (loaded.document->Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS ||
        !loaded.document->RootElement() ||
        std::string(loaded.document->RootElement()->Name()) != "template" ||
        !(loaded.object = loaded.document->RootElement()->FirstChildElement("object"))) {
        error = "the object template " + source + " holds no object";
        return nullptr;
    }
    // A tile set without a source leaves the path empty, which Resolve refuses as soon as a gid is
    // to be taken from this template.
    if (const XMLElement* tileset = loaded.document->RootElement()->FirstChildElement("tileset")) {
        loaded.firstGid = tileset->UnsignedAttribute("firstgid", 1);
        if (const char* tsx = tileset->Attribute("source"))
            loaded.tileset = Normal(Joined(FolderOf(path), tsx));
    }
    return &templates_.emplace(path, std::move(loaded)).first->second;
}

bool Resolver::Resolve(XMLElement& object, std::string& error) {
    // A copy, because the attribute is deleted at the end. The element must have a template
    // attribute, which Objects has checked.
    const std::string source = object.Attribute("template");
    const Template* from = Load(source, error);
    if (!from) return false;
    for (const char* name : {"name", "type", "width", "height", "rotation", "visible"})
        if (!object.Attribute(name) && from->object->Attribute(name))
            object.SetAttribute(name, from->object->Attribute(name));
    if (!object.Attribute("gid") && from->object->Attribute("gid")) {
        const uint32_t gid = from->object->UnsignedAttribute("gid");
        auto tileset = tilesets_.find(from->tileset);
        // With first gid 1 in the template and 101 in the map, gid 5 is tile 4 and becomes 105;
        // 0x80000005 becomes 0x80000069, its flag kept. The subtraction is unsigned and would wrap
        // for a gid below firstGid, so the test below refuses that case before the result is used.
        const uint32_t tile = (gid & ~kFlipBits) - from->firstGid;
        if (from->tileset.empty() || tileset == tilesets_.end() ||
            (gid & ~kFlipBits) < from->firstGid) {
            error = "the object template " + source +
                    " shows a tile of a tile set the map does not use";
            return false;
        }
        object.SetAttribute("gid", (tileset->second + tile) | (gid & kFlipBits));
    }
    // Properties: the instance's own, then those of the template that it does not set.
    if (const XMLElement* given = from->object->FirstChildElement("properties")) {
        // The instance may have no properties element yet; one is then put in front of its other
        // children.
        XMLElement* own = object.FirstChildElement("properties");
        if (!own)
            own = object.InsertFirstChild(object.GetDocument()->NewElement("properties"))
                      ->ToElement();
        for (const XMLElement* property = given->FirstChildElement("property"); property;
             property = property->NextSiblingElement("property")) {
            const char* name = property->Attribute("name");
            bool set = false;
            for (const XMLElement* mine = own->FirstChildElement("property"); mine && name;
                 mine = mine->NextSiblingElement("property"))
                set = set ||
                      (mine->Attribute("name") && std::string(mine->Attribute("name")) == name);
            // A node belongs to the document that made it, so the template's is cloned into the
            // map's document. The cached template stays whole for further instances.
            if (!set) own->InsertEndChild(property->DeepClone(object.GetDocument()));
        }
    }
    // Decided before anything is copied: one shape of the instance's own keeps out all of the
    // template's.
    bool shaped = false;
    for (const char* shape : {"text", "ellipse", "point", "polygon", "polyline"})
        shaped = shaped || object.FirstChildElement(shape);
    if (!shaped)
        for (const char* shape : {"text", "ellipse", "point", "polygon", "polyline"})
            if (const XMLElement* given = from->object->FirstChildElement(shape))
                object.InsertEndChild(given->DeepClone(object.GetDocument()));
    object.DeleteAttribute("template");
    return true;
}

// Walks the whole tree in document order, so objects inside nested groups are found too. It only
// collects, which lets Run change the elements once the walk is over.
void Objects(XMLElement& parent, std::vector<XMLElement*>& found) {
    for (XMLElement* child = parent.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (std::string(child->Name()) == "object" && child->Attribute("template"))
            found.push_back(child);
        Objects(*child, found);
    }
}

bool Resolver::Run(XMLDocument& map, std::string& error) {
    XMLElement* root = map.RootElement();
    if (!root) return true;
    // Tile sets without a source have no path to compare and are passed over.
    for (const XMLElement* tileset = root->FirstChildElement("tileset"); tileset;
         tileset = tileset->NextSiblingElement("tileset"))
        if (const char* source = tileset->Attribute("source"))
            tilesets_[Normal(Joined(mapFolder_, source))] =
                tileset->UnsignedAttribute("firstgid", 1);
    std::vector<XMLElement*> instances;
    Objects(*root, instances);
    for (XMLElement* object : instances)
        if (!Resolve(*object, error)) return false;
    return true;
}

}  // namespace

TemplateResolution ResolveTemplates(std::string tmx, const std::string& mapFolder,
                                    const FileReader& read) {
    // A plain text search spares most maps the parse and keeps their text byte for byte. A hit
    // that is no object's attribute costs only a parse and a reprint.
    if (tmx.find("template=") == std::string::npos) return {std::move(tmx), {}};
    XMLDocument map;
    // A map that does not parse is left to the TMX reader, which says why.
    if (map.Parse(tmx.data(), tmx.size()) != tinyxml2::XML_SUCCESS) return {std::move(tmx), {}};
    TemplateResolution result;
    // On failure tmx stays empty and only error is set.
    if (!Resolver(mapFolder, read).Run(map, result.error)) return result;
    tinyxml2::XMLPrinter printer;
    map.Print(&printer);
    result.tmx = printer.CStr();
    return result;
}

}  // namespace kelvarn
