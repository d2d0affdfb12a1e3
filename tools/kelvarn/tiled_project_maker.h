// `kelvarn tiled ARCHIVE -o DIR`: the Tiled project made around an export of the
// archive's working copy, and the export that both the project and `--read` make.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/text.h"
#include "tiled/tiled_map.h"

namespace kelvarn::tool {

// Exports every level of archive into output as the project's maps (actor objects with
// their types), with their pictures, tile sets and sprites; false after failing with the
// export's error.
bool ExportForTiled(const std::string& archive, const std::string& output);
// The map of the level that ExportForTiled writes, made in memory; nullopt after failing
// with the export's error, or with "level NAME of ARCHIVE has no map" for a level whose
// map cannot be loaded or has no cells.
std::optional<std::string> TiledMapOf(const std::string& archive, const Text& level);

class TiledProjectMaker {
public:
    TiledProjectMaker(std::string archive, std::string folder);

    // DIR/NAME, the working copy, made when missing (never overwritten); the export of
    // the working copy; the extension in DIR/extensions; a .kvlevel beside each map and
    // the index's additions; the actor templates and object types; the project file.
    // Prints what was made; fails with the reason.
    void Make();

private:
    bool MakeWorkingCopy();
    bool CopyExtension() const;
    // The .kvlevel files and index.json's additions; the maps read, for the templates.
    bool WriteLevelFiles(std::vector<TiledMap>& maps) const;
    bool WriteActorTemplates(const std::vector<TiledObject>& templates) const;

    const std::string archive_, folder_;
    const std::string name_;  // the archive's file name, the working copy's too
    const std::string copy_;  // the working copy's path
    bool fresh_ = false;      // whether this run made the working copy
};

}  // namespace kelvarn::tool
