/*
 * Builds the texts of a Tiled project in memory and reads one of them, the .kvlevel text, back;
 * opening and writing files is left to the caller. ActorTemplateObjects reduces the maps to one
 * object per actor type, and that list is meant for both ObjectTypesText and ProjectFileText.
 * Those two dereference ObjectActorType without a check, so each object given to them must have an
 * actor type. The JSON type keeps keys in insertion order, so the order of the assignments is the
 * order in the written text.
 */
#include "tools/kelvarn/tiled_project.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/file_system.h"
#include "tiled/actor_types.h"
#include "tiled/export_catalogue.h"
#include "tiled/tiled_document.h"
#include "tiled/tiled_property.h"

namespace kelvarn::tool {

using Json = nlohmann::ordered_json;

std::string KvLevelText(const KvLevel& level) {
    Json json;
    json["workingCopy"] = level.workingCopy;
    json["level"] = Utf8FromText(level.level);
    if (!level.tool.empty()) json["tool"] = level.tool;
    return json.dump(2) + "\n";
}

std::optional<KvLevel> ParseKvLevel(const std::string& text, std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value that is_object rejects,
    // so broken JSON and JSON of the wrong shape share one error. The contains tests must come
    // before the [] lookups, because looking up a missing key in a const object is undefined.
    const Json json = Json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("workingCopy") || !json["workingCopy"].is_string() ||
        !json.contains("level") || !json["level"].is_string()) {
        error = "not a .kvlevel file (a JSON object with the texts workingCopy and level)";
        return std::nullopt;
    }
    KvLevel level;
    level.workingCopy = json["workingCopy"].get<std::string>();
    level.level = TextFromUtf8(json["level"].get<std::string>());
    // A missing tool, or one that is not a text, leaves the field empty instead of rejecting the
    // file.
    if (json.contains("tool") && json["tool"].is_string()) level.tool = json["tool"];
    return level;
}

std::string WorkingCopyPath(const std::string& kvlevelPath, const KvLevel& level) {
    const std::string& copy = level.workingCopy;
    // A leading slash or backslash, or a colon as the second character (a drive letter), counts as
    // absolute.
    const bool absolute =
        !copy.empty() && (copy[0] == '/' || copy[0] == '\\' || (copy.size() > 1 && copy[1] == ':'));
    if (absolute) return copy;
    // The ".." parts stay unresolved: "p/levels/a.kvlevel" with "../x.dat" gives
    // "p/levels/../x.dat".
    return kvlevelPath.substr(0, FileNameStart(kvlevelPath)) + copy;
}

std::vector<TiledObject> ActorTemplateObjects(const std::vector<TiledMap>& maps) {
    // Keyed by type, so the result comes out in ascending type order whatever order the maps have.
    std::map<uint16_t, TiledObject> first;
    for (const TiledMap& map : maps) {
        // 0 stands for a map without the sprite tile set; Tiled's real first gids start at 1.
        uint32_t spritesGid = 0;
        for (const TiledTilesetRef& ref : map.tilesets)
            if (ref.source.substr(FileNameStart(ref.source)) == std::string(kSpritesStem) + ".tsx")
                spritesGid = ref.firstGid;
        for (const TiledObjectLayer& layer : map.objectLayers) {
            if (layer.name != "actors") continue;
            for (const TiledObject& object : layer.objects) {
                const std::optional<uint16_t> type = ObjectActorType(object);
                if (!type || first.count(*type)) continue;
                // A tile object whose gid lies below the sprite set cannot be counted in it. It is
                // passed over without claiming its type, so a later object of the same type can
                // still supply the template.
                if (object.gid != 0 && (spritesGid == 0 || object.gid < spritesGid)) continue;
                TiledObject kept = object;
                kept.id = 0;
                kept.x = kept.y = 0;
                kept.type = ActorTypeName(*type);
                // Moves the gid from this map's numbering to one where the sprite set starts at 1:
                // with spritesGid 101, gid 105 becomes 5. A gid of 0 means no tile and stays 0.
                if (kept.gid != 0) kept.gid = kept.gid - spritesGid + 1;
                first.emplace(*type, std::move(kept));
            }
        }
    }
    std::vector<TiledObject> objects;
    for (auto& [type, object] : first) objects.push_back(std::move(object));
    return objects;
}

TiledTilesetRef TemplateSpriteTileset() {
    // The first gid of 1 must match the renumbering in ActorTemplateObjects, or templates would
    // show the wrong sprites.
    return {1, std::string("../") + kTilesetsFolder + "/" + kSpritesStem + ".tsx"};
}

namespace {

constexpr const char* kActorColour = "#a0a0a4";

std::string SpriteFileOf(const TiledObject& object) {
    return PropertyValue(object.properties, "SpriteFile").value_or("");
}

}  // namespace

std::string ObjectTypesText(const std::vector<TiledObject>& templates) {
    TiledDocument document;
    tinyxml2::XMLElement* root = document.Root("objecttypes");
    for (const TiledObject& object : templates) {
        tinyxml2::XMLElement* type = document.Add(root, "objecttype");
        SetTextAttribute(type, "name", object.type);
        SetTextAttribute(type, "color", kActorColour);
        tinyxml2::XMLElement* actorType = document.Add(type, "property");
        SetTextAttribute(actorType, "name", "ActorType");
        SetTextAttribute(actorType, "type", "int");
        SetIntegerAttribute(actorType, "default", *ObjectActorType(object));
        tinyxml2::XMLElement* sprite = document.Add(type, "property");
        SetTextAttribute(sprite, "name", "SpriteFile");
        SetTextAttribute(sprite, "type", "string");
        SetTextAttribute(sprite, "default", SpriteFileOf(object));
    }
    return document.Text();
}

std::string ProjectFileText(const std::vector<TiledObject>& templates) {
    Json types = Json::array();
    int id = 0;
    for (const TiledObject& object : templates) {
        Json type;
        // Tiled writes colours with alpha first, so the '#' is skipped and an opaque alpha put
        // before the digits: "#a0a0a4" becomes "#ffa0a0a4".
        type["color"] = std::string("#ff") + (kActorColour + 1);
        type["drawFill"] = true;
        type["id"] = ++id;
        // Each inner list of name and value pairs becomes a JSON object, while the explicit array
        // call keeps the outer list an array.
        type["members"] = Json::array(
            {{{"name", "ActorType"}, {"type", "int"}, {"value", *ObjectActorType(object)}},
             {{"name", "SpriteFile"}, {"type", "string"}, {"value", SpriteFileOf(object)}}});
        type["name"] = object.type;
        type["type"] = "class";
        type["useAs"] = Json::array({"object"});
        types.push_back(std::move(type));
    }
    Json project;
    project["automappingRulesFile"] = "";
    project["commands"] = Json::array();
    project["extensionsPath"] = kExtensionsFolder;
    project["folders"] = Json::array({kLevelsFolder, kTemplatesFolder});
    project["objectTypesFile"] = kObjectTypesFile;
    project["propertyTypes"] = std::move(types);
    return project.dump(4) + "\n";
}

std::optional<std::string> ProjectIndexText(const std::string& indexText,
                                            const std::string& workingCopy,
                                            const std::vector<std::string>& kvlevels) {
    const Json index = Json::parse(indexText, nullptr, false);
    if (!index.is_object() || !index.contains("levels") || !index["levels"].is_array())
        return std::nullopt;
    Json result;
    // Rebuilds the object key by key, since a key added to the parsed index would land at its end.
    // workingCopy is set right after archive is copied; an index without archive gets no
    // workingCopy.
    for (const auto& [key, value] : index.items()) {
        if (key == "levels") {
            Json levels = Json::array();
            for (size_t i = 0; i < value.size(); ++i) {
                Json level = value[i];
                // Entries are matched by position alone. A level past the end of kvlevels, or with
                // an empty path there, is copied unchanged.
                if (i < kvlevels.size() && !kvlevels[i].empty()) level["kvlevel"] = kvlevels[i];
                levels.push_back(std::move(level));
            }
            result["levels"] = std::move(levels);
        } else {
            result[key] = value;
            if (key == "archive") result["workingCopy"] = workingCopy;
        }
    }
    return result.dump(2) + "\n";
}

}  // namespace kelvarn::tool
