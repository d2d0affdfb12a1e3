// The files of a Tiled project that `kelvarn tiled` makes around an export: the
// .kvlevel file of each level, the .tiled-project file and the additions to index.json.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/text.h"
#include "tiled/tiled_map.h"

namespace kelvarn::tool {

// The folder of the project's extension, relative to the project folder.
inline constexpr const char* kExtensionsFolder = "extensions";
// The extension's file, in the data folders under tiled-extension/ and in every folder
// that Tiled loads it from.
inline constexpr const char* kExtensionFile = "kelvarn.js";

// What a .kvlevel file names.
struct KvLevel {
    std::string workingCopy;  // as the file stores it: relative to the file's folder
    Text level;               // the level's map info name
    std::string tool;         // the kelvarn that made it; may be empty
};

// {"workingCopy": ..., "level": ..., "tool": ...} indented by two spaces, ending in '\n'.
std::string KvLevelText(const KvLevel& level);
// The .kvlevel text read; nullopt with error set when it is not one.
std::optional<KvLevel> ParseKvLevel(const std::string& text, std::string& error);
// The working copy's path as seen from where the .kvlevel at kvlevelPath lies.
std::string WorkingCopyPath(const std::string& kvlevelPath, const KvLevel& level);

// The folder of the object templates, relative to the project folder, and the file of
// the object types.
inline constexpr const char* kTemplatesFolder = "templates";
inline constexpr const char* kObjectTypesFile = "objecttypes.xml";

// One actor object for each ActorType that the maps' actors layers hold (the first of
// each, in the order of the types), as a template holds it: no id, no position, its gid
// counted in the sprite tile set alone (first gid 1).
std::vector<TiledObject> ActorTemplateObjects(const std::vector<TiledMap>& maps);
// The tile set that the template's gid counts in, seen from the templates folder.
TiledTilesetRef TemplateSpriteTileset();

// objecttypes.xml: one object type per template, with ActorType and SpriteFile.
std::string ObjectTypesText(const std::vector<TiledObject>& templates);

// The .tiled-project file: the extension's folder, the levels folder, the object types
// and one class property type per template, usable as an object's class.
std::string ProjectFileText(const std::vector<TiledObject>& templates);

// index.json of the export with "workingCopy" (its path relative to the project folder)
// after "archive", and "kvlevel" in each level that got a map; kvlevels holds those
// paths in the levels' order, empty for a level without one. nullopt when indexText is not
// an index.
std::optional<std::string> ProjectIndexText(const std::string& indexText,
                                            const std::string& workingCopy,
                                            const std::vector<std::string>& kvlevels);

}  // namespace kelvarn::tool
