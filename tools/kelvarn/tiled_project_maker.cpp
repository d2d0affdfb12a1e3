/*
 * Builds or refreshes a Tiled project around a working copy of an archive. Make runs steps that
 * depend on each other: the copy must exist before it is exported, the exported maps and
 * index.json are read back for the .kvlevel files, and the actors in those maps become templates,
 * object types and the project file. The first step that returns false ends the run, and files
 * already written stay. TiledMapOf goes through the same request settings but gets a single map in
 * memory.
 */
#include "tools/kelvarn/tiled_project_maker.h"

#include <filesystem>
#include <optional>

#include "archive/dat_directory.h"
#include "export/archive_exporter.h"
#include "platform/file_system.h"
#include "tiled/export_catalogue.h"
#include "tiled/tmx_reader.h"
#include "tiled/tmx_writer.h"
#include "tools/kelvarn/tiled_extension_files.h"
#include "tools/kelvarn/tiled_project.h"
#include "tools/kelvarn/tool_common.h"
#include "tools/kelvarn/tool_files.h"

namespace kelvarn::tool {

namespace {

// Shared by both exports, so a map made in memory has the same settings as the one in the project.
ExportRequest TiledExportRequest(const std::string& archive) {
    ExportRequest request;
    request.archive = archive;
    request.jobs = 1;
    request.flagDigits = LoadToolFlagDigits();
    request.actorTypes = true;
    return request;
}

}  // namespace

bool ExportForTiled(const std::string& archive, const std::string& output) {
    ExportRequest request = TiledExportRequest(archive);
    request.output = output;
    const ExportResult result = ExportArchive(request);
    if (result.error) Fail(*result.error);
    return !result.error;
}

std::optional<std::string> TiledMapOf(const std::string& archive, const Text& level) {
    ExportRequest request = TiledExportRequest(archive);
    request.levels = {level};
    request.mapsInMemory = true;
    ExportResult result = ExportArchive(request);
    if (result.error) {
        Fail(*result.error);
        return std::nullopt;
    }
    // The export can succeed and still give no map, so this case needs its own message; it also
    // guards the front() below.
    if (result.maps.empty()) {
        Fail("level " + DisplayUtf8(level) + " of " + archive + " has no map");
        return std::nullopt;
    }
    // The map's text is a member of a local, which a plain return would copy, hence the explicit
    // move.
    return std::move(result.maps.front().tmx);
}

// Members are initialised in their declared order, and name_ and copy_ read the members before
// them. The archive parameter has been moved from by then, so name_ must use archive_; reordering
// the declarations would break this.
TiledProjectMaker::TiledProjectMaker(std::string archive, std::string folder)
    : archive_(std::move(archive)),
      folder_(std::move(folder)),
      name_(archive_.substr(FileNameStart(archive_))),
      copy_(Joined(folder_, name_)) {}

bool TiledProjectMaker::MakeWorkingCopy() {
    if (IsOtherThanRegularFile(copy_)) {
        Fail(copy_ + " is not a file; the working copy cannot be made there");
        return false;
    }
    // An existing copy is kept as it is, so edits made in it survive another run; the archive is
    // copied only when nothing is there.
    fresh_ = !std::filesystem::exists(copy_);
    return !fresh_ || CopyWholeFile(archive_, copy_);
}

bool TiledProjectMaker::CopyExtension() const {
    const std::optional<std::string> source = ExtensionSource();
    const std::string extensions = Joined(folder_, kExtensionsFolder);
    // The source is checked first, so a missing extension leaves no empty folder behind.
    return source && MakeFolders(extensions) &&
           CopyWholeFile(*source, Joined(extensions, kExtensionFile));
}

bool TiledProjectMaker::WriteLevelFiles(std::vector<TiledMap>& maps) const {
    // Read from the working copy, which is also what was exported, so that the stems match the
    // files in the levels folder.
    const ExportCatalogue catalogue = CatalogueOf(ReadDatDirectory(TextFromBytes(copy_), 255));
    std::vector<std::string> kvlevels;
    for (const CatalogueEntry& level : catalogue.levels) {
        const std::string stem = std::string(kLevelsFolder) + "/" + level.stem;
        const std::string tmx = Joined(folder_, stem + ".tmx");
        if (!std::filesystem::exists(tmx)) {
            // An empty entry keeps kvlevels in step with the catalogue, because ProjectIndexText
            // pairs the two lists by position.
            kvlevels.emplace_back();
            continue;
        }
        const std::optional<std::string> tmxText = ReadText(tmx);
        if (!tmxText) return false;
        // A map that does not parse adds nothing to the templates, yet its level still gets a
        // .kvlevel file.
        if (std::optional<TiledMap> map = ReadTmx(*tmxText).map) maps.push_back(std::move(*map));
        // The .kvlevel lies in the levels folder, one level below the copy, hence the "../".
        const std::string text = KvLevelText({"../" + name_, level.name, ToolPath()});
        if (!WriteOutput(Joined(folder_, stem + ".kvlevel"), text.data(), text.size()))
            return false;
        kvlevels.push_back(stem + ".kvlevel");
    }
    const std::string indexPath = Joined(folder_, "index.json");
    const std::optional<std::string> index = ReadText(indexPath);
    if (!index) return false;
    const std::optional<std::string> projectIndex = ProjectIndexText(*index, name_, kvlevels);
    if (!projectIndex) {
        Fail(indexPath + " is not the export's index");
        return false;
    }
    return WriteOutput(indexPath, projectIndex->data(), projectIndex->size());
}

bool TiledProjectMaker::WriteActorTemplates(const std::vector<TiledObject>& templates) const {
    const std::string folder = Joined(folder_, kTemplatesFolder);
    if (!MakeFolders(folder)) return false;
    for (const TiledObject& object : templates) {
        // An object without a tile needs no tile set in its template.
        const std::optional<TiledTilesetRef> tileset =
            object.gid != 0 ? std::optional(TemplateSpriteTileset()) : std::nullopt;
        const std::string text = TemplateText(object, tileset);
        if (!WriteOutput(Joined(folder, object.type + ".tx"), text.data(), text.size()))
            return false;
    }
    const std::string types = ObjectTypesText(templates);
    return WriteOutput(Joined(folder_, kObjectTypesFile), types.data(), types.size());
}

void TiledProjectMaker::Make() {
    if (folder_.empty()) {
        FailArgument("name the project's folder with -o DIR");
        return;
    }
    // The archive is tried first, so a mistyped path does not leave a new folder behind.
    if (!CanOpenArchive(archive_) || !MakeFolders(folder_) || !MakeWorkingCopy()) return;
    // A damaged entry chain met while exporting or cataloguing is reported against the copy, not
    // the original archive. A return inside the body only ends the body; by then the failing step
    // has reported its error.
    OnArchive(copy_, [&] {
        std::vector<TiledMap> maps;
        if (!ExportForTiled(copy_, folder_) || !CopyExtension() || !WriteLevelFiles(maps)) return;
        const std::vector<TiledObject> templates = ActorTemplateObjects(maps);
        if (!WriteActorTemplates(templates)) return;
        // Without a dot rfind gives npos, which min cuts to the full length: "game.dat" gives
        // "game", and "game" stays "game".
        const std::string stem = name_.substr(0, std::min(name_.rfind('.'), name_.size()));
        const std::string project = Joined(folder_, stem + ".tiled-project");
        const std::string projectText = ProjectFileText(templates);
        if (!WriteOutput(project, projectText.data(), projectText.size())) return;
        const std::string line = std::string(fresh_ ? "made the working copy "
                                                    : "maps refreshed from the working copy ") +
                                 copy_ + "; open " + project + " in Tiled\n";
        WriteOutput("-", line.data(), line.size());
    });
}

}  // namespace kelvarn::tool
