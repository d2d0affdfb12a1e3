// Objects of a map placed from object templates (.tx), made whole: each instance takes
// what its template gives and the instance does not say itself, so that the TMX reader
// sees every object as if it had been placed by hand.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kelvarn {

// The bytes of the file at a path, or nullopt when it cannot be read.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

struct TemplateResolution {
    std::string tmx;    // the map's text with its instances made whole
    std::string error;  // why a template cannot be used; empty when none is wrong
};

// mapFolder is the folder of the map's file (ending in a separator, or empty); template
// paths are taken from there, tile-set paths of a template from the template's folder.
// Each <object template="T"> gets the template object's attributes (name, type, gid,
// width, height, rotation, visible) that it lacks, the template's properties that it does
// not set, and its shape or text when it has none; a template's gid is renumbered into
// the map's tile set of the same file. The text is returned as it is when no object names
// a template. Refused: a template that cannot be read or holds no object, and one whose
// tile set the map does not use.
TemplateResolution ResolveTemplates(std::string tmx, const std::string& mapFolder,
                                    const FileReader& read);

}  // namespace kelvarn
